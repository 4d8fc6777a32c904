/*
 * Collects coloured world-space segments and hands out those still alive. Every shape is broken
 * down into calls of line, which passes them to add on the current engine's instance; without an
 * engine the static calls do nothing. Segments are stamped with unscaled time and frame number,
 * and expire when live is called.
 */
#include "engine/render/DebugDraw.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Quat.h"

namespace vg {

namespace {
constexpr int kCircleSegments = 24;
constexpr size_t kMaxSegments = 100000;  // a runaway caller must not eat the memory
}  // namespace

#ifdef NDEBUG
DebugDraw::DebugDraw(Engine&) : enabled_(false) {}
#else
DebugDraw::DebugDraw(Engine&) : enabled_(true) {}
#endif

DebugDraw* DebugDraw::current() { return Engine::hasCurrent() ? &engine().service<DebugDraw>() : nullptr; }

void DebugDraw::setEnabled(bool on) {
  if (DebugDraw* d = current()) {
    d->enabled_ = on;
    // Switching off also discards lines with time left, so they do not return when it is switched
    // on again.
    if (!on) d->segments_.clear();
  }
}

bool DebugDraw::enabled() {
  DebugDraw* d = current();
  return d && d->enabled_;
}

void DebugDraw::add(Vec3 a, Vec3 b, Color c, float duration) {
  // At the limit new segments are dropped and the old ones stay.
  if (!enabled_ || segments_.size() >= kMaxSegments) return;
  const Clock& clock = engine().clock();
  segments_.push_back({a, b, c.toColor32(), clock.unscaledTime + duration, clock.frameCount});
}

const std::vector<DebugDraw::Segment>& DebugDraw::live() {
  const Clock& clock = engine().clock();
  // Both tests must hold: a zero-duration line added in frame 10 survives any live call in that
  // frame, and goes in a later one once time has advanced.
  std::erase_if(segments_, [&](const Segment& s) { return s.until < clock.unscaledTime && s.frame < clock.frameCount; });
  return segments_;
}

void DebugDraw::line(Vec3 from, Vec3 to, Color color, float duration) {
  if (DebugDraw* d = current()) d->add(from, to, color, duration);
}

void DebugDraw::ray(Vec3 origin, Vec3 direction, Color color, float duration) {
  line(origin, origin + direction, color, duration);
}

void DebugDraw::box(const Bounds& b, Color color, float duration) {
  const Vec3 lo = b.min(), hi = b.max();
  // Bits 0, 1 and 2 of the index choose the high x, y and z, so corner 5 is (hi.x, lo.y, hi.z).
  // Joining corners that differ in one clear bit draws each of the 12 edges once.
  auto corner = [&](int i) { return Vec3{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}; };
  for (int i = 0; i < 8; ++i)
    for (int bit : {1, 2, 4})
      if (!(i & bit)) line(corner(i), corner(i | bit), color, duration);
}

void DebugDraw::ring(Vec3 centre, Vec3 normal, float radius, Color color, float duration) {
  // The circle is built in the xz plane and then tilted from up to the normal; a zero normal
  // leaves it flat.
  const Quat q = Quat::fromToRotation(Vec3::up(), normal.sqrLength() > 0 ? normal.normalized() : Vec3::up());
  Vec3 prev = centre + q * Vec3{radius, 0, 0};
  for (int i = 1; i <= kCircleSegments; ++i) {
    const float a = 2.0f * math::pi * i / kCircleSegments;
    const Vec3 p = centre + q * Vec3{radius * std::cos(a), 0, radius * std::sin(a)};
    line(prev, p, color, duration);
    prev = p;
  }
}

void DebugDraw::sphere(Vec3 centre, float radius, Color color, float duration) {
  ring(centre, Vec3::up(), radius, color, duration);
  ring(centre, Vec3::right(), radius, color, duration);
  ring(centre, Vec3::forward(), radius, color, duration);
}

}  // namespace vg
