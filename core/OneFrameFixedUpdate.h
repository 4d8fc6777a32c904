#pragma once
// Tells repeated calls within one rendered frame apart, and counts the
// physics steps of the current frame for owners that call it once a step.
#include <cstdint>

class OneFrameFixedUpdate {
 public:
  // False on the first call in a frame, true on the calls after it.
  bool IsSameFrame();
  // As IsSameFrame, and every repeated call adds one to FixedCounts.
  bool IsSameFrameCountFrame();
  int FixedCounts() const { return _fixedCounts; }

 private:
  int64_t _prevFrame = -1;  // no frame yet: the first call always starts one
  int _fixedCounts = 1;
};
