#pragma once
// The NPC body of a respawned entity: quiet controller simple, switched to the
// smart one for a guard (which then keeps fighting) and marked a maniac for a
// guard or a maniac. Without one on the instance the entity is left as spawned.
class IRespawnedNpc {
 public:
  virtual ~IRespawnedNpc() = default;
  virtual void SetupRespawned(bool spawnGuardNpc, bool spawnManiacNpc) = 0;
};
