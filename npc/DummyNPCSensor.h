#pragma once
// A trigger in front of a walking NPC: anything standing in it holds the NPC
// for a second after it leaves.
#include "engine/core/Component.h"

class DummyNPCSensor : public vg::Component {
  VG_TYPE(DummyNPCSensor)
 public:
  static constexpr float HoldTime = 1.0f;  // seconds

  void update() override;
  void onTriggerStay(vg::Collider& other) override;

  bool CanMove() const { return counter <= 0.0f; }

 private:
  float counter = 0.0f;
};
