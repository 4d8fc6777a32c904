#pragma once
// A headless camera rig: "GameCamera" holding the camera with its manager,
// modes as siblings, and a hero to follow.
#include <string>

#include "controls_camera/CameraManager.h"
#include "controls_camera/CameraMode.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"

namespace camfx_test {

struct CameraRig {
  vg::TestWorld world;
  vg::SceneObject* root = world.create("GameCamera");
  vg::SceneObject* hero = world.create("Hero");
  vg::Camera* camera = nullptr;
  Game::Character::CameraManager* manager = nullptr;

  CameraRig() {
    vg::SceneObject* cameraObject = world.create("Camera", root);
    camera = cameraObject->addComponent<vg::Camera>();
    manager = cameraObject->addComponent<Game::Character::CameraManager>();
    manager->SetCameraTarget(hero);
  }

  template <class M>
  M* addMode(const std::string& name) {
    M* mode = world.add<M>(name, root);
    manager->RegisterMode(mode);
    return mode;
  }
  void use(Game::Character::Modes::CameraMode* mode) { manager->SetMode(mode, false); }
  vg::Transform& cam() { return camera->transform(); }
};

}  // namespace camfx_test
