#pragma once
// A clip: length, looping, keyed bone poses by bone name, root motion and
// events at normalized times that call a method by name on the animated
// object's components.
//
// Data form (resources/Animations/Clips/<name>.json):
//   { "length": 1.0,                      // seconds, > 0
//     "loop": true,
//     "rootMotion": { "velocity": [0, 0, 1.4],       // local metres per second
//                     "angularVelocity": [0, 90, 0] } // local degrees per second
//       or { "times": [0, 1], "positions": [[0,0,0], [0,0,1.4]], "yaw": [0, 0] },
//     "events": [ { "time": 0.5, "function": "Smash", "int": 1 } ],  // time 0..1; int/float/string
//     arg "bones": { "thigh.L": { "times": [0, 0.5, 1],                 // seconds, ascending
//                             "rotations": [[20,0,0], [-20,0,0], [20,0,0]],  // Euler degrees or
//                             x,y,z,w "positions": [...], "scales": [...] } } }   // each optional,
//                             one per time
// Bone "." is the animated object itself.
#include <string>
#include <vector>

#include "engine/core/MethodArg.h"
#include "engine/json/Json.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace vg {

struct AnimationEvent {
  float time = 0.0f;  // normalized 0..1
  std::string function;
  MethodArg arg;
};

struct BoneTrack {
  std::string bone;
  std::vector<float> times;
  std::vector<Quat> rotations;  // empty or one per time
  std::vector<Vec3> positions;
  std::vector<Vec3> scales;
};

struct BoneSample {
  Quat rotation = Quat::identity();
  Vec3 position = Vec3::zero();
  Vec3 scale = Vec3::one();
};

class AnimationClip {
 public:
  std::string name;
  float length = 1.0f;
  bool loop = true;
  std::vector<AnimationEvent> events;  // sorted by time
  std::vector<BoneTrack> tracks;
  // Root motion, in the object's local frame.
  Vec3 rootVelocity = Vec3::zero();
  Vec3 rootAngularVelocity = Vec3::zero();  // degrees per second
  std::vector<float> rootTimes;
  std::vector<Vec3> rootPositions;
  std::vector<float> rootYaw;  // degrees

  bool hasRootMotion() const;
  // Throws DataError naming the clip and the field.
  static AnimationClip fromJson(const Json& j, std::string name);
  Json toJson() const;

  // Clip time in seconds: looping clips wrap, others clamp.
  float wrapTime(float seconds) const;
  void sample(const BoneTrack& track, float clipSeconds, BoneSample& out) const;
  // Root move and turn between two unwrapped times (t1 >= t0), local frame.
  void rootDelta(float t0, float t1, Vec3& move, Quat& turn) const;
  const BoneTrack* track(std::string_view bone) const;

  void sortEvents();
};

}  // namespace vg
