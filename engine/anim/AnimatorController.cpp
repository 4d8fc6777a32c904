/*
 * Turns a JSON description into a checked controller and answers questions about it: index
 * lookups, blend weights, state lengths and looping. Loading runs in a fixed order, because names
 * become indices as they are met: parameters come first, then the states of each layer, then the
 * transitions between them. Clips are pulled in when a state names them. Once the layers are read,
 * finish() builds the bone tables from the collected clips. The blend functions take the current
 * float values from the caller and store nothing.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "engine/anim/AnimationAssets.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Reflect.h"

namespace vg {

namespace {

// Carries the context for error messages. build() rewrites where as it moves on, so a failure
// reads like: animator controller "Hero", layer "Base", state "Run": state declared twice. The
// controller name is held by reference and must outlive the reader.
struct Reader {
  const std::string& controller;
  std::string where;
  [[noreturn]] void fail(const std::string& what) const {
    throw DataError("animator controller \"" + controller + "\"" +
                    (where.empty() ? "" : ", " + where) + ": " + what);
  }
};

// Matching is exact, including case. No return follows the last line because fail() never returns.
AnimatorParameterType parseType(const std::string& s, const Reader& r) {
  if (s == "Float") return AnimatorParameterType::Float;
  if (s == "Int") return AnimatorParameterType::Int;
  if (s == "Bool") return AnimatorParameterType::Bool;
  if (s == "Trigger") return AnimatorParameterType::Trigger;
  r.fail("unknown parameter type \"" + s + "\" (expected Float, Int, Bool or Trigger)");
}

ConditionMode parseMode(const std::string& s, const Reader& r) {
  static const std::pair<const char*, ConditionMode> modes[] = {
      {"If", ConditionMode::If},           {"IfNot", ConditionMode::IfNot},
      {"Greater", ConditionMode::Greater}, {"Less", ConditionMode::Less},
      {"Equals", ConditionMode::Equals},   {"NotEqual", ConditionMode::NotEqual}};
  for (const auto& [n, m] : modes)
    if (s == n) return m;
  r.fail("unknown condition mode \"" + s + "\"");
}

// Members outside keys are refused: a misspelt one would otherwise be ignored silently.
void knownMembers(const Json& j, std::initializer_list<std::string_view> keys, const Reader& r,
                  const std::string& what) {
  // The object check has to come first, since it.key() is only valid when iterating an object.
  const std::string prefix = what.empty() ? std::string() : what + ": ";
  if (!j.is_object()) r.fail(prefix + "expected an object, found " + json::typeName(j));
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
      r.fail(prefix + "unknown member '" + it.key() + "'");
}

// Declared ahead because fromJson() calls it before its definition further down.
void build(const Json& j, const std::shared_ptr<AnimatorController>& c, AnimationAssets& assets,
           Reader& r);

}  // namespace

// Returns the index of the first state with this hash, or -1. Indices are what transitions and
// defaultState store, so reordering states after loading would break them.
int AnimatorLayer::findState(int hash) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].nameHash == hash) return static_cast<int>(i);
  return -1;
}

int AnimatorController::findParameter(std::string_view n) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return static_cast<int>(i);
  return -1;
}

// Only the sizes are compared to decide whether the packed copy can be used, so a parameter
// swapped in place goes unnoticed.
int AnimatorController::findParameterByHash(int hash) const {
  // The hashes side by side (a parameter is some 60 bytes); parameters added after finish() are
  // looked for among the parameters themselves.
  if (parameterHashes.size() == parameters.size()) {
    // Both lists keep the same order, so a position in the hashes is also the index of the
    // parameter.
    const auto it = std::find(parameterHashes.begin(), parameterHashes.end(), hash);
    return it == parameterHashes.end() ? -1 : static_cast<int>(it - parameterHashes.begin());
  }
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].hash == hash) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::fromJson(const Json& j, std::string name,
                                                                 AnimationAssets& assets) {
  auto c = std::make_shared<AnimatorController>();
  c->name = std::move(name);
  // Bound to c->name, not to the argument, which has just been moved from.
  Reader r{c->name, {}};
  try {
    build(j, c, assets, r);
  } catch (const Json::exception& e) {
    // A member of the wrong type: said where the reader was.
    std::string what = e.what();
    // Drops the library's own prefix: "[json.exception.type_error.302] type must be string"
    // becomes "type must be string". Text without that prefix is kept whole.
    if (size_t cut = what.find("] ");
        what.starts_with("[json.exception") && cut != std::string::npos)
      what = what.substr(cut + 2);
    r.fail("a member has the wrong type: " + what);
  }
  // Has to follow build(), since the bone tables are made from the clips collected there.
  c->finish();
  return c;
}

namespace {

void build(const Json& j, const std::shared_ptr<AnimatorController>& c, AnimationAssets& assets,
           Reader& r) {
  if (!j.is_object()) r.fail("expected an object");
  knownMembers(j, {"parameters", "layers"}, r, "");

  // Parameters are optional, but they must be read before the layers: states, blends and
  // conditions look them up by name as they are parsed.
  if (j.contains("parameters")) {
    if (!j["parameters"].is_array()) r.fail("parameters: expected a list");
    for (const auto& p : j["parameters"]) {
      knownMembers(p, {"name", "type", "default"}, r,
                   "parameter " + std::to_string(c->parameters.size()));
      AnimatorParameter ap;
      ap.name = p.value("name", std::string());
      if (ap.name.empty()) r.fail("parameter without a name");
      // Checked before the push, so the list never holds two parameters of one name and a lookup
      // by name is unambiguous.
      if (c->findParameter(ap.name) >= 0) r.fail("parameter \"" + ap.name + "\" declared twice");
      ap.hash = Animator::stringToHash(ap.name);
      ap.type = parseType(p.value("type", std::string("Float")), r);
      // A number fills all three forms whatever the declared type: 2.7 gives float 2.7, int 2 (cut
      // towards zero) and bool true. A boolean sets only defaultBool, and any other kind of value
      // leaves the defaults at zero and false.
      if (p.contains("default")) {
        const Json& d = p["default"];
        if (d.is_boolean())
          ap.defaultBool = d.get<bool>();
        else if (d.is_number()) {
          ap.defaultFloat = d.get<float>();
          ap.defaultInt = static_cast<int>(d.get<double>());
          ap.defaultBool = ap.defaultFloat != 0.0f;
        }
      }
      c->parameters.push_back(std::move(ap));
    }
  }

  // Gives the index of a clip in the controller, asking the assets only for one not yet listed.
  // States that share a clip therefore share one entry, and the bone map made for it.
  auto clipIndex = [&](const std::string& clipName) {
    for (size_t i = 0; i < c->clips.size(); ++i)
      if (c->clips[i]->name == clipName) return static_cast<int>(i);
    auto clip = assets.clip(clipName);
    if (!clip) r.fail("clip \"" + clipName + "\" not found");
    c->clips.push_back(clip);
    return static_cast<int>(c->clips.size() - 1);
  };
  // A value that isn't a string throws a Json exception here, which fromJson() turns into a
  // DataError.
  auto paramIndex = [&](const Json& v) {
    std::string p = v.get<std::string>();
    int i = c->findParameter(p);
    if (i < 0) r.fail("parameter \"" + p + "\" not declared");
    return i;
  };

  if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
    r.fail("expected at least one layer");
  // States first, so transitions may name any state of the layer.
  for (const auto& lj : j["layers"]) {
    AnimatorLayer layer;
    // An unnamed layer is numbered by the layers already stored, so the first one becomes "Layer
    // 0".
    layer.name = lj.value("name", std::string("Layer ") + std::to_string(c->layers.size()));
    r.where = "layer \"" + layer.name + "\"";
    knownMembers(lj,
                 {"name", "weight", "blending", "mask", "ikPass", "states", "default", "anyState"},
                 r, "");
    // c->layers is still empty while the first layer is read, so a weight given there is accepted
    // but has no effect.
    layer.defaultWeight = c->layers.empty() ? 1.0f : lj.value("weight", 1.0f);
    std::string blending = lj.value("blending", std::string("Override"));
    if (blending == "Additive")
      layer.blending = LayerBlending::Additive;
    else if (blending != "Override")
      r.fail("unknown blending \"" + blending + "\"");
    if (lj.contains("mask"))
      for (const auto& m : lj["mask"]) layer.mask.push_back(m.get<std::string>());
    layer.ikPass = lj.value("ikPass", false);
    if (!lj.contains("states") || lj["states"].empty()) r.fail("expected at least one state");
    for (const auto& sj : lj["states"]) {
      AnimatorState s;
      s.name = sj.value("name", std::string());
      if (s.name.empty()) r.fail("state without a name");
      r.where = "layer \"" + layer.name + "\", state \"" + s.name + "\"";
      knownMembers(
          sj,
          {"name", "tag", "speed", "speedParameter", "clip", "blend", "behaviours", "transitions"},
          r, "");
      // The comparison is by hash, as at run time, so two different names with the same hash are
      // refused too.
      if (layer.findState(Animator::stringToHash(s.name)) >= 0) r.fail("state declared twice");
      s.nameHash = Animator::stringToHash(s.name);
      s.tag = sj.value("tag", std::string());
      s.tagHash = Animator::stringToHash(s.tag);
      s.speed = sj.value("speed", 1.0f);
      // An empty string counts as no speed parameter and leaves the index at -1.
      if (sj.contains("speedParameter") && !sj["speedParameter"].get<std::string>().empty()) {
        s.speedParameter = paramIndex(sj["speedParameter"]);
        if (c->parameters[s.speedParameter].type != AnimatorParameterType::Float)
          r.fail("speed parameter must be a Float");
      }
      // A clip wins over a blend if both are given, while a null clip lets the blend be read. A
      // state with neither keeps MotionKind::None.
      if (sj.contains("clip") && !sj["clip"].is_null()) {
        s.motion = MotionKind::Clip;
        s.clip = clipIndex(sj["clip"].get<std::string>());
      } else if (sj.contains("blend")) {
        const Json& b = sj["blend"];
        knownMembers(b, {"type", "parameter", "parameters", "motions"}, r, "blend");
        std::string type = b.value("type", std::string("1D"));
        if (type == "1D") {
          s.motion = MotionKind::Blend1D;
          s.blendX = paramIndex(b["parameter"]);
        } else if (type == "2D") {
          s.motion = MotionKind::Blend2D;
          if (!b.contains("parameters") || b["parameters"].size() != 2)
            r.fail("2D blend: expected two parameters");
          s.blendX = paramIndex(b["parameters"][0]);
          s.blendY = paramIndex(b["parameters"][1]);
        } else {
          r.fail("unknown blend type \"" + type + "\" (expected 1D or 2D)");
        }
        // blendY stays -1 for a 1D blend and is passed over.
        for (int p : {s.blendX, s.blendY})
          if (p >= 0 && c->parameters[p].type != AnimatorParameterType::Float)
            r.fail("blend parameters must be Floats");
        if (!b.contains("motions") || b["motions"].empty()) r.fail("blend without motions");
        for (const auto& mj : b["motions"]) {
          knownMembers(mj, {"clip", "threshold", "position"}, r, "blend motion");
          BlendMotion m;
          m.clip = clipIndex(mj.at("clip").get<std::string>());
          m.threshold = mj.value("threshold", 0.0f);
          if (mj.contains("position"))
            m.position = Vec2{mj["position"][0].get<float>(), mj["position"][1].get<float>()};
          s.motions.push_back(m);
        }
        // stateLength() keeps the weights in a fixed array of 32 floats, so the two limits must
        // change together.
        if (s.motions.size() > 32) r.fail("blend with more than 32 motions");
        // blendWeights() needs ascending thresholds to find the pair around the value. The stable
        // sort keeps motions with equal thresholds in the order they were listed.
        if (s.motion == MotionKind::Blend1D)
          std::stable_sort(
              s.motions.begin(), s.motions.end(),
              [](const BlendMotion& a, const BlendMotion& b) { return a.threshold < b.threshold; });
      }
      if (sj.contains("behaviours"))
        for (const auto& bj : sj["behaviours"]) {
          // Only the presence of a type is checked; the entry is kept as raw Json.
          if (!bj.contains("type")) r.fail("behaviour without a type");
          s.behaviours.push_back(bj);
        }
      layer.states.push_back(std::move(s));
    }
    r.where = "layer \"" + layer.name + "\"";
    // Without this member defaultState stays 0, the first state. It must be settled before the
    // transitions are read, because "Exit" copies its value.
    if (lj.contains("default")) {
      int d = layer.findState(Animator::stringToHash(lj["default"].get<std::string>()));
      if (d < 0) r.fail("default state \"" + lj["default"].get<std::string>() + "\" not found");
      layer.defaultState = d;
    }

    // Reads one transition, with its target resolved to an index in the current layer. It relies
    // on all states of the layer being in place.
    auto readTransition = [&](const Json& tj, bool any) {
      knownMembers(tj,
                   {"to", "conditions", "exitTime", "duration", "fixedDuration", "offset",
                    "interruption", "canTransitionToSelf"},
                   r, "transition");
      StateTransition t;
      t.anyState = any;
      std::string to = tj.value("to", std::string());
      // "Exit" is tested before the names, so a state called Exit can't be targeted by that name.
      if (to == "Exit") {
        t.destination = layer.defaultState;
      } else {
        t.destination = layer.findState(Animator::stringToHash(to));
        if (t.destination < 0) r.fail("transition to a missing state \"" + to + "\"");
      }
      if (tj.contains("conditions"))
        for (const auto& cj : tj["conditions"]) {
          knownMembers(cj, {"parameter", "mode", "value"}, r, "condition");
          TransitionCondition cond;
          cond.parameter = paramIndex(cj.at("parameter"));
          auto type = c->parameters[cond.parameter].type;
          bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
          // A condition without a mode tests a Bool or Trigger with If, and a Float or Int with
          // Greater. With the value left out too, a Float condition means greater than 0.
          cond.mode = parseMode(cj.value("mode", std::string(flag ? "If" : "Greater")), r);
          cond.threshold = cj.value("value", 0.0f);
          t.conditions.push_back(cond);
        }
      if (tj.contains("exitTime") && !tj["exitTime"].is_null()) {
        t.hasExitTime = true;
        t.exitTime = tj["exitTime"].get<float>();
      }
      // Such a transition would have nothing to decide when it starts. An exit time of 0 is enough
      // to pass, as hasExitTime records that it was given.
      if (!t.hasExitTime && t.conditions.empty())
        r.fail("transition to \"" + to + "\" has neither conditions nor exit time");
      // A negative duration is raised to 0.
      t.duration = std::max(0.0f, tj.value("duration", 0.25f));
      t.fixedDuration = tj.value("fixedDuration", true);
      t.offset = tj.value("offset", 0.0f);
      std::string in = tj.value("interruption", std::string("None"));
      if (in == "Source")
        t.interruption = InterruptionSource::Source;
      else if (in == "Destination")
        t.interruption = InterruptionSource::Destination;
      else if (in != "None")
        r.fail("unknown interruption \"" + in + "\"");
      t.canTransitionToSelf = tj.value("canTransitionToSelf", false);
      return t;
    };
    // The first pass stored one state for each entry in the same order, so this counter pairs each
    // entry with its state.
    size_t si = 0;
    for (const auto& sj : lj["states"]) {
      auto& s = layer.states[si++];
      r.where = "layer \"" + layer.name + "\", state \"" + s.name + "\"";
      if (sj.contains("transitions"))
        for (const auto& tj : sj["transitions"]) s.transitions.push_back(readTransition(tj, false));
    }
    r.where = "layer \"" + layer.name + "\", any state";
    if (lj.contains("anyState"))
      for (const auto& tj : lj["anyState"]) layer.anyState.push_back(readTransition(tj, true));
    c->layers.push_back(std::move(layer));
  }
}

}  // namespace

void AnimatorController::finish() {
  parameterHashes.clear();
  for (const AnimatorParameter& p : parameters) parameterHashes.push_back(p.hash);
  // Cleared first, so calling finish() again rebuilds the bone tables instead of appending to
  // them.
  bones.clear();
  clipBones.clear();
  for (const auto& clip : clips) {
    // One entry per track, in track order. If clip A drives hip and spine and clip B spine and
    // arm, bones becomes hip, spine, arm and the maps are {0, 1} and {1, 2}.
    std::vector<int> map;
    for (const auto& t : clip->tracks) {
      auto it = std::find(bones.begin(), bones.end(), t.bone);
      if (it == bones.end()) {
        bones.push_back(t.bone);
        map.push_back(static_cast<int>(bones.size() - 1));
      } else {
        map.push_back(static_cast<int>(it - bones.begin()));
      }
    }
    clipBones.push_back(std::move(map));
  }
  for (auto& p : parameters) p.hash = Animator::stringToHash(p.name);
  for (auto& l : layers)
    for (auto& s : l.states) {
      s.nameHash = Animator::stringToHash(s.name);
      s.tagHash = Animator::stringToHash(s.tag);
    }
}

// floats is indexed by parameter, and w needs room for one weight per motion, or a single one for
// a clip state. A blend without motions leaves w untouched.
void AnimatorController::blendWeights(const AnimatorState& s, const float* floats, float* w) const {
  size_t n = s.motions.size();
  if (s.motion == MotionKind::Clip) {
    w[0] = 1.0f;
    return;
  }
  if (n == 0) return;
  for (size_t i = 0; i < n; ++i) w[i] = 0.0f;
  if (s.motion == MotionKind::Blend1D) {
    float x = floats[s.blendX];
    // Values outside the thresholds are clamped to the end motions, so nothing is extrapolated.
    if (x <= s.motions.front().threshold) {
      w[0] = 1.0f;
      return;
    }
    if (x >= s.motions.back().threshold) {
      w[n - 1] = 1.0f;
      return;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
      float a = s.motions[i].threshold, b = s.motions[i + 1].threshold;
      if (x >= a && x <= b) {
        // With thresholds 0, 1 and 3 and x = 2, the second pair gives f = (2 - 1) / (3 - 1) = 0.5
        // and weights 0, 0.5, 0.5. The test b > a avoids a division by zero between equal
        // thresholds.
        float f = b > a ? (x - a) / (b - a) : 0.0f;
        w[i] = 1.0f - f;
        w[i + 1] = f;
        return;
      }
    }
    return;
  }
  // 2D: gradient-band interpolation over the motion positions (freeform cartesian).
  Vec2 p{floats[s.blendX], floats[s.blendY]};
  float total = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    Vec2 pi = s.motions[i].position;
    float wi = 1.0f;
    // wi can only fall, so the loop stops once it reaches zero.
    for (size_t k = 0; k < n && wi > 0.0f; ++k) {
      if (k == i) continue;
      Vec2 d = s.motions[k].position - pi;
      float len2 = d.x * d.x + d.y * d.y;
      // Motions at the same position give no direction to measure along, so they don't limit each
      // other and end up with equal weights.
      if (len2 <= 0.0f) continue;
      Vec2 q = p - pi;
      // h is 1 at motion i and falls to 0 at motion k, measured along the line between them. With
      // motions at (0,0) and (1,0) and the point at (0.25,0), the first gets 0.75 and the second
      // 0.25.
      float h = 1.0f - (q.x * d.x + q.y * d.y) / len2;
      wi = std::min(wi, h);
    }
    w[i] = std::max(0.0f, wi);
    total += w[i];
  }
  // Scaled to add up to 1: raw weights 0.5, 0.25 and 0.5 become 0.4, 0.2 and 0.4. If no motion has
  // any weight, the first takes it all.
  if (total > 0.0f)
    for (size_t i = 0; i < n; ++i) w[i] /= total;
  else
    w[0] = 1.0f;
}

// Clips of 1 and 2 seconds at equal weights give 1.5. A blend falls back to 1 when it has no
// motions or its weighted length isn't positive, while a single clip's length is returned as it
// is.
float AnimatorController::stateLength(const AnimatorState& s, const float* floats) const {
  if (s.motion == MotionKind::Clip) return clips[s.clip]->length;
  if (s.motions.empty()) return 1.0f;
  float w[32];
  size_t n = std::min<size_t>(s.motions.size(), 32);
  blendWeights(s, floats, w);
  float len = 0.0f;
  for (size_t i = 0; i < n; ++i) len += w[i] * clips[s.motions[i].clip]->length;
  return len > 0.0f ? len : 1.0f;
}

bool AnimatorController::stateLoops(const AnimatorState& s) const {
  if (s.motion == MotionKind::Clip) return clips[s.clip]->loop;
  // The first motion decides for the whole blend; in a loaded 1D blend that is the one with the
  // lowest threshold.
  if (!s.motions.empty()) return clips[s.motions.front().clip]->loop;
  return false;
}

}  // namespace vg
