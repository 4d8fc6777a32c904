#pragma once
// Legacy clip playback for the few objects without a controller: plays one
// clip by name on the object's bones (looping or once), fires its events,
// stops. Each frame in update.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace vg {

class AnimationClip;

class Animation : public Component {
  VG_TYPE(Animation)

 public:
  std::string Clip;                // the default clip
  std::vector<std::string> Clips;  // others it may play
  bool PlayAutomatically = true;
  float Speed = 1.0f;

  void start() override;
  void update() override;

  // The default clip when name is empty; false when there is no such clip.
  bool play(std::string_view name = {});
  bool play(std::string_view name, bool loop);
  void stop();
  bool isPlaying() const { return playing_ != nullptr; }
  bool isPlaying(std::string_view name) const;
  // Seconds into the playing clip.
  float time() const { return time_; }
  // Moves the playing clip by dt now (tests and tools).
  void advance(float dt);

 private:
  void bindBones();
  std::shared_ptr<const AnimationClip> playing_;
  bool loop_ = false;
  float time_ = 0.0f;
  bool fresh_ = false;
  std::vector<class Transform*> bones_;  // per track of the playing clip
};

}  // namespace vg
