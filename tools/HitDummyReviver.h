#pragma once
// A test aid for the weapon range: the dummy it sits on starts at full health,
// tips over when it dies and stands up alive again ReviveDelay seconds later.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Quat.h"

class HitEntity;

class HitDummyReviver : public vg::Component {
  VG_TYPE(HitDummyReviver)
 public:
  float ReviveDelay = 5.0f;  // seconds of game time
  bool TipOver = true;       // a dead dummy lies on its back

  void start() override;
  HitEntity* Dummy() const { return dummy_.get(); }
  int Revivals() const { return revivals_; }

 private:
  void OnDied();
  vg::Routine Revive();

  vg::Ref<HitEntity> dummy_;
  vg::Quat standing_ = vg::Quat::identity();
  int revivals_ = 0;
};
