#pragma once
// Whether a spawned entity went back to its pool because it was killed. The
// entity registry implements it; until one is in the scene nothing counts as
// killed, so a respawner puts its entity back at the next enable.
namespace vg {
class SceneObject;
}

class IEntityKillRegistry {
 public:
  virtual ~IEntityKillRegistry() = default;
  virtual bool EntityWasKilled(vg::SceneObject& entity) = 0;
};
