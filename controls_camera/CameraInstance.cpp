/*
 * Finds the camera root by name or creates it in the active scene, caches it, and creates the
 * children that carry the singletons.
 */
#include "controls_camera/CameraInstance.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace Game::Character::Utils {

vg::Ref<vg::SceneObject> CameraInstance::root_;

vg::SceneObject* CameraInstance::GetCameraRoot() {
  if (root_) return root_.get();
  if (!vg::Engine::hasCurrent()) return nullptr;
  vg::Engine& engine = vg::engine();
  vg::SceneObject* root = engine.find(RootName);
  if (!root) {
    vg::Scene* scene = engine.scenes().activeScene();
    if (!scene) return nullptr;
    root = scene->createObject(RootName);
  }
  root_ = root;
  return root;
}

// Needs an existing root, which it uses without a test; CreateInstance returns early when
// GetCameraRoot gives null.
vg::SceneObject* CameraInstance::CreateChild(const std::string& name) {
  vg::SceneObject* root = GetCameraRoot();
  vg::SceneObject* child = root->scene()->createObject(name);
  child->transform().setParent(&root->transform(), false);
  return child;
}

}  // namespace Game::Character::Utils
