/*
 * Fades a bone tree from a captured pose to the live pose of another tree. Starting pairs bones by
 * name and stores each target's local pose; every lateUpdate then mixes that stored pose with the
 * source's current one until progress reaches 1. The component's own transform is not paired, only
 * what lies below it.
 */
#include "engine/anim/PoseBlender.h"

#include <unordered_map>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace vg {

void PoseBlender::describe(TypeBuilder<PoseBlender>& b) {
  b.field("Duration", &PoseBlender::Duration).field("Unscaled", &PoseBlender::Unscaled);
  b.method("Stop", &PoseBlender::stop);
}
VG_REGISTER(PoseBlender, "PoseBlender")

void PoseBlender::start(Transform& source, float duration) {
  pairs_.clear();
  std::unordered_map<std::string_view, Transform*> byName;
  std::vector<Transform*> stack{&source};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    // When names repeat in the source, emplace keeps the first one the walk meets.
    byName.emplace(t->object().name(), t);
    for (Transform* c : t->children()) stack.push_back(c);
  }
  // Local poses blend cleanly down the tree; the root keeps its place.
  stack.assign(transform().children().begin(), transform().children().end());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    // A bone without a namesake gets no pair and keeps its own local pose.
    if (auto it = byName.find(t->object().name()); it != byName.end())
      pairs_.push_back({t, Ref<SceneObject>(&it->second->object()), t->localPosition(),
                        t->localRotation(), t->localScale()});
    for (Transform* c : t->children()) stack.push_back(c);
  }
  elapsed_ = 0.0f;
  duration_ = duration;
  active_ = !pairs_.empty();
  // With no duration progress is 1 at once, so this call applies the full source pose and ends the
  // blend without waiting for a frame.
  if (active_ && duration_ <= 0.0f) lateUpdate();
}

// Bones stay as the last update left them.
void PoseBlender::stop() {
  active_ = false;
}

float PoseBlender::progress() const {
  return duration_ > 0.0f ? math::clamp01(elapsed_ / duration_) : 1.0f;
}

void PoseBlender::lateUpdate() {
  if (!active_) return;
  elapsed_ += Unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
  float k = progress();
  for (const auto& p : pairs_) {
    SceneObject* s = p.source.get();
    if (!s) continue;
    const Transform& st = s->transform();
    // Mixes from the stored pose and not from the current one, so the result depends on k alone
    // and steps do not compound.
    p.target->setLocalPosition(p.position + (st.localPosition() - p.position) * k);
    p.target->setLocalRotation(Quat::slerp(p.rotation, st.localRotation(), k));
    p.target->setLocalScale(p.scale + (st.localScale() - p.scale) * k);
  }
  // Checked after the loop so that the last step lands fully on the source pose.
  if (k >= 1.0f) active_ = false;
}

}  // namespace vg
