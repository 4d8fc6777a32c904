/*
 * Counts up frame time and, whenever the current period has passed, picks a new period and a new
 * random offset within the amplitude on each axis.
 */
#include "core/ShakePosition.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"

void ShakePosition::describe(vg::TypeBuilder<ShakePosition>& b) {
  b.field("shake", &ShakePosition::shake)
      .field("minPeriod", &ShakePosition::minPeriod)
      .field("maxPeriod", &ShakePosition::maxPeriod);
}
VG_REGISTER(ShakePosition, "ShakePosition")

void ShakePosition::start() { startPosition = transform().localPosition(); }

void ShakePosition::update() {
  tempTime += vg::Time::deltaTime();
  if (tempTime <= period) return;
  tempTime -= period;
  // After a long frame the leftover is dropped, so the jumps don't come in a burst: 0.5 s against
  // a period of 0.2 leaves 0.3, which is over 0.1 and becomes 0.
  if (tempTime > minPeriod) tempTime = 0.0f;
  period = vg::Random::range(minPeriod, maxPeriod);
  vg::Vec3 offset{vg::Random::range(-shake.x, shake.x), vg::Random::range(-shake.y, shake.y),
                  vg::Random::range(-shake.z, shake.z)};
  // Measured from the starting position, not the current one, so the offsets never add up to a
  // drift.
  transform().setLocalPosition(startPosition + offset);
}
