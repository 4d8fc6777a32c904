#pragma once
// A wallet display: follows one counter of the wallet from creation on.
#include "economy/PlayerInfoType.h"
#include "engine/core/Component.h"

class PlayerInfoDisplayBase : public vg::Component {
  VG_TYPE(PlayerInfoDisplayBase)
 public:
  int InfoValue = 0;  // run-time: the value shown

  void awake() override;
  // A wallet created after this display (the same scene's load) is picked up here.
  void start() override;

  virtual PlayerInfoType GetInfoType() const = 0;
  virtual void Display() = 0;

 protected:
  void OnValueChanged(int value);

 private:
  void Subscribe();
  bool subscribed_ = false;
};
