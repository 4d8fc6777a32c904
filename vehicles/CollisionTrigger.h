#pragma once
// One of an autopilot's five sensor boxes: while something stays inside, the
// autopilot above it hears which sensor saw it.
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"

namespace Game::Traffic {

class Autopilot;

class CollisionTrigger : public vg::Component {
  VG_TYPE(CollisionTrigger)
 public:
  enum class Sensor { Front = 0, Right = 1, Left = 2, RightBlocking = 3, LeftBlocking = 4 };
  static constexpr int SensorCount = 5;

  Sensor SensorType = Sensor::Front;

  void awake() override;
  void update() override;
  void onTriggerStay(vg::Collider& other) override;

  Autopilot* Owner() const { return autopilot.get(); }

 private:
  void FindAutopilot();
  vg::Ref<Autopilot> autopilot;
};

}  // namespace Game::Traffic

VG_ENUM(Game::Traffic::CollisionTrigger::Sensor, {"Front", Game::Traffic::CollisionTrigger::Sensor::Front},
        {"Right", Game::Traffic::CollisionTrigger::Sensor::Right},
        {"Left", Game::Traffic::CollisionTrigger::Sensor::Left},
        {"RightBlocking", Game::Traffic::CollisionTrigger::Sensor::RightBlocking},
        {"LeftBlocking", Game::Traffic::CollisionTrigger::Sensor::LeftBlocking})
