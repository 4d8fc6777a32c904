#pragma once
// The camera root object "GameCamera" and the framework singletons created as
// its children (input hub, touch controls, see-through manager, debug drawing).
#include <string>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace Game::Character::Utils {

class CameraInstance {
 public:
  static constexpr const char* RootName = "GameCamera";

  // Found on first use and cached; created empty when the scene has none.
  static vg::SceneObject* GetCameraRoot();

  // The first T anywhere under the root (inactive objects included, so a
  // hidden singleton is never duplicated); else a new child `name` carrying a new T.
  template <class T>
  static T* CreateInstance(const std::string& name);

 private:
  static vg::SceneObject* CreateChild(const std::string& name);
  static vg::Ref<vg::SceneObject> root_;
};

template <class T>
T* CameraInstance::CreateInstance(const std::string& name) {
  vg::SceneObject* root = GetCameraRoot();
  if (!root) return nullptr;
  if (T* found = root->getComponentInChildren<T>(true)) return found;
  return CreateChild(name)->addComponent<T>();
}

}  // namespace Game::Character::Utils
