#pragma once
// Easing curves for tweens: t in 0..1 to progress (0 at 0, 1 at 1; Back and
// Elastic overshoot in between).
namespace vg {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  InElastic,
  OutElastic,
};

float ease(Ease curve, float t);

}  // namespace vg
