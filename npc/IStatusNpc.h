#pragma once
// What the entity registry asks of an NPC's status (the HitEntity of an NPC
// body): an alarm about a disturber, and whether the body is a coward, who
// hears every alarm. The NPC statuses implement it; until they do, no
// registered entity is an NPC and alarms reach nobody. The area sweep returns
// an NPC status's own object to the pool.
class HitEntity;

class IStatusNpc {
 public:
  virtual ~IStatusNpc() = default;
  virtual void OnStatusAlarm(HitEntity* disturber) = 0;
  // The body's smart action type is Coward.
  virtual bool IsCoward() const = 0;
};
