/*
 * Reads clips from Json, writes them back, and answers what a clip holds at a given time.
 * fromJson() checks the length, the key counts and the order of bone times up front, because
 * sample() and rootDelta() index the key arrays without looking again. Both find their place with
 * keySpan(), which yields a key index and a blend factor. Times come in two units: keys and
 * sampling use seconds, events use fractions of the length. sample() takes a time within the clip,
 * while rootDelta() takes unwrapped times so that whole loops count.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/math/Mathf.h"

namespace vg {

namespace {

// Marked noreturn so that readRotation() can end in this call without returning a value.
[[noreturn]] void clipFail(const std::string& clip, const std::string& what) {
  throw DataError("animation clip \"" + clip + "\": " + what);
}

Vec3 readVec3(const Json& j, const std::string& clip, const char* field) {
  if (!j.is_array() || j.size() != 3) clipFail(clip, std::string(field) + ": expected [x, y, z]");
  for (const auto& e : j)
    if (!e.is_number()) clipFail(clip, std::string(field) + ": expected numbers");
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

Quat readRotation(const Json& j, const std::string& clip) {
  // The element count picks the form: three numbers are Euler degrees, four are a quaternion,
  // normalized so that values not of unit length still give a pure rotation.
  if (j.is_array() && j.size() == 3) {
    Vec3 e = readVec3(j, clip, "rotations");
    return Quat::euler(e.x, e.y, e.z);
  }
  if (j.is_array() && j.size() == 4)
    return Quat{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()}
        .normalized();
  clipFail(clip, "rotations: expected Euler degrees [x, y, z] or [x, y, z, w]");
}

Json vec3Json(const Vec3& v) {
  return Json::array({json::fromFloat(v.x), json::fromFloat(v.y), json::fromFloat(v.z)});
}

// Index of the key at or before t and the blend to the next one.
void keySpan(const std::vector<float>& times, float t, size_t& i, float& f) {
  // Covers an empty list, a single key and times up to the first key: index 0 with no blend, so
  // the first pose holds.
  if (times.size() < 2 || t <= times.front()) {
    i = 0;
    f = 0.0f;
    return;
  }
  if (t >= times.back()) {
    i = times.size() - 1;
    f = 0.0f;
    return;
  }
  // upper_bound finds the first key after t, and the one before it starts the span. With times 0,
  // 0.5, 1 and t = 0.6 it finds index 2, so i = 1 and f = 0.1 / 0.5 = 0.2. Of two keys at the same
  // time the later one is taken, which allows a sudden jump.
  auto it = std::upper_bound(times.begin(), times.end(), t);
  i = static_cast<size_t>(it - times.begin()) - 1;
  float span = times[i + 1] - times[i];
  f = span > 0.0f ? (t - times[i]) / span : 0.0f;
}

}  // namespace

bool AnimationClip::hasRootMotion() const {
  return rootVelocity != Vec3::zero() || rootAngularVelocity != Vec3::zero() || !rootTimes.empty();
}

AnimationClip AnimationClip::fromJson(const Json& j, std::string name) {
  AnimationClip c;
  c.name = std::move(name);
  if (!j.is_object()) clipFail(c.name, "expected an object");
  if (j.contains("length")) {
    // Zero is refused because wrapTime() and rootDelta() divide by the length.
    if (!j["length"].is_number() || j["length"].get<float>() <= 0.0f)
      clipFail(c.name, "length: expected a number > 0");
    c.length = j["length"].get<float>();
  }
  if (j.contains("loop")) c.loop = j["loop"].get<bool>();
  if (j.contains("rootMotion")) {
    const Json& r = j["rootMotion"];
    if (r.contains("velocity"))
      c.rootVelocity = readVec3(r["velocity"], c.name, "rootMotion.velocity");
    if (r.contains("angularVelocity"))
      c.rootAngularVelocity = readVec3(r["angularVelocity"], c.name, "rootMotion.angularVelocity");
    if (r.contains("times")) {
      for (const auto& t : r["times"]) c.rootTimes.push_back(t.get<float>());
      if (r.contains("positions"))
        for (const auto& p : r["positions"])
          c.rootPositions.push_back(readVec3(p, c.name, "rootMotion.positions"));
      if (r.contains("yaw"))
        for (const auto& y : r["yaw"]) c.rootYaw.push_back(y.get<float>());
      // Either list may be left out, but a present one must match the times, since rootDelta()
      // uses one key index for all three.
      if ((!c.rootPositions.empty() && c.rootPositions.size() != c.rootTimes.size()) ||
          (!c.rootYaw.empty() && c.rootYaw.size() != c.rootTimes.size()))
        clipFail(c.name, "rootMotion: expected one position and yaw per time");
    }
  }
  if (j.contains("events")) {
    for (const auto& e : j["events"]) {
      AnimationEvent ev;
      ev.time = e.value("time", 0.0f);
      ev.function = e.value("function", std::string());
      if (ev.function.empty()) clipFail(c.name, "events: expected a \"function\" name");
      // When several are given, int wins over float and float over string; with none, the argument
      // keeps its default.
      if (e.contains("int"))
        ev.arg = e["int"].get<int>();
      else if (e.contains("float"))
        ev.arg = e["float"].get<float>();
      else if (e.contains("string"))
        ev.arg = e["string"].get<std::string>();
      c.events.push_back(std::move(ev));
    }
    c.sortEvents();
  }
  if (j.contains("bones")) {
    if (!j["bones"].is_object()) clipFail(c.name, "bones: expected an object keyed by bone name");
    for (const auto& [bone, t] : j["bones"].items()) {
      BoneTrack tr;
      tr.bone = bone;
      if (!t.contains("times") || !t["times"].is_array() || t["times"].empty())
        clipFail(c.name, "bones." + bone + ": expected \"times\"");
      for (const auto& v : t["times"]) tr.times.push_back(v.get<float>());
      // keySpan() searches these times by halving, which needs ascending order; equal neighbours
      // pass.
      if (!std::is_sorted(tr.times.begin(), tr.times.end()))
        clipFail(c.name, "bones." + bone + ": times must ascend");
      if (t.contains("rotations"))
        for (const auto& v : t["rotations"]) tr.rotations.push_back(readRotation(v, c.name));
      if (t.contains("positions"))
        for (const auto& v : t["positions"])
          tr.positions.push_back(readVec3(v, c.name, "positions"));
      if (t.contains("scales"))
        for (const auto& v : t["scales"]) tr.scales.push_back(readVec3(v, c.name, "scales"));
      auto fits = [&](size_t n) { return n == 0 || n == tr.times.size(); };
      if (!fits(tr.rotations.size()) || !fits(tr.positions.size()) || !fits(tr.scales.size()))
        clipFail(c.name, "bones." + bone + ": expected one key per time");
      c.tracks.push_back(std::move(tr));
    }
  }
  return c;
}

Json AnimationClip::toJson() const {
  Json j;
  j["length"] = json::fromFloat(length);
  j["loop"] = loop;
  // Parts at their default are left out; fromJson() then restores the same default.
  if (hasRootMotion()) {
    Json r;
    if (rootVelocity != Vec3::zero()) r["velocity"] = vec3Json(rootVelocity);
    if (rootAngularVelocity != Vec3::zero()) r["angularVelocity"] = vec3Json(rootAngularVelocity);
    if (!rootTimes.empty()) {
      r["times"] = rootTimes;
      if (!rootPositions.empty()) {
        r["positions"] = Json::array();
        for (const auto& p : rootPositions) r["positions"].push_back(vec3Json(p));
      }
      if (!rootYaw.empty()) r["yaw"] = rootYaw;
    }
    j["rootMotion"] = r;
  }
  if (!events.empty()) {
    j["events"] = Json::array();
    for (const auto& e : events) {
      Json ej{{"time", json::fromFloat(e.time)}, {"function", e.function}};
      if (auto* i = std::get_if<int>(&e.arg)) ej["int"] = *i;
      if (auto* f = std::get_if<float>(&e.arg)) ej["float"] = json::fromFloat(*f);
      if (auto* s = std::get_if<std::string>(&e.arg)) ej["string"] = *s;
      j["events"].push_back(ej);
    }
  }
  if (!tracks.empty()) {
    Json b = Json::object();
    for (const auto& t : tracks) {
      Json tj;
      tj["times"] = Json::array();
      for (float v : t.times) tj["times"].push_back(json::fromFloat(v));
      if (!t.rotations.empty()) {
        tj["rotations"] = Json::array();
        // Written in the three-number Euler form, even if the clip was read from quaternions.
        for (const auto& q : t.rotations) tj["rotations"].push_back(vec3Json(q.eulerAngles()));
      }
      if (!t.positions.empty()) {
        tj["positions"] = Json::array();
        for (const auto& p : t.positions) tj["positions"].push_back(vec3Json(p));
      }
      if (!t.scales.empty()) {
        tj["scales"] = Json::array();
        for (const auto& s : t.scales) tj["scales"].push_back(vec3Json(s));
      }
      b[t.bone] = tj;
    }
    j["bones"] = b;
  }
  return j;
}

void AnimationClip::sortEvents() {
  // Stable, so events at the same time keep their file order and fire in it.
  std::stable_sort(
      events.begin(), events.end(),
      [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

float AnimationClip::wrapTime(float seconds) const {
  if (loop) {
    // fmod keeps the sign of its input: with length 1, -0.25 stays -0.25 and becomes 0.75 by
    // adding the length.
    float t = std::fmod(seconds, length);
    return t < 0.0f ? t + length : t;
  }
  return math::clamp(seconds, 0.0f, length);
}

void AnimationClip::sample(const BoneTrack& track, float clipSeconds, BoneSample& out) const {
  size_t i;
  float f;
  keySpan(track.times, clipSeconds, i, f);
  // Without a blend there may be no key i + 1, as at the last key, so k stays on i.
  size_t k = f > 0.0f ? i + 1 : i;
  // A channel without keys leaves its part of out untouched, so the caller fills out with a
  // fallback pose first.
  if (!track.rotations.empty())
    out.rotation =
        f > 0.0f ? Quat::lerp(track.rotations[i], track.rotations[k], f) : track.rotations[i];
  if (!track.positions.empty())
    out.position = f > 0.0f ? track.positions[i] + (track.positions[k] - track.positions[i]) * f
                            : track.positions[i];
  if (!track.scales.empty())
    out.scale =
        f > 0.0f ? track.scales[i] + (track.scales[k] - track.scales[i]) * f : track.scales[i];
}

void AnimationClip::rootDelta(float t0, float t1, Vec3& move, Quat& turn) const {
  // A clip that does not loop stops moving the object at its end: with length 1, a step from 0.9
  // to 1.2 counts as 0.1 seconds.
  if (!loop) {
    t0 = math::clamp(t0, 0.0f, length);
    t1 = math::clamp(t1, 0.0f, length);
  }
  float dt = t1 - t0;
  move = rootVelocity * dt;
  turn = Quat::euler(rootAngularVelocity * dt);
  if (rootTimes.empty()) return;
  // Keyed curve, unwrapped over loops: each full cycle adds the whole-cycle delta.
  auto at = [&](float t, Vec3& p, float& yaw) {
    // Splits t into whole cycles and a time within one. With length 2, t = 5 gives 2 cycles and
    // local 1; the position is then the key value at 1 plus twice the distance from first to last
    // key.
    float cycles = loop ? std::floor(t / length) : 0.0f;
    float local = loop ? t - cycles * length : t;
    size_t i;
    float f;
    keySpan(rootTimes, local, i, f);
    size_t k = f > 0.0f ? i + 1 : i;
    p = Vec3::zero();
    yaw = 0.0f;
    if (!rootPositions.empty()) {
      p = rootPositions[i] + (rootPositions[k] - rootPositions[i]) * f;
      p = p + (rootPositions.back() - rootPositions.front()) * cycles;
    }
    if (!rootYaw.empty())
      yaw =
          rootYaw[i] + (rootYaw[k] - rootYaw[i]) * f + (rootYaw.back() - rootYaw.front()) * cycles;
  };
  Vec3 p0, p1;
  float y0, y1;
  at(t0, p0, y0);
  at(t1, p1, y1);
  // Keyed positions are in the frame of the clip's start; bring the step into the frame at t0.
  Quat frame0 = Quat::angleAxis(y0, Vec3::up());
  // Added to the constant-velocity part above, so a clip may use both. If the object has turned 90
  // degrees by t0, the step is turned back by 90 degrees to suit its present heading.
  move = move + frame0.inverse() * (p1 - p0);
  turn = turn * Quat::angleAxis(y1 - y0, Vec3::up());
}

const BoneTrack* AnimationClip::track(std::string_view bone) const {
  for (const auto& t : tracks)
    if (t.bone == bone) return &t;
  return nullptr;
}

}  // namespace vg
