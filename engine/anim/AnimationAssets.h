#pragma once
// The engine's clips and controllers, by name: data files under
// resources/Animations/ (controllers) and resources/Animations/Clips/
// (clips), then the procedural clip set. Loaded once, shared by animators.
// Bad files are refused and logged once with their names.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"

namespace vg {

class Engine;
class AnimationClip;
class AnimatorController;

class AnimationAssets {
 public:
  explicit AnimationAssets(Engine& engine);

  // Null (logged once per name) when missing or refused.
  std::shared_ptr<const AnimationClip> clip(std::string_view name);
  std::shared_ptr<const AnimatorController> controller(std::string_view name);

  // Registers or replaces one made in code (tests, tools, procedural sets).
  void addClip(std::shared_ptr<const AnimationClip> clip);
  void addController(std::shared_ptr<const AnimatorController> controller);
  // Parses controller or clip text and registers it; null (logged, naming file when given)
  // when refused, unknown members included.
  std::shared_ptr<const AnimatorController> addController(std::string_view name,
                                                          std::string_view jsonText,
                                                          std::string_view file = {});
  std::shared_ptr<const AnimationClip> addClip(std::string_view name, std::string_view jsonText,
                                               std::string_view file = {});

  // Logs message once per key for the engine's life.
  void logOnce(const std::string& key, const std::string& message,
               LogLevel level = LogLevel::Error);

 private:
  Engine& engine_;
  std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> clips_;
  std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
  std::unordered_set<std::string> missing_;
  std::unordered_set<std::string> logged_;
};

}  // namespace vg
