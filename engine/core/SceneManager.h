#pragma once
// Scenes loaded by name: synchronously, asynchronously with a progress value,
// and additively; the active scene; objects kept across loads.
//
// A scene file (Scenes/<name>.json): { "objects": [ <object entries> ], "settings": { ... } }.
// The build list (Build.json): { "scenes": ["<first scene>", ...] }.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace vg {

class Engine;
class Scene;
class SceneObject;

enum class LoadMode { Single, Additive };

class AsyncLoad {
 public:
  const std::string& sceneName() const { return scene_; }
  // 0..0.9 while loading, 0.9 while waiting for activation, 1 when done.
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }
  bool allowActivation = true;

 private:
  friend class SceneManager;
  std::string scene_;
  LoadMode mode_ = LoadMode::Single;
  float progress_ = 0.0f;
  bool done_ = false;
  bool failed_ = false;
  int stage_ = 0;
  size_t next_ = 0;
  std::shared_ptr<void> work_;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  void setBuildScenes(std::vector<std::string> names);
  const std::vector<std::string>& buildScenes() const { return build_; }
  std::string firstScene() const { return build_.empty() ? std::string() : build_.front(); }
  // Scene text given in code (tests); takes precedence over files.
  void registerScene(std::string name, std::string jsonText);
  bool hasScene(std::string_view name) const;

  // Inside a frame the load happens at the end of the frame; otherwise at once.
  // False when there is no such scene (or, when immediate, its file is bad).
  bool loadScene(std::string_view name, LoadMode mode = LoadMode::Single);
  std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name, LoadMode mode = LoadMode::Single);
  bool unloadScene(std::string_view name);
  void unloadAll();

  Scene* activeScene() const { return active_; }
  bool setActiveScene(Scene* scene);
  Scene* getSceneByName(std::string_view name) const;
  int sceneCount() const { return static_cast<int>(loaded_.size()); }
  Scene* sceneAt(int index) const;
  // Holds the objects kept across scene loads.
  Scene& persistentScene();
  void dontDestroyOnLoad(SceneObject* object);
  // An empty live scene (tests and tools); becomes active when none is.
  Scene& createScene(std::string name);
  void forEachLoaded(const std::function<void(Scene&)>& fn) const;

  Event<Scene&, LoadMode> sceneLoaded;
  Event<Scene&> sceneUnloaded;
  Event<Scene*, Scene*> activeSceneChanged;

  // Called by the engine's loop.
  void processPending();
  void updateAsync();
  const std::string& lastError() const { return lastError_; }

 private:
  struct Pending {
    std::string name;
    LoadMode mode;
  };
  void activate(std::unique_ptr<Scene> scene, LoadMode mode, void* loader);
  bool performLoad(const std::string& name, LoadMode mode);
  void unload(Scene* scene);
  std::optional<std::string> sourceOf(const std::string& name) const;

  Engine& engine_;
  std::vector<std::string> build_;
  std::vector<std::pair<std::string, std::string>> registered_;
  std::vector<std::unique_ptr<Scene>> loaded_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  std::vector<Pending> pending_;
  std::vector<std::shared_ptr<AsyncLoad>> async_;
  bool busy_ = false;
  std::string lastError_;
};

}  // namespace vg
