/*
 * Keeps a dummy usable after each death. start() sets its health up and listens for its death,
 * OnDied() tips it over, and the Revive() routine waits before it stands the dummy up alive. Both
 * turns start from the rotation stored in start(), so repeated falls do not add up.
 */
#include "tools/HitDummyReviver.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "player/HitEntity.h"

void HitDummyReviver::describe(vg::TypeBuilder<HitDummyReviver>& b) {
  b.field("ReviveDelay", &HitDummyReviver::ReviveDelay).field("TipOver", &HitDummyReviver::TipOver);
}
VG_REGISTER(HitDummyReviver, "HitDummyReviver")

void HitDummyReviver::start() {
  dummy_ = object().getComponent<HitEntity>();
  if (!dummy_) {
    vg::log::error("HitDummyReviver on " + object().name() + ": no HitEntity to revive",
                   &object());
    return;
  }
  // Written as a negation so that NaN, which fails every comparison, also becomes 0.
  if (!(ReviveDelay >= 0.0f)) ReviveDelay = 0.0f;
  standing_ = transform().rotation();
  // Initialising drops earlier death listeners, so listen afterwards.
  dummy_->Initialization();
  dummy_->DiedEvent.add([this] { OnDied(); }, *this);
}

void HitDummyReviver::OnDied() {
  if (TipOver)
    transform().setRotation(standing_ * vg::Quat::angleAxis(-90.0f, vg::Vec3::right()));
  startRoutine(Revive());
}

vg::Routine HitDummyReviver::Revive() {
  co_await vg::wait::seconds(ReviveDelay);
  // During the wait the dummy may have been destroyed or revived by something else.
  if (!dummy_ || !dummy_->Dead) co_return;
  transform().setRotation(standing_);
  dummy_->Resurrect();
  ++revivals_;
}
