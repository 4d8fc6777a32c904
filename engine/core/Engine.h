#pragma once
// The running engine: scenes, the frame loop with its fixed-step physics
// loop, the call lists, delayed calls and routines, templates, resources and
// the platform services. One engine is current per process (tests make one
// each).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/CallList.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace vg {

class Component;
class Scene;
class SceneObject;
class SceneManager;
class Templates;
class Resources;
class PrefStore;
class Platform;

// Platform layers (physics, animation, rendering, input, audio) hook into the
// frame here. Lower order runs first within a phase.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual int order() const { return 0; }
  virtual void frameStart() {}              // input polling
  virtual void fixedStep(float dt) {}       // after the fixedUpdate calls: physics
  virtual void afterUpdate(float dt) {}     // after update and routines: animation
  virtual void render() {}                  // after lateUpdate
  virtual void frameEnd() {}
  virtual void objectDestroyed(SceneObject&) {}
};

struct EngineConfig {
  bool headless = true;
  std::string resourceDir;  // packaged resources; empty: the built-in path
  std::string dataDir;      // persistent data folder; empty: memory store, no files
  bool memoryPrefs = false;  // tests: keep preferences in memory
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static bool hasCurrent();

  const EngineConfig& config() const { return config_; }
  SceneManager& scenes() { return *scenes_; }
  Templates& templates() { return *templates_; }
  Resources& resources() { return *resources_; }
  PrefStore& prefs() { return *prefs_; }
  Platform& platform() { return *platform_; }
  Scheduler& scheduler() { return scheduler_; }
  Clock& clock() { return clock_; }

  // Runs one frame of the given real duration.
  void frame(float realDelta);
  bool inFrame() const { return inFrame_; }

  // Blocks the main thread (a synchronous load's pause); with a simulated
  // clock the time is added to the next frame instead of slept.
  void blockMainThread(int milliseconds);
  void setSimulatedClock(bool simulated) { simulatedClock_ = simulated; }
  bool simulatedClock() const { return simulatedClock_; }

  // Destruction is deferred to the end of the frame; immediate also exists.
  void destroy(SceneObject* object, float delay = 0.0f);
  void destroy(Component* component);
  void destroyImmediate(SceneObject* object);
  void destroyImmediate(Component* component);

  // Copies an object tree (a template or a live object) into the active scene.
  SceneObject* instantiate(const SceneObject& original, Transform* parent = nullptr);
  SceneObject* instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                           Transform* parent = nullptr);

  // Objects and components across all loaded scenes.
  SceneObject* find(std::string_view nameOrPath) const;
  SceneObject* findWithTag(std::string_view tag) const;
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
  Object* findByInstanceId(int64_t id) const;

  // A platform service (physics world, renderer, audio device, input, ...):
  // created on first use with the engine, kept until the engine goes, after
  // the scenes. Services that are modules join the frame.
  template <class T>
  T& service();
  template <class T>
  T* findService() const;

  void addModule(EngineModule* module);
  void removeModule(EngineModule* module);

  // Application events, passed to every live component.
  void sendApplicationPause(bool paused);
  void sendApplicationFocus(bool focused);
  void sendApplicationQuit();
  bool quitRequested() const;

  // Called by scenes and objects.
  void componentActivated(Component* c);
  void componentDeactivated(Component* c);
  void queueStart(Component* c);
  void destroyObjectNow(SceneObject* object);
  void forEachLiveScene(const std::function<void(Scene&)>& fn) const;
  // Keeps a removed thing alive until the end of the frame (callers may still be on its stack).
  void bury(std::unique_ptr<Component> c);
  void bury(std::unique_ptr<SceneObject> o);

 private:
  void runStarts();
  void fixedLoop();
  void endOfFrame();

  EngineConfig config_;
  Clock clock_;
  Scheduler scheduler_;
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Templates> templates_;
  CallList lists_[calls::kListCount];
  std::vector<Ref<Component>> pendingStarts_;  // weak: a queued component may be destroyed first
  std::vector<Ref<Component>> spareStarts_;    // an empty list kept for its room
  std::vector<Ref<SceneObject>> pendingDestroy_;
  std::vector<Ref<Component>> pendingComponentDestroy_;
  std::vector<std::pair<double, Ref<SceneObject>>> delayedDestroy_;
  std::vector<EngineModule*> modules_;
  struct ServiceSlot {
    std::type_index id;
    std::shared_ptr<void> ptr;
  };
  std::vector<ServiceSlot> services_;
  std::vector<std::unique_ptr<Component>> deadComponents_;
  std::vector<std::unique_ptr<SceneObject>> deadObjects_;
  bool inFrame_ = false;
  bool simulatedClock_ = true;
  float blockedSeconds_ = 0.0f;
};

template <class T>
T& Engine::service() {
  if (T* found = findService<T>()) return *found;
  auto ptr = std::make_shared<T>(*this);
  T* raw = ptr.get();
  services_.push_back({std::type_index(typeid(T)), ptr});
  if constexpr (std::is_base_of_v<EngineModule, T>) addModule(raw);
  return *raw;
}

template <class T>
T* Engine::findService() const {
  for (const auto& s : services_)
    if (s.id == std::type_index(typeid(T))) return static_cast<T*>(s.ptr.get());
  return nullptr;
}

template <class T>
T* Engine::findObjectOfType(bool includeInactive) const {
  T* found = nullptr;
  forEachLiveScene([&](Scene& s) {
    if (found) return;
    for (SceneObject* root : s.rootObjects()) {
      if ((found = root->getComponentInChildren<T>(includeInactive))) return;
    }
  });
  return found;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  forEachLiveScene([&](Scene& s) {
    for (SceneObject* root : s.rootObjects()) {
      auto part = root->getComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), part.begin(), part.end());
    }
  });
  return out;
}

// Short forms for game code.
inline Engine& engine() { return Engine::current(); }
void destroy(SceneObject* object, float delay = 0.0f);
void destroy(Component* component);

}  // namespace vg

