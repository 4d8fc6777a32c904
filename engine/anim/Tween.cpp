/*
 * Builds tweens and advances them frame by frame. The transform builders pack their work into two
 * closures, one reading the start value and one writing the value for an eased fraction, and
 * make() queues the tween with the TweenSystem. afterUpdate() moves queued tweens into the running
 * list, steps them and drops the dead ones. Ending a tween only sets dead_, so its removal waits
 * for that sweep.
 */
#include "engine/anim/Tween.h"

#include <algorithm>

#include "engine/anim/TweenSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace vg {

Tween::Ptr Tween::make(float duration, std::function<void(float)> apply, SceneObject* target,
                       std::function<void()> begin) {
  auto t = std::make_shared<Tween>();
  t->duration_ = std::max(duration, 0.0f);
  t->apply_ = std::move(apply);
  t->begin_ = std::move(begin);
  if (target) t->setTarget(target);
  // Queued, not stepped: the first step comes in the next afterUpdate(), so the caller can still
  // chain setEase, setDelay or setLoops.
  engine().service<TweenSystem>().add(t);
  return t;
}

Tween& Tween::setTarget(SceneObject* target) {
  target_ = target;
  hasTarget_ = target != nullptr;
  // The shared token outlives the object, so step() can ask whether it is gone without touching
  // target_, which is only compared by address.
  life_ = target ? target->lifeToken() : nullptr;
  return *this;
}

namespace {
Vec3 mix(const Vec3& a, const Vec3& b, float k) {
  // k is not clamped, so an overshooting ease carries the value past b: from 0 to 10, k = 1.1
  // gives 11.
  return a + (b - a) * k;
}
}  // namespace

Tween::Ptr Tween::move(Transform& tr, const Vec3& to, float duration) {
  // Shared by both closures: the start closure fills it when the delay ends, so a move made during
  // the delay is taken into account.
  auto from = std::make_shared<Vec3>();
  Transform* t = &tr;
  return make(
      duration, [t, from, to](float k) { t->setPosition(mix(*from, to, k)); }, &tr.object(),
      [t, from] { *from = t->position(); });
}

Tween::Ptr Tween::moveLocal(Transform& tr, const Vec3& to, float duration) {
  auto from = std::make_shared<Vec3>();
  Transform* t = &tr;
  return make(
      duration, [t, from, to](float k) { t->setLocalPosition(mix(*from, to, k)); }, &tr.object(),
      [t, from] { *from = t->localPosition(); });
}

Tween::Ptr Tween::rotate(Transform& tr, const Quat& to, float duration) {
  auto from = std::make_shared<Quat>();
  Transform* t = &tr;
  return make(
      duration, [t, from, to](float k) { t->setRotation(Quat::slerpUnclamped(*from, to, k)); },
      &tr.object(), [t, from] { *from = t->rotation(); });
}

Tween::Ptr Tween::rotateLocal(Transform& tr, const Quat& to, float duration) {
  auto from = std::make_shared<Quat>();
  Transform* t = &tr;
  return make(
      duration, [t, from, to](float k) { t->setLocalRotation(Quat::slerpUnclamped(*from, to, k)); },
      &tr.object(), [t, from] { *from = t->localRotation(); });
}

Tween::Ptr Tween::scale(Transform& tr, const Vec3& to, float duration) {
  auto from = std::make_shared<Vec3>();
  Transform* t = &tr;
  return make(
      duration, [t, from, to](float k) { t->setLocalScale(mix(*from, to, k)); }, &tr.object(),
      [t, from] { *from = t->localScale(); });
}

Tween::Ptr Tween::path(Transform& tr, std::vector<Vec3> points, float duration, bool catmullRom,
                       bool orient) {
  struct Path {
    std::vector<Vec3> pts;
    std::vector<float> cum;  // arc length at each point, for even speed
  };
  auto p = std::make_shared<Path>();
  p->pts = std::move(points);
  Transform* t = &tr;
  auto at = [p, catmullRom](float k) {
    const auto& pts = p->pts;
    if (pts.size() == 1) return pts[0];
    float total = p->cum.back();
    float d = std::clamp(k, 0.0f, 1.0f) * total;
    // Finds the segment holding distance d. With cum {0, 3, 7} and k = 0.5, d is 3.5, i becomes 1
    // and u = 0.5 / 4 = 0.125. At k = 1 the search runs off the end and the clamp picks the last
    // segment.
    size_t i = std::upper_bound(p->cum.begin(), p->cum.end(), d) - p->cum.begin();
    i = std::clamp<size_t>(i, 1, pts.size() - 1) - 1;
    float seg = p->cum[i + 1] - p->cum[i];
    float u = seg > 0.0f ? (d - p->cum[i]) / seg : 0.0f;
    if (!catmullRom) return mix(pts[i], pts[i + 1], u);
    // At either end of the path the missing neighbour is replaced by the end point itself.
    // Distances are those of the straight chords, so speed along the curve is only roughly even.
    Vec3 p0 = pts[i == 0 ? 0 : i - 1], p1 = pts[i], p2 = pts[i + 1],
         p3 = pts[std::min(i + 2, pts.size() - 1)];
    float u2 = u * u, u3 = u2 * u;
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
  };
  return make(
      duration,
      [t, p, at, orient](float k) {
        if (p->pts.empty()) return;
        Vec3 pos = at(k);
        if (orient) {
          Vec3 ahead = at(std::min(k + 0.01f, 1.0f)) - pos;
          if (ahead.length() > 1e-5f) t->setRotation(Quat::lookRotation(ahead.normalized()));
        }
        t->setPosition(pos);
      },
      &tr.object(),
      [t, p] {
        // The path begins where the object is once the delay ends; at() needs one cum entry per
        // point.
        p->pts.insert(p->pts.begin(), t->position());
        p->cum.assign(1, 0.0f);
        for (size_t i = 1; i < p->pts.size(); ++i)
          p->cum.push_back(p->cum.back() + (p->pts[i] - p->pts[i - 1]).length());
      });
}

