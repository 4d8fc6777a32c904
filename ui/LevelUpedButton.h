#pragma once
// The level-up button: shown exactly while upgrade points are left.
#include "engine/core/Component.h"

class LevelUpedButton : public vg::Component {
  VG_TYPE(LevelUpedButton)
 public:
  void awake() override;
  void start() override;

 private:
  void Subscribe();
  void Show(int points);
  bool subscribed_ = false;
};
