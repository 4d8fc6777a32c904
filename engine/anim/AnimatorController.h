#pragma once
// An animator controller: parameters, layers, states (a clip or a 1D/2D
// blend tree) and transitions. Immutable once loaded; animators share it.
//
// Data form (resources/Animations/<name>.json):
//   { "parameters": [ { "name": "Forward", "type": "Float", "default": 0 },   // Float Int Bool
//   Trigger
//                     { "name": "Open", "type": "Bool" } ],
//     "layers": [ {
//       "name": "Base", "weight": 1,              // the first layer's weight is always 1
//       "blending": "Override",                   // or "Additive" (rotations on top)
//       "mask": ["spine"],                        // bones (and their subtrees) this layer drives;
//       empty: all "ikPass": true,                           // onAnimatorIK(layer) is called for
//       it "default": "Idle",                        // else the first state "states": [ {
//         "name": "Move", "tag": "Locomotion", "speed": 1, "speedParameter": "MoveSpeed",
//         "clip": "Walk",                         // or a blend tree:
//         "blend": { "type": "1D", "parameter": "Forward",
//                    "motions": [ { "clip": "Idle", "threshold": 0 }, { "clip": "Run", "threshold":
//                    1 } ] },
//         //   { "type": "2D", "parameters": ["X", "Y"], "motions": [ { "clip": "...", "position":
//         [0, 1] } ] } "behaviours": [ { "type": "PlaySoundOnAnimation", "fields": { ... } } ],
//         "transitions": [ {
//           "to": "Jump",                         // a state of the layer, or "Exit" (back to the
//           default) "conditions": [ { "parameter": "Jump", "mode": "If" } ],  // If IfNot Greater
//           Less Equals NotEqual, "value" "exitTime": 0.9,                      // absent or null:
//           no exit time "duration": 0.25, "fixedDuration": true,   // seconds, else a fraction of
//           the source length "offset": 0,                          // destination start,
//           normalized "interruption": "None",               // None Source Destination
//           "canTransitionToSelf": false } ] } ],   // any-state transitions only
//       "anyState": [ ... transitions ... ] } ] }
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/json/Json.h"
#include "engine/math/Vec2.h"

namespace vg {

class AnimationAssets;

struct AnimatorParameter {
  std::string name;
  int hash = 0;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
enum class InterruptionSource { None, Source, Destination };

struct TransitionCondition {
  int parameter = -1;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0.0f;
};

struct StateTransition {
  int destination = -1;  // state index in the layer
  std::vector<TransitionCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;
  float duration = 0.25f;
  bool fixedDuration = true;
  float offset = 0.0f;
  InterruptionSource interruption = InterruptionSource::None;
  bool canTransitionToSelf = false;
  bool anyState = false;
};

struct BlendMotion {
  int clip = -1;  // index into the controller's clips
  float threshold = 0.0f;
  Vec2 position;
};

enum class MotionKind { None, Clip, Blend1D, Blend2D };

struct AnimatorState {
  std::string name;
  std::string tag;
  int nameHash = 0;
  int tagHash = 0;
  MotionKind motion = MotionKind::None;
  int clip = -1;
  int blendX = -1, blendY = -1;      // float parameters of a blend tree
  std::vector<BlendMotion> motions;  // 1D: sorted by threshold
  float speed = 1.0f;
  int speedParameter = -1;
  std::vector<StateTransition> transitions;
  std::vector<Json> behaviours;  // {"type", "fields"} made per animator
};

enum class LayerBlending { Override, Additive };

struct AnimatorLayer {
  std::string name;
  float defaultWeight = 1.0f;
  LayerBlending blending = LayerBlending::Override;
  std::vector<std::string> mask;
  bool ikPass = false;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<StateTransition> anyState;
  int findState(int hash) const;
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;
  std::vector<std::shared_ptr<const AnimationClip>> clips;
  // Bones any clip drives, and per clip the bone index of each of its tracks.
  std::vector<std::string> bones;
  std::vector<std::vector<int>> clipBones;
  // The parameters' hashes in their order, for the lookups by hash (filled by finish()).
  std::vector<int> parameterHashes;

  // Clips come from assets. Missing clips, parameters and states are refused
  // with a DataError naming them.
  static std::shared_ptr<AnimatorController> fromJson(const Json& j, std::string name,
                                                      AnimationAssets& assets);

  int findParameter(std::string_view name) const;
  int findParameterByHash(int hash) const;
  // Seconds of one cycle of a state: its clip, or the blend's weighted length
  // (weights as the parameters are now).
  float stateLength(const AnimatorState& s, const float* floats) const;
  // Blend weights of a state's motions for the parameter values.
  void blendWeights(const AnimatorState& s, const float* floats, float* weights) const;
  bool stateLoops(const AnimatorState& s) const;
  // Controller made in code: call once clips and layers are filled.
  void finish();
};

}  // namespace vg