Tween::Ptr Tween::value(float from, float to, float duration, std::function<void(float)> set) {
  return make(
      duration, [from, to, set = std::move(set)](float k) { set(from + (to - from) * k); },
      nullptr);
}

Tween::Ptr Tween::value(const Vec3& from, const Vec3& to, float duration,
                        std::function<void(const Vec3&)> set) {
  return make(
      duration, [from, to, set = std::move(set)](float k) { set(mix(from, to, k)); }, nullptr);
}

Tween::Ptr Tween::color(const Color& from, const Color& to, float duration,
                        std::function<void(const Color&)> set) {
  return make(
      duration,
      [from, to, set = std::move(set)](float k) {
        set(Color{from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k,
                  from.b + (to.b - from.b) * k, from.a + (to.a - from.a) * k});
      },
      nullptr);
}

Tween::Ptr Tween::delayedCall(float delay, std::function<void()> call) {
  // With zero duration, the first step past the delay completes at once and makes the call.
  auto t = make(
      0.0f, [](float) {}, nullptr);
  t->setDelay(delay).onComplete(std::move(call));
  return t;
}

int Tween::killAll(SceneObject& target, bool complete) {
  int n = 0;
  engine().service<TweenSystem>().forEach([&](Tween& t) {
    if (t.target_ == &target && t.active()) {
      t.kill(complete);
      ++n;
    }
  });
  return n;
}

int Tween::killAll() {
  int n = 0;
  engine().service<TweenSystem>().forEach([&](Tween& t) {
    if (t.active()) {
      t.kill();
      ++n;
    }
  });
  return n;
}

void Tween::kill(bool complete) {
  if (dead_) return;
  if (complete && !(hasTarget_ && !life_->alive)) {
    // A tween killed before its start still needs its start values, since applying reads them.
    if (!begun_ && begin_) begin_();
    begun_ = true;
    // An even number of Yoyo loops finishes back at the start: 2 loops end at 0, 3 at 1. An
    // endless one jumps to 1.
    applyAt(loopType_ == LoopType::Yoyo && loops_ > 0 && loops_ % 2 == 0 ? 0.0f : 1.0f);
    dead_ = true;
    if (onComplete_) onComplete_();
    return;
  }
  dead_ = true;
}

float Tween::progress() const {
  return duration_ > 0.0f ? std::clamp(elapsed_ / duration_, 0.0f, 1.0f) : 1.0f;
}

void Tween::applyAt(float t) {
  apply_(ease(ease_, t));
  if (onUpdate_) onUpdate_(t);
}

bool Tween::step(float dt) {
  if (dead_) return false;
  if (hasTarget_ && !life_->alive) {
    dead_ = true;  // the object went: end quietly
    return false;
  }
  if (paused_) return true;
  if (delay_ > 0.0f) {
    // With 0.2 s left and a step of 0.5 s, delay_ becomes -0.3 and 0.3 s go to the tween.
    delay_ -= dt;
    if (delay_ > 0.0f) return true;
    dt = -delay_;  // the rest of the step counts
    delay_ = 0.0f;
  }
  if (!begun_) {
    begun_ = true;
    if (begin_) begin_();
  }
  elapsed_ += dt;
  // Several loops may end in one large step.
  while (elapsed_ >= duration_) {
    ++done_;
    // done_ already counts the loop just ended, so an even number means it ran backwards and ends
    // at 0.
    bool backwards = loopType_ == LoopType::Yoyo && (done_ % 2 == 0);
    // A negative loops_ never ends here; 0 behaves like 1.
    if (loops_ >= 0 && done_ >= loops_) {
      applyAt(backwards ? 0.0f : 1.0f);
      dead_ = true;
      if (onComplete_) onComplete_();
      return false;
    }
    if (duration_ <= 0.0f) break;  // endless zero-length loop: once a step
    elapsed_ -= duration_;
    if (onLoop_) onLoop_();
    if (dead_) return false;
  }
  float t = duration_ > 0.0f ? elapsed_ / duration_ : 1.0f;
  // After an odd number of loops Yoyo runs back: with duration 1, an elapsed_ of 1.2 leaves 0.2
  // and done_ = 1, so t = 0.8.
  if (loopType_ == LoopType::Yoyo && done_ % 2 == 1) t = 1.0f - t;
  applyAt(t);
  return !dead_;
}

void TweenSystem::afterUpdate(float dt) {
  // Tweens started by callbacks below land in added_ and wait for the next run, so list_ does not
  // grow while it is walked.
  for (auto& t : added_) list_.push_back(std::move(t));
  added_.clear();
  float unscaled = Time::unscaledDeltaTime();
  size_t n = list_.size();
  for (size_t i = 0; i < n; ++i) {
    Tween::Ptr t = list_[i];  // a callback may start or kill tweens
    t->step(t->unscaled_ ? unscaled : dt);
  }
  list_.erase(
      std::remove_if(list_.begin(), list_.end(), [](const Tween::Ptr& t) { return !t->active(); }),
      list_.end());
}

}  // namespace vg
