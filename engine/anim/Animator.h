#pragma once
// Plays an animator controller (resources/Animations/<name>.json) on the
// object's bone tree: parameters, layered state machines with clips and blend
// trees, transitions, clip events that call methods by name, state
// behaviours, root motion and an inverse-kinematics pass.
//
// Per frame (see AnimatorSystem): advance states and transitions, write the
// pose onto the bones, root motion (onAnimatorMove on the object's components
// that answer it, else applied to the transform when ApplyRootMotion), the IK
// pass (onAnimatorIK(layer), then the solvers), all before lateUpdate.
// Animators in AnimatePhysics mode advance in the physics step instead.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace vg {

class AnimatorController;
class AnimationClip;
class StateMachineBehaviour;
struct AnimatorState;

enum class AnimatorUpdateMode { Normal, AnimatePhysics, UnscaledTime };
enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// A state as a layer plays it. name and tag view the controller's strings
// (valid while the controller is loaded, i.e. for the engine's life).
struct AnimatorStateInfo {
  std::string_view name;
  std::string_view tag;
  int nameHash = 0;
  int tagHash = 0;
  float normalizedTime = 0.0f;  // whole part: loops done
  float length = 0.0f;          // seconds of one cycle at speed 1
  float speed = 1.0f;           // the state's own speed
  float speedMultiplier = 1.0f;
  bool loop = false;
  bool valid = false;  // false: no state (no controller, or no next state)

  bool isName(std::string_view n) const { return valid && n == name; }
  bool isTag(std::string_view t) const { return valid && t == tag; }
};

struct AnimatorTransitionInfo {
  float normalizedTime = 0.0f;  // 0..1 through the blend
  float duration = 0.0f;        // seconds
  bool anyState = false;
  bool valid = false;
};

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
enum class AvatarIKHint { LeftKnee, RightKnee, LeftElbow, RightElbow };

// Bones of a humanoid rig (see HumanRig for the names they bind to).
enum class HumanBone {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  LeftShoulder,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightShoulder,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  LeftToes,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
  RightToes,
  Count
};

class Animator : public Component {
  VG_TYPE(Animator)

 public:
  // Designer fields.
  std::string Controller;        // controller name under Animations/, empty: none
  bool ApplyRootMotion = false;  // clips' root motion moves the object
  AnimatorUpdateMode UpdateMode = AnimatorUpdateMode::Normal;
  float Speed = 1.0f;               // playback speed of every layer
  bool KeepStateOnDisable = false;  // false: states and parameters reset on re-enable

  Animator();
  ~Animator() override;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // Controller.
  bool isInitialized() const { return bound_; }
  bool hasController() const { return controller_ != nullptr; }
  const AnimatorController* controller() const { return controller_.get(); }
  // By resource name; empty or unknown clears it (unknown logs once).
  void setController(std::string_view name);
  void setController(std::shared_ptr<const AnimatorController> controller);
  // Finds the bones again and restarts every layer at its default state.
  void rebind();

  // Parameters by name or by stringToHash(name). Unknown names log once each.
  static int stringToHash(std::string_view name);
  void setFloat(std::string_view name, float value);
  void setFloat(std::string_view name, float value, float dampTime, float deltaTime);
  float getFloat(std::string_view name) const;
  void setInteger(std::string_view name, int value);
  int getInteger(std::string_view name) const;
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  void setFloat(int hash, float value);
  void setFloat(int hash, float value, float dampTime, float deltaTime);
  float getFloat(int hash) const;
  void setInteger(int hash, int value);
  int getInteger(int hash) const;
  void setBool(int hash, bool value);
  bool getBool(int hash) const;
  void setTrigger(int hash);
  void resetTrigger(int hash);
  bool hasParameter(std::string_view name) const;
  int parameterCount() const;

