#pragma once
// Deactivates its object timeDelay seconds (5 by default, despite the name)
// after each enable.
#include "engine/core/Component.h"

class TurnOffIn10sec : public vg::Component {
  VG_TYPE(TurnOffIn10sec)
 public:
  float timeDelay = 5.0f;  // seconds

  void onEnable() override;
  void update() override;

  bool IsTimerOn() const { return isTimerOn; }

 private:
  bool isTimerOn = false;
  float timer = 0.0f;
};
