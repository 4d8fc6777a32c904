/*
 * Keeps the engine's animation clips and animator controllers in two maps by name and loads a data
 * file the first time its name is asked for. The constructor seeds the clip map with the
 * procedural set; clip() then tries a file once and falls back to what the map holds, while
 * controller() looks in its map first. Text from a file or a caller runs through the same
 * parse-and-register methods, which turn an exception into one log entry and a null result.
 * missing_ remembers lookups not to repeat and logged_ the messages already written.
 */
#include "engine/anim/AnimationAssets.h"

#include <algorithm>
#include <initializer_list>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ProceduralClips.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"

namespace vg {

AnimationAssets::AnimationAssets(Engine& engine) : engine_(engine) {
  for (auto& c : ProceduralClips::all()) clips_[c->name] = std::move(c);
}

void AnimationAssets::logOnce(const std::string& key, const std::string& message, LogLevel level) {
  // insert() reports whether the key was new, so a repeated key drops its message even when the
  // text differs.
  if (logged_.insert(key).second) log::write(level, message);
}

namespace {

std::string inFile(std::string_view file) {
  return file.empty() ? std::string() : std::string(file) + ": ";
}

// The clip reader skips what it does not know; a misspelt member is refused here instead.
void checkClipMembers(const Json& j, const std::string& clip) {
  // Takes an object and the member names it may have; at is the path put before the name in the
  // error, such as "bones.head: ".
  auto known = [&](const Json& o, std::initializer_list<std::string_view> keys,
                   const std::string& at) {
    if (!o.is_object()) return;  // the reader says what it expected
    for (auto it = o.begin(); it != o.end(); ++it)
      if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
        throw DataError("clip \"" + clip + "\": " + at + "unknown member '" + it.key() + "'");
  };
  known(j, {"length", "loop", "rootMotion", "events", "bones"}, "");
  if (auto r = j.find("rootMotion"); r != j.end())
    known(*r, {"velocity", "angularVelocity", "times", "positions", "yaw"}, "rootMotion: ");
  if (auto e = j.find("events"); e != j.end() && e->is_array())
    for (const Json& ev : *e) known(ev, {"time", "function", "int", "float", "string"}, "events: ");
  if (auto b = j.find("bones"); b != j.end() && b->is_object())
    for (auto it = b->begin(); it != b->end(); ++it)
      known(*it, {"times", "rotations", "positions", "scales"}, "bones." + it.key() + ": ");
}

}  // namespace

std::shared_ptr<const AnimationClip> AnimationAssets::addClip(std::string_view name,
                                                              std::string_view text,
                                                              std::string_view file) {
  try {
    const Json j = Json::parse(text);
    checkClipMembers(j, std::string(name));
    auto clip = std::make_shared<AnimationClip>(AnimationClip::fromJson(j, std::string(name)));
    // Reached only once parsing has succeeded, so refused text leaves an earlier clip of this name
    // in place.
    clips_[clip->name] = clip;
    return clip;
  } catch (const std::exception& e) {
    // The key is the one clip() uses for a name it cannot find, so a refused file is not reported
    // a second time as missing.
    logOnce("clip:" + std::string(name), "Animation clip refused: " + inFile(file) + e.what());
    return nullptr;
  }
}

std::shared_ptr<const AnimatorController> AnimationAssets::addController(std::string_view name,
                                                                         std::string_view text,
                                                                         std::string_view file) {
  try {
    auto c = AnimatorController::fromJson(Json::parse(text), std::string(name), *this);
    controllers_[c->name] = c;
    return c;
  } catch (const std::exception& e) {
    logOnce("controller:" + std::string(name),
            "Animator controller refused: " + inFile(file) + e.what());
    return nullptr;
  }
}

std::shared_ptr<const AnimationClip> AnimationAssets::clip(std::string_view name) {
  std::string key(name);
  // A data file wins over the procedural set, so a designer's clip replaces a placeholder.
  if (missing_.insert("checked:" + key).second && Resources::isSafeName(key))
    if (auto text = engine_.resources().readText("Animations/Clips/" + key))
      if (auto c = addClip(key, *text, "Animations/Clips/" + key + ".json")) return c;
  // Also reached when the file was absent or refused, so a procedural clip of the same name still
  // serves.
  if (auto it = clips_.find(key); it != clips_.end()) return it->second;
  logOnce("clip:" + key, "Animation clip \"" + key + "\" not found");
  return nullptr;
}

std::shared_ptr<const AnimatorController> AnimationAssets::controller(std::string_view name) {
  std::string key(name);
  if (auto it = controllers_.find(key); it != controllers_.end()) return it->second;
  if (missing_.count("controller:" + key)) return nullptr;
  if (Resources::isSafeName(key))
    if (auto text = engine_.resources().readText("Animations/" + key)) {
      auto c = addController(key, *text, "Animations/" + key + ".json");
      // Remembers the refusal, so the file is not read and parsed again at the next request.
      if (!c) missing_.insert("controller:" + key);
      return c;
    }
  missing_.insert("controller:" + key);
  logOnce("controller:" + key, "Animator controller \"" + key + "\" not found");
  return nullptr;
}

void AnimationAssets::addClip(std::shared_ptr<const AnimationClip> clip) {
  // Marks the name as checked, so a later clip() returns this one instead of loading a file over
  // it.
  missing_.insert("checked:" + clip->name);
  clips_[clip->name] = std::move(clip);
}

void AnimationAssets::addController(std::shared_ptr<const AnimatorController> controller) {
  missing_.erase("controller:" + controller->name);
  controllers_[controller->name] = std::move(controller);
}

}  // namespace vg
