/*
 * Plays one clip at a time by writing sampled bone transforms directly. Starting a clip binds its
 * tracks to bones and poses the first frame at once; after that update advances the time, fires
 * the events passed, then samples the tracks. Event handlers run in the middle of advance and may
 * stop the clip or destroy the component, so the state is checked again after each one.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationAssets.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/PoseUtils.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

namespace vg {

void Animation::describe(TypeBuilder<Animation>& b) {
  b.field("Clip", &Animation::Clip)
      .field("Clips", &Animation::Clips)
      .field("PlayAutomatically", &Animation::PlayAutomatically)
      .field("Speed", &Animation::Speed);
  b.method("Play", &Animation::play).method("Stop", &Animation::stop);
}
VG_REGISTER(Animation, "Animation")

void Animation::start() {
  if (PlayAutomatically && !Clip.empty() && !playing_) play();
}

bool Animation::play(std::string_view name) {
  auto clip =
      engine().service<AnimationAssets>().clip(name.empty() ? std::string_view(Clip) : name);
  // A failed lookup returns before any state changes, so the current clip plays on.
  if (!clip) return false;
  return play(clip->name, clip->loop);
}

bool Animation::play(std::string_view name, bool loop) {
  auto clip =
      engine().service<AnimationAssets>().clip(name.empty() ? std::string_view(Clip) : name);
  if (!clip) return false;
  playing_ = clip;
  loop_ = loop;
  time_ = 0.0f;
  // Lets an event at time 0 fire on the first advance, where the start time would otherwise count
  // as already passed.
  fresh_ = true;
  bindBones();
  advance(0.0f);
  return true;
}

void Animation::stop() {
  playing_.reset();
  time_ = 0.0f;
}

bool Animation::isPlaying(std::string_view name) const {
  return playing_ && playing_->name == name;
}

void Animation::bindBones() {
  bones_.clear();
  // A bone that is not found still takes a null entry, keeping bones_ in step with the track
  // indices; advance skips it.
  for (const auto& t : playing_->tracks)
    bones_.push_back(t.bone == "." ? &transform() : PoseUtils::findBone(transform(), t.bone));
}

void Animation::update() {
  advance(Time::deltaTime());
}

void Animation::advance(float dt) {
  if (!playing_) return;
  auto clip = playing_;  // events may stop or replace it
  float len = clip->length;
  float prev = time_;
  time_ += dt * Speed;
  // Events between the two times, each crossing once.
  if (!clip->events.empty()) {
    auto life = lifeToken();
    // Times are counted in clip lengths. For a looping 2 second clip going from 1.8 to 2.2, a is
    // 0.9 and b is 1.1: an event at 0.95 fires in pass 0 and one at 0.05 fires as 1.05 in pass 1.
    // At most 16 passes are walked per call.
    float a = prev / len, b = time_ / len;
    for (int n = loop_ ? static_cast<int>(std::floor(a)) : 0, k = 0;
         k < 16 && n <= b && (loop_ || n == 0); ++n, ++k)
      for (const auto& e : clip->events) {
        float at = n + e.time;
        // Relies on the events being sorted by time.
        if (at > b) break;
        if (at < a || (at == a && !fresh_)) continue;
        object().sendMessage(e.function, e.arg);
        if (!life->alive || playing_ != clip) return;
      }
  }
  fresh_ = false;
  // time_ itself is not wrapped, as the event passes above need the running total; a looping 2
  // second clip at 5 seconds samples at 1.
  float t = loop_ ? std::fmod(time_, len) : std::min(time_, len);
  for (size_t i = 0; i < clip->tracks.size(); ++i) {
    Transform* bone = bones_[i];
    if (!bone) continue;
    const BoneTrack& tr = clip->tracks[i];
    // Starts from the bone's present pose, and only channels with keys are written back.
    BoneSample s{bone->localRotation(), bone->localPosition(), bone->localScale()};
    clip->sample(tr, t, s);
    if (!tr.rotations.empty()) bone->setLocalRotation(s.rotation);
    if (!tr.positions.empty()) bone->setLocalPosition(s.position);
    if (!tr.scales.empty()) bone->setLocalScale(s.scale);
  }
  // Ends after sampling, so a clip played once leaves its last pose on the bones.
  if (!loop_ && time_ >= len) playing_.reset();
}

}  // namespace vg