  // Layers and states.
  int layerCount() const;
  std::string_view layerName(int layer) const;
  int layerIndex(std::string_view name) const;  // -1 when none
  float layerWeight(int layer) const;
  void setLayerWeight(int layer, float weight);
  AnimatorStateInfo currentStateInfo(int layer) const;
  AnimatorStateInfo nextStateInfo(int layer) const;
  bool isInTransition(int layer) const;
  AnimatorTransitionInfo transitionInfo(int layer) const;
  bool hasState(int layer, int stateHash) const;
  // layer -1: the first layer holding the state. normalizedTime < 0 keeps
  // the time when the state is already playing, else starts at 0.
  void play(std::string_view state, int layer = -1, float normalizedTime = -1.0f);
  void play(int stateHash, int layer = -1, float normalizedTime = -1.0f);
  // Blends into the state over duration (a fraction of the current state's
  // length; the InFixedTime form takes seconds).
  void crossFade(std::string_view state, float duration, int layer = -1,
                 float normalizedTime = 0.0f);
  void crossFadeInFixedTime(std::string_view state, float seconds, int layer = -1,
                            float normalizedTime = 0.0f);

  float speed() const { return Speed; }
  void setSpeed(float s) { Speed = s; }

  // Root motion of the last update: world-space move and turn, and per second.
  Vec3 deltaPosition() const { return deltaPosition_; }
  Quat deltaRotation() const { return deltaRotation_; }
  Vec3 velocity() const { return velocity_; }
  Vec3 angularVelocity() const { return angularVelocity_; }  // radians per second, world axes
  // Moves the object by the last root motion (what ApplyRootMotion does).
  void applyBuiltinRootMotion();

  // Inverse kinematics, set during onAnimatorIK; weights reset after each pass.
  void setIKPosition(AvatarIKGoal goal, const Vec3& position);
  void setIKPositionWeight(AvatarIKGoal goal, float weight);
  void setIKRotation(AvatarIKGoal goal, const Quat& rotation);
  void setIKRotationWeight(AvatarIKGoal goal, float weight);
  void setIKHintPosition(AvatarIKHint hint, const Vec3& position);
  void setIKHintPositionWeight(AvatarIKHint hint, float weight);
  void setLookAtPosition(const Vec3& position);
  void setLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f,
                       float eyesWeight = 0.0f, float clampWeight = 0.5f);
  Vec3 getIKPosition(AvatarIKGoal goal) const;
  Quat getIKRotation(AvatarIKGoal goal) const;
  // The rig's bone, or null when the rig has no such bone.
  Transform* getBoneTransform(HumanBone bone) const;
  bool isHuman() const;

  // State behaviours: those the controller names are made at bind time;
  // game code may add more to a state of a layer.
  template <class T>
  T* addBehaviour(std::string_view state, int layer = 0) {
    auto b = std::make_unique<T>();
    T* raw = b.get();
    addBehaviour(std::move(b), state, layer);
    return raw;
  }
  void addBehaviour(std::unique_ptr<StateMachineBehaviour> behaviour, std::string_view state,
                    int layer);
  template <class T>
  T* getBehaviour() const {
    for (auto* b : behaviours())
      if (auto* t = dynamic_cast<T*>(b)) return t;
    return nullptr;
  }
  std::vector<StateMachineBehaviour*> behaviours() const;

  // Advances by dt seconds now (the system calls this each frame or step;
  // tests and tools may call it directly).
  void advance(float dt);
  // Number of bones the controller's clips drive that were found.
  int boundBoneCount() const;

  struct Runtime;  // internal state, defined in Animator.cpp

 private:
  void bind();
  void resetStates();
  void apply(std::shared_ptr<const AnimatorController> controller);
  void advanceLayer(int layer, float dt);
  void evaluatePose();
  void rootMotion(float dt);
  void ikPass();
  int findParameter(std::string_view name) const;
  int findParameter(int hash) const;
  void unknownParameter(std::string_view nameOrHash) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::unique_ptr<Runtime> rt_;
  bool bound_ = false;
  bool inSystem_ = false;   // listed in the AnimatorSystem
  bool advancing_ = false;  // a controller swap from an event waits for the end of the update
  bool swapPending_ = false;
  bool resetOnEnable_ = false;
  bool awake_ = false;
  std::shared_ptr<const AnimatorController> pendingController_;
  Vec3 deltaPosition_ = Vec3::zero();
  Quat deltaRotation_ = Quat::identity();
  Vec3 velocity_ = Vec3::zero();
  Vec3 angularVelocity_ = Vec3::zero();

  friend class AnimatorSystem;
};

}  // namespace vg
