/*
 * Compares the engine's frame counter with the last one seen and restarts the step count when it
 * changes.
 */
#include "core/OneFrameFixedUpdate.h"

#include "engine/core/Time.h"

bool OneFrameFixedUpdate::IsSameFrame() {
  int64_t frame = vg::Time::frameCount();
  if (frame == _prevFrame) return true;
  _prevFrame = frame;
  // The call that opens a frame counts as step one, so three counting calls in a frame give 3.
  _fixedCounts = 1;
  return false;
}

bool OneFrameFixedUpdate::IsSameFrameCountFrame() {
  if (!IsSameFrame()) return false;
  ++_fixedCounts;
  return true;
}
