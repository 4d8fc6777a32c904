#pragma once
// Base of a self-creating, process-wide component: Instance() finds the first
// T in the loaded scenes, else instantiates the template named after T's
// short type name, else makes an empty object with a T. The instance is kept
// across scene loads; a second T destroys its own object. Once the
// registered instance is destroyed (the process is quitting) Instance()
// gives null, so nothing recreates it during shutdown.
//
// T declares VG_TYPE(T) itself; a T that overrides awake or onDestroy calls
// the Singleton<T> versions first.
#include <mutex>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"

template <class T>
class Singleton : public vg::Component {
 public:
  static T* Instance();
  static bool InstanceExists() { return Instance() != nullptr; }

  void awake() override;
  void onDestroy() override;

 private:
  static std::string ShortTypeName();

  static inline vg::Ref<T> _instance;
  static inline std::recursive_mutex _lock;  // recursive: T's awake may ask for Instance()
  static inline bool applicationIsQuitting = false;
};

template <class T>
std::string Singleton<T>::ShortTypeName() {
  const std::string& full = T::staticType().name;
  auto dot = full.rfind('.');
  return dot == std::string::npos ? full : full.substr(dot + 1);
}

template <class T>
T* Singleton<T>::Instance() {
  if (applicationIsQuitting) return nullptr;
  std::lock_guard<std::recursive_mutex> guard(_lock);
  if (_instance) return _instance.get();
  vg::Engine& engine = vg::engine();
  if (T* found = engine.findObjectOfType<T>()) {
    _instance = found;
    return found;
  }
  const std::string name = ShortTypeName();
  vg::SceneObject* object = nullptr;
  T* created = nullptr;
  if (engine.templates().exists(name)) {
    if (vg::SceneObject* prototype = engine.templates().get(name)) {
      object = engine.instantiate(*prototype);
      if (object) created = object->getComponent<T>();
    }
  }
  if (!created) {
    if (object) engine.destroy(object);
    object =
        engine.scenes().activeScene() ? engine.scenes().activeScene()->createObject(name) : nullptr;
    if (!object) return nullptr;
    created = object->addComponent<T>();
  }
  object->setName("(singleton) " + name);
  engine.scenes().dontDestroyOnLoad(object);
  _instance = created;
  return created;
}

template <class T>
void Singleton<T>::awake() {
  std::lock_guard<std::recursive_mutex> guard(_lock);
  if (_instance && _instance.get() != this) {
    vg::Engine& e = vg::engine();
    // Outside a frame the engine would free this object while it is still waking.
    if (e.inFrame())
      e.destroy(&object());
    else
      e.destroy(&object(), 1e-6f);
    return;
  }
  _instance = static_cast<T*>(this);
  vg::engine().scenes().dontDestroyOnLoad(&object());
}

template <class T>
void Singleton<T>::onDestroy() {
  stopAllRoutines();
  // Only the registered instance going away means the process is ending; a
  // duplicate destroying itself must not switch the accessor off.
  if (_instance.get() != this) return;
  applicationIsQuitting = true;
  _instance.reset();
}
