#pragma once
// One of the fighting NPC's three obstacle triggers (front, right, left): while
// something stays inside it, it tells the brain that side is blocked.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"

class SmartHumanoidController;

class SmartHumanoidCollisionTrigger : public vg::Component {
  VG_TYPE(SmartHumanoidCollisionTrigger)
 public:
  enum class HumanoidSensorType : int32_t { Front = 0, Right = 1, Left = 2 };

  HumanoidSensorType SensorType = HumanoidSensorType::Front;
  vg::Ref<SmartHumanoidController> HumanoidController;  // the brain above it when empty

  void awake() override;
  void onTriggerStay(vg::Collider& other) override;
};

VG_ENUM(SmartHumanoidCollisionTrigger::HumanoidSensorType,
        {"Front", SmartHumanoidCollisionTrigger::HumanoidSensorType::Front},
        {"Right", SmartHumanoidCollisionTrigger::HumanoidSensorType::Right},
        {"Left", SmartHumanoidCollisionTrigger::HumanoidSensorType::Left})
