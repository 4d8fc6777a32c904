/*
 * Plays an animator controller on a tree of transforms. advance() drives one update:
 * advanceLayer() moves a layer's state clocks, fires clip events and takes transitions,
 * evaluatePose() blends the playing clips into the bones, rootMotion() moves the object, and
 * ikPass() corrects limbs on top. What changes during play sits in Runtime, which apply() creates
 * for a controller and bind() connects to the transforms by name. Behaviours, events and callbacks
 * run in the middle of an update and may destroy the animator, so the update steps check a life
 * token; a controller change asked for meanwhile waits until the update ends.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/anim/AnimationAssets.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/IkSolver.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/math/Mathf.h"

VG_ENUM(vg::AnimatorUpdateMode, {"Normal", vg::AnimatorUpdateMode::Normal},
        {"AnimatePhysics", vg::AnimatorUpdateMode::AnimatePhysics},
        {"UnscaledTime", vg::AnimatorUpdateMode::UnscaledTime})

namespace vg {

void Animator::describe(TypeBuilder<Animator>& b) {
  b.field("Controller", &Animator::Controller)
      .field("ApplyRootMotion", &Animator::ApplyRootMotion)
      .field("UpdateMode", &Animator::UpdateMode)
      .field("Speed", &Animator::Speed)
      .field("KeepStateOnDisable", &Animator::KeepStateOnDisable);
  b.method("Rebind", &Animator::rebind);
}
VG_REGISTER(Animator, "Animator")

namespace {

constexpr int kMaxEventLoops = 16;  // a huge step fires each crossing, up to this many cycles

// One state's clock. At time 2.25 the state is a quarter into its third cycle; the span from prev
// to time is what the last step covered, and events, exit times and root motion are measured over
// it.
struct StatePlay {
  int state = -1;
  float time = 0.0f;  // normalized, unwrapped
  float prev = 0.0f;
  bool fresh = true;     // entered since the last update: its start time counts as crossed
  bool entered = false;  // behaviours told
};

// A play or cross-fade request waiting for the next update. A layer has one slot, so a later
// request replaces an earlier one. A negative time means no start time was given.
struct Pending {
  bool active = false;
  int state = -1;
  float time = -1.0f;
  float fade = 0.0f;
  bool fixed = false;
};

// One layer's play state. cur is the state being left or simply playing; next counts only while
// inTransition is set. trans points into the controller's data and is null for a blend started by
// a request instead of a transition.
struct LayerRt {
  StatePlay cur, next;
  bool inTransition = false;
  const StateTransition* trans = nullptr;
  float elapsed = 0.0f, duration = 0.0f;
  float weight = 1.0f;
  Pending pending;
  std::vector<uint8_t> mask;  // per controller bone
  std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;  // per state
};

// Weighted sums for one bone while a layer is blended, with the total weight of each channel. rot
// starts at all zeros, not identity, because the samples are added up and normalized afterwards.
struct Channel {
  Quat rot{0, 0, 0, 0};
  Vec3 pos = Vec3::zero();
  Vec3 scale = Vec3::zero();
  float wr = 0, wp = 0, ws = 0;
};

struct Goal {
  Vec3 position = Vec3::zero();
  Quat rotation = Quat::identity();
  float positionWeight = 0, rotationWeight = 0;
};

// The order must follow HumanBone, whose values index this list in bind(); the assertion below
// checks the count, not the order.
const char* kHumanBoneNames[] = {
    "hips",      "spine",  "chest",      "neck",        "head",      "shoulder.L", "upper_arm.L",
    "forearm.L", "hand.L", "shoulder.R", "upper_arm.R", "forearm.R", "hand.R",     "thigh.L",
    "shin.L",    "foot.L", "toe.L",      "thigh.R",     "shin.R",    "foot.R",     "toe.R"};
static_assert(std::size(kHumanBoneNames) == static_cast<size_t>(HumanBone::Count));

float fract(float t) {
  return t - std::floor(t);
}

}  // namespace

// Everything that lives as long as one controller is in use. The four parameter arrays run
// parallel, so a parameter has a slot in each and its type decides which one counts; bones,
// defaults, out, acc and channels share the controller's bone index.
struct Animator::Runtime {
  std::vector<float> floats;
  std::vector<int> ints;
  std::vector<uint8_t> bools;  // bools and triggers
  std::vector<float> dampVelocity;
  std::vector<LayerRt> layers;
  std::vector<Transform*> bones;  // per controller bone, null when the rig lacks it
  std::vector<BoneSample> defaults;
  std::vector<BoneSample> out;
  std::vector<Channel> acc;
  std::vector<uint8_t> channels;  // per bone: 1 rotation, 2 position, 4 scale keyed somewhere
  Transform* human[static_cast<int>(HumanBone::Count)] = {};
  Goal goals[4];
  Vec3 hints[4] = {};
  float hintWeights[4] = {};
  Vec3 lookAt = Vec3::zero();
  float lookWeight = 0, lookBody = 0, lookHead = 1, lookEyes = 0, lookClamp = 0.5f;
  // Root motion gathered by the base layer this update, local frame.
  Vec3 rootMove = Vec3::zero();
  Quat rootTurn = Quat::identity();
};

Animator::Animator() = default;
Animator::~Animator() = default;

int Animator::stringToHash(std::string_view name) {
  uint32_t h = 2166136261u;  // FNV-1a: stable across runs and platforms
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// ---- lifecycle ------------------------------------------------------------

void Animator::awake() {
  awake_ = true;
  if (!controller_ && !Controller.empty()) setController(Controller);
  bind();
}

void Animator::onEnable() {
  // The reset asked for by onDisable() happens here, so a disabled animator can still be read in
  // the state it stopped in.
  if (resetOnEnable_ && rt_) resetStates();
  resetOnEnable_ = false;
  engine().service<AnimatorSystem>().add(this);
}

void Animator::onDisable() {
  if (auto* sys = engine().findService<AnimatorSystem>()) sys->remove(this);
  resetOnEnable_ = !KeepStateOnDisable;
}

void Animator::onDestroy() {
  if (auto* sys = engine().findService<AnimatorSystem>()) sys->remove(this);
  rt_.reset();
}

// ---- controller -------------------------------------------------------------

void Animator::setController(std::string_view name) {
  Controller = std::string(name);
  if (name.empty()) {
    setController(std::shared_ptr<const AnimatorController>());
    return;
  }
  setController(engine().service<AnimationAssets>().controller(name));
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
  // advance() and the methods below it hold references into rt_ and the controller, and apply()
  // may free both. A change asked for by a callback is therefore parked, the last one winning.
  if (advancing_) {
    swapPending_ = true;
    pendingController_ = std::move(controller);
    return;
  }
  apply(std::move(controller));
}

void Animator::apply(std::shared_ptr<const AnimatorController> controller) {
  // Setting the controller that is already running leaves states and parameters as they are.
  if (controller && controller == controller_ && rt_) return;
  controller_ = std::move(controller);
  if (controller_) Controller = controller_->name;
  rt_.reset();
  bound_ = false;
  if (!controller_) return;
  rt_ = std::make_unique<Runtime>();
  // Comes before bind(), which writes one mask into each layer made here.
  resetStates();
  if (awake_) bind();
}

// Puts parameters and layers back to the controller's defaults. Called for a new runtime, on
// enabling after a disable and by rebind(); the bone arrays are not touched.
void Animator::resetStates() {
  if (!controller_ || !rt_) return;
  auto& rt = *rt_;
  size_t n = controller_->parameters.size();
  rt.floats.assign(n, 0.0f);
  rt.ints.assign(n, 0);
  rt.bools.assign(n, 0);
  rt.dampVelocity.assign(n, 0.0f);
  for (size_t i = 0; i < n; ++i) {
    const auto& p = controller_->parameters[i];
    rt.floats[i] = p.defaultFloat;
    rt.ints[i] = p.defaultInt;
    rt.bools[i] = p.type == AnimatorParameterType::Trigger ? 0 : p.defaultBool;
  }
  // Each layer plays afresh from its default state. Its bone mask (made when the bones were
  // bound) and its behaviours stay: a re-enabled animator poses its bones as before.
  const size_t had = rt.layers.size();
  rt.layers.resize(controller_->layers.size());
  for (size_t li = 0; li < rt.layers.size(); ++li) {
    const auto& ld = controller_->layers[li];
    auto& l = rt.layers[li];
    // Held aside because assigning a new LayerRt would destroy them.
    std::vector<uint8_t> mask = std::move(l.mask);
    auto behaviours = std::move(l.behaviours);
    l = LayerRt{};
    l.mask = std::move(mask);
    l.behaviours = std::move(behaviours);
    l.weight = ld.defaultWeight;
    l.cur.state = ld.defaultState;
    // This layer existed before the reset and already has its behaviours; creating them again
    // would double them.
    if (li < had) continue;
    // Behaviours the controller names, made once per animator.
    l.behaviours.resize(ld.states.size());
    for (size_t si = 0; si < ld.states.size(); ++si)
      for (const Json& bj : ld.states[si].behaviours) {
        std::string type = bj.value("type", std::string());
        const TypeInfo* info = nullptr;
        auto b = StateMachineBehaviour::create(type, &info);
        if (!b) {
          engine().service<AnimationAssets>().logOnce("behaviour:" + controller_->name + ":" + type,
                                                      "Animator controller \"" + controller_->name +
                                                          "\": state behaviour type \"" + type +
                                                          "\" not registered");
          continue;
        }
        if (info && bj.contains("fields")) {
          LoadContext ctx;
          ctx.file = "Animations/" + controller_->name;
          ctx.object = ld.states[si].name;
          ctx.component = type;
          try {
            for (const auto& [field, value] : bj["fields"].items()) {
              ctx.field = field;
              // dynamic_cast to void* gives the start of the complete object, whatever its class,
              // for the field to be read into.
              if (const FieldInfo* f = info->findField(field))
                f->read(dynamic_cast<void*>(b.get()), value, ctx);
              else
                ctx.fail("no such field");
            }
          } catch (const std::exception& e) {
            // The try block spans the whole loop, so the first bad field ends it; the behaviour is
            // still added, with the fields read so far.
            engine().service<AnimationAssets>().logOnce(
                "behaviourfield:" + controller_->name + ":" + type, e.what());
          }
        }
        l.behaviours[si].push_back(std::move(b));
      }
  }
}

// Finds the bones again after the tree has changed, and restarts the states and parameters from
// their defaults.
void Animator::rebind() {
  if (!controller_ || !rt_) {
    bind();
    return;
  }
  // Back to the rest pose before looking again: bones may have moved between trees.
  for (size_t i = 0; i < rt_->bones.size(); ++i)
    if (Transform* t = rt_->bones[i]) {
      t->setLocalRotation(rt_->defaults[i].rotation);
      t->setLocalPosition(rt_->defaults[i].position);
      t->setLocalScale(rt_->defaults[i].scale);
    }
  // With no old bones to match, bind() takes the rest pose anew from the transforms just restored.
  rt_->bones.clear();
  resetStates();
  bind();
}

// Connects the controller's bones to transforms by name and derives what depends on that: rest
// poses, keyed channels, layer masks and the human bones. Needs the layers made by resetStates(),
// and may run again on a bound rig.
void Animator::bind() {
  if (!controller_ || !rt_) {
    bound_ = false;
    return;
  }
  auto& rt = *rt_;
  // Names under this object, depth first; a child carrying its own animator is its own rig.
  // A sorted list, not a hash map: one allocation instead of one per bone. The first
  // of two equal names (depth first) wins.
  struct Named {
    std::string_view name;
    int order;
    Transform* t;
  };
  std::vector<Named> named;
  named.reserve(64);
  std::vector<Transform*> stack{&transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    // Skips the whole subtree, since the children are pushed only further down.
    if (t != &transform() && t->object().getComponent<Animator>()) continue;
    named.push_back({t->object().name(), static_cast<int>(named.size()), t});
    // Pushed in reverse so that the first child is popped first.
    for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
  }
  std::sort(named.begin(), named.end(), [](const Named& a, const Named& b) {
    return a.name != b.name ? a.name < b.name : a.order < b.order;
  });
  auto byName = [&](std::string_view name) -> Transform* {
    // lower_bound stops at the first of several equal names, which the sort made the earliest in
    // the tree.
    auto it = std::lower_bound(named.begin(), named.end(), name,
                               [](const Named& a, std::string_view n) { return a.name < n; });
    return it != named.end() && it->name == name ? it->t : nullptr;
  };
  size_t n = controller_->bones.size();
  // Kept so that binding again in the middle of play does not take an animated pose for the rest
  // pose.
  std::vector<Transform*> old = rt.bones;
  std::vector<BoneSample> oldDefaults = rt.defaults;
  rt.bones.assign(n, nullptr);
  rt.defaults.assign(n, BoneSample{});
  rt.out.assign(n, BoneSample{});
  rt.acc.assign(n, Channel{});
  rt.channels.assign(n, 0);
  for (size_t i = 0; i < n; ++i) {
    const std::string& name = controller_->bones[i];
    Transform* t = name == "." ? &transform() : nullptr;
    if (!t)
      t = byName(name);
    rt.bones[i] = t;
    if (!t) continue;
    auto same = std::find(old.begin(), old.end(), t);
    if (same != old.end()) {
      rt.defaults[i] = oldDefaults[same - old.begin()];
    } else {
      rt.defaults[i] = {t->localRotation(), t->localPosition(), t->localScale()};
    }
  }
  for (size_t c = 0; c < controller_->clips.size(); ++c) {
    const auto& clip = *controller_->clips[c];
    for (size_t k = 0; k < clip.tracks.size(); ++k) {
      const auto& tr = clip.tracks[k];
      // Bits add up over all the controller's clips. If one clip keys a bone's rotation and
      // another its scale, the bone ends with 1 | 4 = 5, and evaluatePose() leaves its position
      // alone.
      uint8_t m = (tr.rotations.empty() ? 0 : 1) | (tr.positions.empty() ? 0 : 2) |
                  (tr.scales.empty() ? 0 : 4);
      rt.channels[controller_->clipBones[c][k]] |= m;
    }
  }
  // Layer masks: a named bone drives its whole subtree.
  for (size_t li = 0; li < rt.layers.size(); ++li) {
    const auto& ld = controller_->layers[li];
    auto& mask = rt.layers[li].mask;
    // Without a mask list the layer drives all bones; with one, a bone starts excluded and must
    // earn its place below.
    mask.assign(n, ld.mask.empty() ? 1 : 0);
    if (ld.mask.empty()) continue;
    for (size_t i = 0; i < n; ++i) {
      // Walks from the bone up to the animator's own object and stops at the first name found in
      // the list. With "chest" listed, a hand below it is included, while the hips above it are
      // not. A bone the rig lacks stays at 0.
      for (Transform* t = rt.bones[i]; t && !mask[i]; t = t == &transform() ? nullptr : t->parent())
        for (const auto& m : ld.mask)
          if (t->object().name() == m) mask[i] = 1;
    }
  }
  for (int b = 0; b < static_cast<int>(HumanBone::Count); ++b) {
    // Looked up among all names gathered above, so a human bone is found even if the controller
    // does not list it.
    rt.human[b] = byName(kHumanBoneNames[b]);
  }
  bound_ = true;
}

int Animator::boundBoneCount() const {
  if (!rt_) return 0;
  return static_cast<int>(
      std::count_if(rt_->bones.begin(), rt_->bones.end(), [](Transform* t) { return t; }));
}

// ---- parameters -------------------------------------------------------------

int Animator::findParameter(std::string_view name) const {
  // Returns an index good for both the controller's parameters and the Runtime arrays, or -1 when
  // the parameter is unknown or nothing is running.
  if (!controller_) return -1;
  int i = controller_->findParameter(name);
  if (i < 0) unknownParameter(name);
  return rt_ ? i : -1;
}

int Animator::findParameter(int hash) const {
  if (!controller_) return -1;
  int i = controller_->findParameterByHash(hash);
  if (i < 0) unknownParameter("#" + std::to_string(hash));
  return rt_ ? i : -1;
}

void Animator::unknownParameter(std::string_view name) const {
  if (!Engine::hasCurrent()) return;
  engine().service<AnimationAssets>().logOnce(
      "param:" + controller_->name + ":" + std::string(name),
      "Animator on \"" + object().name() + "\": parameter \"" + std::string(name) +
          "\" does not exist in controller \"" + controller_->name + "\"",
      LogLevel::Warning);
}

bool Animator::hasParameter(std::string_view name) const {
  return controller_ && controller_->findParameter(name) >= 0;
}
int Animator::parameterCount() const {
  return controller_ ? static_cast<int>(controller_->parameters.size()) : 0;
}

namespace {
// Writes one value, converted to the parameter's own type.
void store(Animator::Runtime& rt, const AnimatorParameter& p, int i, float f) {
  // Conversion to Int drops the fraction, so 2.9 is stored as 2. The default branch serves Bool
  // and Trigger, where anything but zero counts as set.
  switch (p.type) {
    case AnimatorParameterType::Float:
      rt.floats[i] = f;
      break;
    case AnimatorParameterType::Int:
      rt.ints[i] = static_cast<int>(f);
      break;
    default:
      rt.bools[i] = f != 0.0f;
      break;
  }
}
float load(const Animator::Runtime& rt, const AnimatorParameter& p, int i) {
  switch (p.type) {
    case AnimatorParameterType::Float:
      return rt.floats[i];
    case AnimatorParameterType::Int:
      return static_cast<float>(rt.ints[i]);
    default:
      return rt.bools[i] ? 1.0f : 0.0f;
  }
}
}  // namespace

// Makes one set of accessors per key type, by name and by hash. An unknown parameter makes setters
// do nothing and getters return zero or false. The damped setFloat() moves part of the way per
// call and keeps its velocity in Runtime between calls; parameters of another type take the value
// at once. The integer accessors go straight to an Int slot, because a detour through float is
// exact only up to 16777216.
#define VG_PARAM_SETTERS(Key)                                                                    \
  void Animator::setFloat(Key k, float v) {                                                      \
    int i = findParameter(k);                                                                    \
    if (i >= 0) store(*rt_, controller_->parameters[i], i, v);                                   \
  }                                                                                              \
  void Animator::setFloat(Key k, float v, float dampTime, float deltaTime) {                     \
    int i = findParameter(k);                                                                    \
    if (i < 0) return;                                                                           \
    const auto& p = controller_->parameters[i];                                                  \
    if (p.type != AnimatorParameterType::Float) return store(*rt_, p, i, v);                     \
    rt_->floats[i] = dampTime > 0.0f ? math::smoothDamp(rt_->floats[i], v, rt_->dampVelocity[i], \
                                                        dampTime, deltaTime)                     \
                                     : v;                                                        \
  }                                                                                              \
  float Animator::getFloat(Key k) const {                                                        \
    int i = findParameter(k);                                                                    \
    return i >= 0 ? load(*rt_, controller_->parameters[i], i) : 0.0f;                            \
  }                                                                                              \
  void Animator::setInteger(Key k, int v) {                                                      \
    int i = findParameter(k);                                                                    \
    if (i < 0) return;                                                                           \
    if (controller_->parameters[i].type == AnimatorParameterType::Int)                           \
      rt_->ints[i] = v;                                                                          \
    else                                                                                         \
      store(*rt_, controller_->parameters[i], i, static_cast<float>(v));                         \
  }                                                                                              \
  int Animator::getInteger(Key k) const {                                                        \
    int i = findParameter(k);                                                                    \
    if (i < 0) return 0;                                                                         \
    if (controller_->parameters[i].type == AnimatorParameterType::Int) return rt_->ints[i];      \
    return static_cast<int>(load(*rt_, controller_->parameters[i], i));                          \
  }                                                                                              \
  void Animator::setBool(Key k, bool v) {                                                        \
    int i = findParameter(k);                                                                    \
    if (i >= 0) store(*rt_, controller_->parameters[i], i, v ? 1.0f : 0.0f);                     \
  }                                                                                              \
  bool Animator::getBool(Key k) const {                                                          \
    int i = findParameter(k);                                                                    \
    return i >= 0 && load(*rt_, controller_->parameters[i], i) != 0.0f;                          \
  }                                                                                              \
  void Animator::setTrigger(Key k) {                                                             \
    int i = findParameter(k);                                                                    \
    if (i >= 0) rt_->bools[i] = 1;                                                               \
  }                                                                                              \
  void Animator::resetTrigger(Key k) {                                                           \
    int i = findParameter(k);                                                                    \
    if (i >= 0) rt_->bools[i] = 0;                                                               \
  }

VG_PARAM_SETTERS(std::string_view)
VG_PARAM_SETTERS(int)
#undef VG_PARAM_SETTERS

// ---- layers and states --------------------------------------------------------

int Animator::layerCount() const {
  return controller_ ? static_cast<int>(controller_->layers.size()) : 0;
}

std::string_view Animator::layerName(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return controller_->layers[layer].name;
}

int Animator::layerIndex(std::string_view name) const {
  for (int i = 0; i < layerCount(); ++i)
    if (controller_->layers[i].name == name) return i;
  return -1;
}

float Animator::layerWeight(int layer) const {
  if (!rt_ || layer < 0 || layer >= layerCount()) return 0.0f;
  return rt_->layers[layer].weight;
}

void Animator::setLayerWeight(int layer, float weight) {
  // The base layer always plays in full.
  if (!rt_ || layer <= 0 || layer >= layerCount()) return;
  rt_->layers[layer].weight = math::clamp01(weight);
}

namespace {
// What a state's info reports while it plays at normalized time `time`.
AnimatorStateInfo stateInfo(const AnimatorController& c, const AnimatorState& s, float time,
                            const float* floats) {
  AnimatorStateInfo info;
  info.name = s.name;
  info.tag = s.tag;
  info.nameHash = s.nameHash;
  info.tagHash = s.tagHash;
  info.normalizedTime = time;
  info.length = c.stateLength(s, floats);
  info.speed = s.speed;
  info.speedMultiplier = s.speedParameter >= 0 ? floats[s.speedParameter] : 1.0f;
  info.loop = c.stateLoops(s);
  info.valid = true;
  return info;
}
}  // namespace

AnimatorStateInfo Animator::currentStateInfo(int layer) const {
  if (!rt_ || layer < 0 || layer >= layerCount()) return {};
  const auto& p = rt_->layers[layer].cur;
  if (p.state < 0) return {};
  return stateInfo(*controller_, controller_->layers[layer].states[p.state], p.time, rt_->floats.data());
}

AnimatorStateInfo Animator::nextStateInfo(int layer) const {
  if (!rt_ || layer < 0 || layer >= layerCount() || !rt_->layers[layer].inTransition) return {};
  const auto& p = rt_->layers[layer].next;
  return stateInfo(*controller_, controller_->layers[layer].states[p.state], p.time, rt_->floats.data());
}

bool Animator::isInTransition(int layer) const {
  return rt_ && layer >= 0 && layer < layerCount() && rt_->layers[layer].inTransition;
}

AnimatorTransitionInfo Animator::transitionInfo(int layer) const {
  AnimatorTransitionInfo info;
  if (!isInTransition(layer)) return info;
  const auto& l = rt_->layers[layer];
  info.duration = l.duration;
  // A blend of zero length counts as finished, which also avoids dividing by zero.
  info.normalizedTime = l.duration > 0.0f ? math::clamp01(l.elapsed / l.duration) : 1.0f;
  info.anyState = l.trans && l.trans->anyState;
  info.valid = true;
  return info;
}

bool Animator::hasState(int layer, int stateHash) const {
  return controller_ && layer >= 0 && layer < layerCount() &&
         controller_->layers[layer].findState(stateHash) >= 0;
}

void Animator::play(std::string_view state, int layer, float normalizedTime) {
  play(stringToHash(state), layer, normalizedTime);
}

void Animator::play(int hash, int layer, float normalizedTime) {
  if (!rt_) return;
  // A negative layer searches from the base layer up and takes the first that has the state;
  // otherwise the loop runs for the given layer alone.
  for (int li = layer < 0 ? 0 : layer; li < layerCount() && (layer < 0 || li == layer); ++li) {
    int s = controller_->layers[li].findState(hash);
    if (s < 0) continue;
    // Takes effect at the next update, as a transition would.
    rt_->layers[li].pending = {true, s, normalizedTime, 0.0f, false};
    return;
  }
  engine().service<AnimationAssets>().logOnce(
      "play:" + controller_->name + ":" + std::to_string(hash),
      "Animator on \"" + object().name() + "\": no state #" + std::to_string(hash) +
          " to play in \"" + controller_->name + "\"");
}

void Animator::crossFade(std::string_view state, float duration, int layer, float normalizedTime) {
  // play() stores the request with a fade of 0, and the loop below fills in the duration. Unlike
  // play(), a missing start time becomes 0, so cross-fading to the current state starts it again
  // from the beginning.
  play(state, layer, normalizedTime < 0.0f ? 0.0f : normalizedTime);
  if (!rt_) return;
  for (auto& l : rt_->layers)
    if (l.pending.active && l.pending.fade == 0.0f) l.pending.fade = std::max(duration, 0.0f);
}

void Animator::crossFadeInFixedTime(std::string_view state, float seconds, int layer,
                                    float normalizedTime) {
  crossFade(state, seconds, layer, normalizedTime);
  if (rt_)
    for (auto& l : rt_->layers)
      if (l.pending.active) l.pending.fixed = true;
}

// ---- behaviours ---------------------------------------------------------------

void Animator::addBehaviour(std::unique_ptr<StateMachineBehaviour> behaviour,
                            std::string_view state, int layer) {
  // The animator takes ownership; with an unknown layer or state the behaviour is destroyed on
  // return.
  if (!rt_ || layer < 0 || layer >= layerCount()) return;
  int s = controller_->layers[layer].findState(stringToHash(state));
  if (s < 0) return;
  rt_->layers[layer].behaviours[s].push_back(std::move(behaviour));
}

std::vector<StateMachineBehaviour*> Animator::behaviours() const {
  // The pointers stay owned by the layers and end with the runtime, so callers must not keep them
  // across a controller change.
  std::vector<StateMachineBehaviour*> out;
  if (!rt_) return out;
  for (const auto& l : rt_->layers)
    for (const auto& list : l.behaviours)
      for (const auto& b : list) out.push_back(b.get());
  return out;
}

// ---- update -------------------------------------------------------------------

void Animator::advance(float dt) {
  if (swapPending_) {
    swapPending_ = false;
    apply(std::move(pendingController_));
  }
  if (!controller_ || !rt_) return;
  if (!bound_) bind();
  // The token outlives the animator, so alive can be read after a callback destroyed it. It is
  // tested before rt_, because rt_ is a member and gone by then.
  auto life = lifeToken();
  advancing_ = true;
  rt_->rootMove = Vec3::zero();
  rt_->rootTurn = Quat::identity();
  for (int li = 0; li < layerCount(); ++li) {
    advanceLayer(li, dt);
    if (!life->alive || !rt_) return;
  }
  // All clocks and transitions are settled by now, so the pose and the root motion describe the
  // same moment. IK comes last because it bends bones that the pose has just written, and its
  // world-space goals need the object in its new place.
  evaluatePose();
  rootMotion(dt);
  if (!life->alive) return;
  ikPass();
  if (!life->alive) return;
  advancing_ = false;
  if (swapPending_) {
    swapPending_ = false;
    apply(std::move(pendingController_));
  }
}

namespace {

bool conditionsMet(const StateTransition& t, const AnimatorController& c,
                   const Animator::Runtime& rt) {
  // All conditions must hold, and an empty list passes. Bools and triggers are compared as 0 or 1.
  // Reading a trigger does not use it up; startTransition() does that once the transition is
  // chosen.
  for (const auto& cond : t.conditions) {
    const auto& p = c.parameters[cond.parameter];
    float v = p.type == AnimatorParameterType::Float ? rt.floats[cond.parameter]
              : p.type == AnimatorParameterType::Int ? static_cast<float>(rt.ints[cond.parameter])
                                                     : (rt.bools[cond.parameter] ? 1.0f : 0.0f);
    bool ok = false;
    switch (cond.mode) {
      case ConditionMode::If:
        ok = v != 0.0f;
        break;
      case ConditionMode::IfNot:
        ok = v == 0.0f;
        break;
      case ConditionMode::Greater:
        ok = v > cond.threshold;
        break;
      case ConditionMode::Less:
        ok = v < cond.threshold;
        break;
      case ConditionMode::Equals:
        ok = v == cond.threshold;
        break;
      case ConditionMode::NotEqual:
        ok = v != cond.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Exit time reached: below 1 it recurs every loop from that point of the
// cycle; from 1 up it is one point in the state's life.
bool exitTimeReached(const StateTransition& t, const StatePlay& p) {
  if (!t.hasExitTime) return true;
  float e = t.exitTime;
  // With exitTime 2 this holds from the end of the second cycle onward, not once per loop.
  if (e >= 1.0f) return p.time >= e;
  if (p.time < e) return false;
  // Catches a step that jumps over the point into the next cycle. With e = 0.75, prev = 1.7 and
  // time = 2.1, fract(time) is only 0.1, but crossing is floor(1.35) + 0.75 = 1.75, which is past
  // prev, so the exit counts.
  float crossing = std::floor(p.time - e) + e;  // last time the point was passed
  return fract(p.time) >= e || crossing > p.prev || (p.fresh && crossing >= p.prev);
}

}  // namespace

// Updates one layer in a fixed order: request, clocks, root motion, events, transitions, end of a
// blend, update callbacks. Events come before transitions, so a state still fires those reached in
// its last step. rt, l and ld refer into the runtime and the controller and are valid only while
// both exist.
void Animator::advanceLayer(int li, float dt) {
  auto& rt = *rt_;
  auto& l = rt.layers[li];
  const AnimatorLayer& ld = controller_->layers[li];
  auto life = lifeToken();

  auto info = [&](const StatePlay& p) {
    AnimatorStateInfo i;
    const AnimatorState& s = ld.states[p.state];
    i.name = s.name;
    i.tag = s.tag;
    i.nameHash = s.nameHash;
    i.tagHash = s.tagHash;
    i.normalizedTime = p.time;
    i.length = controller_->stateLength(s, rt.floats.data());
    i.speed = s.speed;
    i.speedMultiplier = s.speedParameter >= 0 ? rt.floats[s.speedParameter] : 1.0f;
    i.loop = controller_->stateLoops(s);
    i.valid = true;
    return i;
  };
  // Calls the state's behaviours: 0 is enter, 1 update, 2 exit. entered is set before the early
  // returns, so a state without behaviours is not announced again in the next update.
  auto notify = [&](StatePlay& p, int what) {
    if (what == 0) p.entered = true;
    if (p.state < 0 || l.behaviours.empty()) return;
    auto& list = l.behaviours[p.state];
    if (list.empty()) return;
    AnimatorStateInfo i = info(p);
    // The size is read again in each round because a behaviour may add another one to this state.
    for (size_t k = 0; k < list.size() && life->alive && rt_; ++k) {
      StateMachineBehaviour* b = list[k].get();
      if (what == 0)
        b->onStateEnter(*this, i, li);
      else if (what == 1)
        b->onStateUpdate(*this, i, li);
      else
        b->onStateExit(*this, i, li);
    }
  };
  auto sourceLength = [&](const StatePlay& p) {
    return controller_->stateLength(ld.states[p.state], rt.floats.data());
  };
  auto startTransition = [&](const StateTransition& t, bool fromNext) {
    // Uses up the triggers that this transition tested; other triggers stay set for later.
    for (const auto& c : t.conditions)
      if (controller_->parameters[c.parameter].type == AnimatorParameterType::Trigger)
        rt.bools[c.parameter] = 0;
    if (l.inTransition) {
      // Interrupted: with the destination as source it becomes the current state.
      if (fromNext) {
        // Interrupting A to B with B to C: A exits, B becomes current and C is the new
        // destination.
        notify(l.cur, 2);
        l.cur = l.next;
      } else {
        // Interrupting A to B with A to C: B exits and A stays the source.
        notify(l.next, 2);
      }
    }
    const StatePlay& src = l.cur;
    l.next = StatePlay{t.destination, t.offset, t.offset, true, false};
    l.inTransition = true;
    l.trans = &t;
    l.elapsed = 0.0f;
    // A relative duration is a fraction of the source state's length: 0.25 of a 2 second state
    // blends for 0.5 seconds. src is read after the handover above, so it is the new source.
    l.duration = t.fixedDuration ? t.duration : t.duration * sourceLength(src);
    notify(l.next, 0);
  };

  // Play and cross-fade requests.
  if (l.pending.active) {
    // Copied and cleared before callbacks run, so a play() from one of them is kept for the next
    // update and not lost.
    Pending p = l.pending;
    l.pending.active = false;
    // Without a current state there is nothing to fade from, and the request becomes a plain
    // switch.
    if (p.fade > 0.0f && l.cur.state >= 0) {
      if (l.inTransition) {
        notify(l.next, 2);
      }
      float start = p.time < 0.0f ? 0.0f : p.time;
      l.next = StatePlay{p.state, start, start, true, false};
      l.inTransition = true;
      // No transition stands behind this blend, so below just an any-state transition can
      // interrupt it.
      l.trans = nullptr;
      l.elapsed = 0.0f;
      l.duration = p.fixed ? p.fade : p.fade * sourceLength(l.cur);
      notify(l.next, 0);
    } else {
      // Playing the state that is already current does nothing unless a start time is given; then
      // the clock jumps without exit or enter calls.
      bool same = l.cur.state == p.state && !l.inTransition;
      if (!same || p.time >= 0.0f) {
        if (!same) {
          if (l.inTransition) notify(l.next, 2);
          notify(l.cur, 2);
          l.cur = StatePlay{p.state, 0.0f, 0.0f, true, false};
        }
        // prev moves along with time, so the jump itself does not count as time played and fires
        // no events in between.
        if (p.time >= 0.0f) l.cur.time = l.cur.prev = p.time;
        l.cur.fresh = true;
        l.inTransition = false;
        if (!same) notify(l.cur, 0);
      }
    }
    if (!life->alive || !rt_) return;
  }
  if (l.cur.state < 0) return;
  if (!l.cur.entered) {
    notify(l.cur, 0);  // the default state's first update
    if (!life->alive || !rt_) return;
  }

  // Advance the states' clocks.
  auto step = [&](StatePlay& p) {
    // Converts seconds into a share of the state's length: dt = 0.1 in a 2 second state adds 0.05.
    // A negative product runs the clock backwards, and a length of zero is treated as one second.
    const AnimatorState& s = ld.states[p.state];
    float mult = s.speedParameter >= 0 ? rt.floats[s.speedParameter] : 1.0f;
    float len = controller_->stateLength(s, rt.floats.data());
    p.prev = p.time;
    p.time += dt * Speed * s.speed * mult / (len > 0.0f ? len : 1.0f);
  };
  step(l.cur);
  if (l.inTransition) {
    step(l.next);
    // Absolute, so a blend still finishes when the animator plays in reverse; the states' own
    // speeds have no effect on it.
    l.elapsed += dt * std::abs(Speed);
  }

  // Root motion of the base layer, weighted across the blend.
  if (li == 0) {
    float tw =
        l.inTransition ? (l.duration > 0.0f ? math::clamp01(l.elapsed / l.duration) : 1.0f) : 0.0f;
    auto gather = [&](const StatePlay& p, float weight) {
      if (weight <= 0.0f) return;
      const AnimatorState& s = ld.states[p.state];
      // blendWeights() fills one weight per motion, so a state's motions must fit into these 32
      // places.
      float w[32];
      size_t n = s.motion == MotionKind::Clip ? 1 : s.motions.size();
      if (s.motion == MotionKind::None) return;
      controller_->blendWeights(s, rt.floats.data(), w);
      for (size_t m = 0; m < n; ++m) {
        if (w[m] <= 0.0f) continue;
        const AnimationClip& clip =
            *controller_->clips[s.motion == MotionKind::Clip ? s.clip : s.motions[m].clip];
        if (!clip.hasRootMotion()) continue;
        Vec3 move;
        Quat turn;
        // Normalized times become seconds of this clip, still unwrapped: with length 2, a step
        // from 0.9 to 1.1 runs from 1.8 to 2.2, across the loop point.
        float a = p.prev * clip.length, b = p.time * clip.length;
        // rootDelta() needs ascending times, so a backward step is measured forwards and reversed
        // after the call.
        if (b < a) std::swap(a, b);
        clip.rootDelta(a, b, move, turn);
        if (p.time < p.prev) {
          move = move * -1.0f;
          turn = turn.inverse();
        }
        float k = weight * w[m];
        rt.rootMove = rt.rootMove + move * k;
        rt.rootTurn = Quat::lerp(Quat::identity(), turn, k) * rt.rootTurn;
      }
    };
    gather(l.cur, 1.0f - tw);
    if (l.inTransition) gather(l.next, tw);
  }

  // Clip events between the last update and this one.
  auto fire = [&](const StatePlay& p) {
    const AnimatorState& s = ld.states[p.state];
    if (s.motion == MotionKind::None) return;
    int clipIndex = s.clip;
    if (s.motion != MotionKind::Clip) {
      // A blend fires the events of its strongest motion only, so footsteps do not double.
      float w[32];
      controller_->blendWeights(s, rt.floats.data(), w);
      size_t best = 0;
      for (size_t m = 1; m < s.motions.size(); ++m)
        if (w[m] > w[best]) best = m;
      clipIndex = s.motions[best].clip;
    }
    const AnimationClip& clip = *controller_->clips[clipIndex];
    if (clip.events.empty()) return;
    // Ordered by size, so reverse play finds the same events. Unless the state is fresh, b counts
    // as reached and a does not, which keeps an event on the border of two updates from firing
    // twice.
    float a = std::min(p.prev, p.time), b = std::max(p.prev, p.time);
    bool inclusive = p.fresh;
    // n counts cycles from the one that holds a. With a = 0.9, b = 1.2 and an event at 0.1, n = 0
    // gives 0.1, which is too early, and n = 1 gives 1.1, which fires. A clip that does not loop
    // has cycle 0 alone.
    for (int n = clip.loop ? std::max(0, static_cast<int>(std::floor(a))) : 0, loops = 0;
         loops < kMaxEventLoops && (clip.loop || n == 0); ++n, ++loops) {
      if (n > b) break;
      for (const auto& e : clip.events) {
        float at = n + e.time;
        // Relies on the events being sorted by time.
        if (at > b) break;
        if (at < a || (at == a && !inclusive)) continue;
        if (!object().sendMessage(e.function, e.arg))
          engine().service<AnimationAssets>().logOnce(
              "event:" + clip.name + ":" + e.function,
              "Animation event \"" + e.function + "\" of clip \"" + clip.name +
                  "\" has no receiver on \"" + object().name() + "\"");
        if (!life->alive || !rt_) return;
      }
    }
  };
  fire(l.cur);
  if (!life->alive || !rt_) return;
  if (l.inTransition) {
    fire(l.next);
    if (!life->alive || !rt_) return;
  }

  // Transitions: any state first, then the playing state's own (or, during a
  // blend, the ones its interruption source allows).
  const StateTransition* found = nullptr;
  bool fromNext = false;
  for (const auto& t : ld.anyState) {
    // During a blend the destination counts as the busy state, so an any-state transition does not
    // start over toward the place it is already heading for.
    int busy = l.inTransition ? l.next.state : l.cur.state;
    if (t.destination == busy && !t.canTransitionToSelf) continue;
    if (l.inTransition && l.trans == &t) continue;
    // List order is priority: the first transition that passes is taken.
    if (exitTimeReached(t, l.cur) && conditionsMet(t, *controller_, rt)) {
      found = &t;
      break;
    }
  }
  if (!found) {
    // Stays null when the running blend allows no interruption or came from a request; then no
    // state transition is tried.
    const StatePlay* src = nullptr;
    if (!l.inTransition)
      src = &l.cur;
    else if (l.trans && l.trans->interruption == InterruptionSource::Source)
      src = &l.cur;
    else if (l.trans && l.trans->interruption == InterruptionSource::Destination) {
      src = &l.next;
      fromNext = true;
    }
    if (src)
      for (const auto& t : ld.states[src->state].transitions) {
        // The running transition must not interrupt itself, nor may another one to the same
        // destination restart the blend.
        if (l.inTransition && (&t == l.trans || t.destination == l.next.state)) continue;
        if (exitTimeReached(t, *src) && conditionsMet(t, *controller_, rt)) {
          found = &t;
          break;
        }
      }
  }
  if (found) {
    startTransition(*found, fromNext);
    if (!life->alive || !rt_) return;
  }

  // A finished blend hands over to its destination.
  if (l.inTransition && l.elapsed >= l.duration) {
    // A transition of zero duration started just above ends here in the same update, since 0 >= 0.
    notify(l.cur, 2);
    if (!life->alive || !rt_) return;
    l.cur = l.next;
    l.inTransition = false;
    l.trans = nullptr;
  }

  notify(l.cur, 1);
  if (!life->alive || !rt_) return;
  if (l.inTransition) notify(l.next, 1);
  l.cur.fresh = false;
  l.next.fresh = false;
}

// Builds the pose in rt.out, from the rest pose upward through the layers, and writes it to the
// transforms at the end. Starting from rest each time keeps the result independent of the last
// frame; without it additive layers would pile up.
void Animator::evaluatePose() {
  auto& rt = *rt_;
  size_t n = rt.bones.size();
  if (n == 0) return;
  for (size_t i = 0; i < n; ++i) rt.out[i] = rt.defaults[i];
  for (int li = 0; li < layerCount(); ++li) {
    auto& l = rt.layers[li];
    const AnimatorLayer& ld = controller_->layers[li];
    float lw = li == 0 ? 1.0f : l.weight;
    if (lw <= 0.0f || l.cur.state < 0) continue;
    for (auto& c : rt.acc) c = Channel{};
    float tw =
        l.inTransition ? (l.duration > 0.0f ? math::clamp01(l.elapsed / l.duration) : 1.0f) : 0.0f;
    auto sampleState = [&](const StatePlay& p, float weight) {
      if (weight <= 0.0f) return;
      const AnimatorState& s = ld.states[p.state];
      if (s.motion == MotionKind::None) return;
      float w[32];
      size_t count = s.motion == MotionKind::Clip ? 1 : s.motions.size();
      controller_->blendWeights(s, rt.floats.data(), w);
      for (size_t m = 0; m < count; ++m) {
        float k = weight * w[m];
        if (k <= 0.001f) continue;
        int ci = s.motion == MotionKind::Clip ? s.clip : s.motions[m].clip;
        const AnimationClip& clip = *controller_->clips[ci];
        // A looping clip wraps, another holds its last pose: at time 1.25 and length 2 the first
        // samples 0.5 seconds, the second 2.
        float secs = clip.loop ? fract(p.time) * clip.length : math::clamp01(p.time) * clip.length;
        const auto& map = controller_->clipBones[ci];
        for (size_t t = 0; t < clip.tracks.size(); ++t) {
          int b = t < map.size() ? map[t] : -1;
          // A track for a bone this rig lacks (or a map from before a rebind) is skipped.
          if (b < 0 || static_cast<size_t>(b) >= n || static_cast<size_t>(b) >= l.mask.size() ||
              !rt.bones[b] || !l.mask[b])
            continue;
          const BoneTrack& tr = clip.tracks[t];
          // Starts from the rest pose because sample() skips channels the track does not key.
          BoneSample smp = rt.defaults[b];
          clip.sample(tr, secs, smp);
          Channel& c = rt.acc[b];
          if (!tr.rotations.empty()) {
            Quat q = smp.rotation;
            // q and -q are the same rotation, but adding opposite signs would cancel them out, so
            // q is flipped to the side of the sum. The first sample meets a zero sum and stays as
            // it is.
            if (Quat::dot(c.rot, q) < 0.0f) q = Quat{-q.x, -q.y, -q.z, -q.w};
            c.rot =
                Quat{c.rot.x + q.x * k, c.rot.y + q.y * k, c.rot.z + q.z * k, c.rot.w + q.w * k};
            c.wr += k;
          }
          if (!tr.positions.empty()) {
            c.pos = c.pos + smp.position * k;
            c.wp += k;
          }
          if (!tr.scales.empty()) {
            c.scale = c.scale + smp.scale * k;
            c.ws += k;
          }
        }
      }
    };
    sampleState(l.cur, 1.0f - tw);
    if (l.inTransition) sampleState(l.next, tw);
    bool additive = ld.blending == LayerBlending::Additive;
    for (size_t b = 0; b < n; ++b) {
      const Channel& c = rt.acc[b];
      BoneSample& o = rt.out[b];
      // A bone only some of the blended motions key keeps the pose below for the rest.
      if (c.wr > 0.0f) {
        // The normalized sum is the average rotation. If motions weighted 0.7 and 0.3 play and
        // only the first keys this bone, wr is 0.7 and the bone goes 70 percent of the way from
        // the pose below. An additive layer applies the keyed rotation itself as an extra turn.
        Quat q = c.rot.normalized();
        float k = std::min(c.wr, 1.0f) * lw;
        o.rotation = additive ? o.rotation * Quat::lerp(Quat::identity(), q, k)
                              : Quat::lerp(o.rotation, q, k);
      }
      if (c.wp > 0.0f) {
        // Divided by the weight gathered, or a partly keyed bone would be pulled toward the
        // origin.
        Vec3 p = c.pos * (1.0f / c.wp);
        float k = std::min(c.wp, 1.0f) * lw;
        o.position = additive ? o.position + p * k : o.position + (p - o.position) * k;
      }
      if (c.ws > 0.0f) {
        Vec3 s = c.scale * (1.0f / c.ws);
        float k = std::min(c.ws, 1.0f) * lw;
        o.scale = o.scale + (s - o.scale) * k;
      }
    }
  }
  for (size_t b = 0; b < n; ++b) {
    Transform* t = rt.bones[b];
    if (!t) continue;
    // Channels no clip keys are left to other code. A channel keyed by any clip of the controller
    // is written even while another state plays, which brings it back to rest.
    uint8_t ch = rt.channels[b];
    if (ch & 1) t->setLocalRotation(rt.out[b].rotation);
    if (ch & 2) t->setLocalPosition(rt.out[b].position);
    if (ch & 4) t->setLocalScale(rt.out[b].scale);
  }
}

void Animator::rootMotion(float dt) {
  auto& rt = *rt_;
  Quat world = transform().rotation();
  // The gathered move is in the object's local frame; its rotation turns it into world space.
  deltaPosition_ = world * rt.rootMove;
  deltaRotation_ = rt.rootTurn.normalized();
  if (dt > 0.0f) {
    velocity_ = deltaPosition_ * (1.0f / dt);
    // Small-angle angular velocity from the turn's vector part.
    Quat q = deltaRotation_.w < 0.0f
                 ? Quat{-deltaRotation_.x, -deltaRotation_.y, -deltaRotation_.z, -deltaRotation_.w}
                 : deltaRotation_;
    // For a turn by angle, w is cos(angle / 2) and s is sin(angle / 2). A 90 degree turn has both
    // near 0.707, so acos gives 45 degrees and the doubled angle is 90. Near zero the axis cannot
    // be recovered and is set to zero. The velocity is in radians per second.
    float s = std::sqrt(std::max(0.0f, 1.0f - q.w * q.w));
    float angle = 2.0f * std::acos(math::clamp(q.w, -1.0f, 1.0f));
    Vec3 axis = s > 1e-6f ? Vec3{q.x / s, q.y / s, q.z / s} : Vec3::zero();
    angularVelocity_ = world * axis * (angle / dt);
  } else {
    velocity_ = angularVelocity_ = Vec3::zero();
  }
  // Components that answer onAnimatorMove take the motion over.
  bool handled = false;
  auto life = lifeToken();
  object().forEachAnswering(calls::AnimatorMove, [&](Component* c) {
    // The animator itself does not count as a handler, or its own answer would switch the built-in
    // motion off.
    if (c == this) return true;
    handled = true;
    c->onAnimatorMove();
    return life->alive;
  });
  if (!life->alive) return;
  if (!handled && ApplyRootMotion) applyBuiltinRootMotion();
}

void Animator::applyBuiltinRootMotion() {
  transform().setPositionAndRotation(transform().position() + deltaPosition_,
                                     (deltaRotation_ * transform().rotation()).normalized());
}

// ---- inverse kinematics -----------------------------------------------------------

void Animator::setIKPosition(AvatarIKGoal g, const Vec3& p) {
  if (rt_) rt_->goals[static_cast<int>(g)].position = p;
}
// A goal's position outlasts the pass, but ikPass() clears its weight after solving, so the weight
// has to be set again in each callback.
void Animator::setIKPositionWeight(AvatarIKGoal g, float w) {
  if (rt_) rt_->goals[static_cast<int>(g)].positionWeight = math::clamp01(w);
}
void Animator::setIKRotation(AvatarIKGoal g, const Quat& q) {
  if (rt_) rt_->goals[static_cast<int>(g)].rotation = q;
}
void Animator::setIKRotationWeight(AvatarIKGoal g, float w) {
  if (rt_) rt_->goals[static_cast<int>(g)].rotationWeight = math::clamp01(w);
}
void Animator::setIKHintPosition(AvatarIKHint h, const Vec3& p) {
  if (rt_) rt_->hints[static_cast<int>(h)] = p;
}
void Animator::setIKHintPositionWeight(AvatarIKHint h, float w) {
  if (rt_) rt_->hintWeights[static_cast<int>(h)] = math::clamp01(w);
}
void Animator::setLookAtPosition(const Vec3& p) {
  if (rt_) rt_->lookAt = p;
}
void Animator::setLookAtWeight(float weight, float body, float head, float eyes, float clamp) {
  if (!rt_) return;
  rt_->lookWeight = math::clamp01(weight);
  rt_->lookBody = math::clamp01(body);
  rt_->lookHead = math::clamp01(head);
  rt_->lookEyes = math::clamp01(eyes);
  rt_->lookClamp = math::clamp01(clamp);
}

namespace {
// Where a goal's end bone is now (before the solver moves it).
const HumanBone kGoalBones[4][3] = {
    {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot},
    {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot},
    {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand},
    {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand}};
}  // namespace

Vec3 Animator::getIKPosition(AvatarIKGoal g) const {
  if (!rt_) return Vec3::zero();
  // The third bone of a row is the end of the limb. Its present pose is returned if the rig has
  // it, otherwise the last goal set.
  if (Transform* t = rt_->human[static_cast<int>(kGoalBones[static_cast<int>(g)][2])])
    return t->position();
  return rt_->goals[static_cast<int>(g)].position;
}

Quat Animator::getIKRotation(AvatarIKGoal g) const {
  if (!rt_) return Quat::identity();
  if (Transform* t = rt_->human[static_cast<int>(kGoalBones[static_cast<int>(g)][2])])
    return t->rotation();
  return rt_->goals[static_cast<int>(g)].rotation;
}

Transform* Animator::getBoneTransform(HumanBone bone) const {
  if (bone == HumanBone::Count) return nullptr;
  return rt_ ? rt_->human[static_cast<int>(bone)] : nullptr;
}

bool Animator::isHuman() const {
  return rt_ && rt_->human[static_cast<int>(HumanBone::Hips)] &&
         rt_->human[static_cast<int>(HumanBone::Head)];
}

void Animator::ikPass() {
  auto& rt = *rt_;
  auto life = lifeToken();
  bool any = false;
  // The callbacks set goals and weights first; the bones are solved afterwards, once for all
  // layers, so a later layer's settings replace an earlier one's.
  for (int li = 0; li < layerCount(); ++li) {
    if (!controller_->layers[li].ikPass) continue;
    object().forEachAnswering(calls::AnimatorIK, [&](Component* c) {
      any = true;
      c->onAnimatorIK(li);
      return life->alive && rt_;
    });
    if (!life->alive || !rt_) return;
  }
  if (!any) return;
  if (rt.lookWeight > 0.0f) {
    Transform* head = rt.human[static_cast<int>(HumanBone::Head)];
    Transform* chest = rt.human[static_cast<int>(HumanBone::Chest)];
    // Look-at comes before the limbs because turning the chest may carry the arms along and pull
    // solved hands off their goals. The chest takes half its share: weight 1 and body 0.4 give
    // 0.2.
    if (chest && rt.lookBody > 0.0f)
      ik::lookAt(*chest, rt.lookAt, rt.lookWeight * rt.lookBody * 0.5f, rt.lookClamp);
    if (head) ik::lookAt(*head, rt.lookAt, rt.lookWeight * rt.lookHead, rt.lookClamp);
  }
  for (int g = 0; g < 4; ++g) {
    Goal& goal = rt.goals[g];
    if (goal.positionWeight <= 0.0f && goal.rotationWeight <= 0.0f) continue;
    Transform* a = rt.human[static_cast<int>(kGoalBones[g][0])];
    Transform* b = rt.human[static_cast<int>(kGoalBones[g][1])];
    Transform* c = rt.human[static_cast<int>(kGoalBones[g][2])];
    // A limb needs all three bones; with one missing, the goal is skipped.
    if (!a || !b || !c) continue;
    // Hint g belongs to goal g, so AvatarIKHint and AvatarIKGoal must list the limbs in the same
    // order.
    const Vec3* hint = rt.hintWeights[g] > 0.0f ? &rt.hints[g] : nullptr;
    if (goal.positionWeight > 0.0f)
      ik::solveTwoBone(*a, *b, *c, goal.position, hint, goal.positionWeight);
    // Comes after the position step, because bending the limb also turns its end bone.
    if (goal.rotationWeight > 0.0f)
      c->setRotation(Quat::slerp(c->rotation(), goal.rotation, goal.rotationWeight));
  }
  // Goals are set anew in each pass.
  for (auto& g : rt.goals) g.positionWeight = g.rotationWeight = 0.0f;
  for (float& w : rt.hintWeights) w = 0.0f;
  rt.lookWeight = 0.0f;
}

}  // namespace vg
