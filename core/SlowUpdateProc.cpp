#include "core/SlowUpdateProc.h"

#include "engine/core/Time.h"

namespace {
// Float steps never sum exactly to the period (50 x 0.02f falls short of 1 by
// a few ulps); without the slack a period would slip by a whole step.
constexpr float kDueSlack = 1e-5f;
}  // namespace

SlowUpdateProc::SlowUpdateProc(SlowUpdateDelegate slowUpdate, float updateTime)
    : slowUpdate(std::move(slowUpdate)), updateTime(updateTime) {}

void SlowUpdateProc::ProceedOnFixedUpdate() {
  if (updateCurrentTime <= kDueSlack) {
    // Added, not reset: a late step's overshoot shortens the next period.
    updateCurrentTime += updateTime;
    if (slowUpdate) slowUpdate();
  }
  updateCurrentTime -= vg::Time::deltaTime();
}
