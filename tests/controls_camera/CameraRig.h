#pragma once
// A small camera rig for the camera tests: a hero, an input hub fed by calls,
// the manager on the camera object and the given modes as its siblings.
#include <functional>

#include "controls_camera/CameraManager.h"
#include "controls_camera/CustomInput.h"
#include "controls_camera/InputManager.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"

namespace camera_tests {

struct CameraRig {
  vg::TestWorld world;
  vg::SceneObject* hero = nullptr;
  vg::SceneObject* rig = nullptr;
  vg::Camera* camera = nullptr;
  Game::Character::CameraManager* manager = nullptr;
  Game::Character::Input::CustomInput* input = nullptr;

  CameraRig() {
    hero = world.create("Hero");
    rig = world.create("GameCamera");
    vg::SceneObject* hub = world.create("CameraInput", rig);
    input = hub->addComponent<Game::Character::Input::CustomInput>();
    auto* im = hub->addComponent<Game::Character::Input::InputManager>();
    im->InputPreset = Game::Character::Input::InputPreset::Custom;
    im->SetInputPreset(Game::Character::Input::InputPreset::Custom);
  }

  // Call after the modes exist: the manager registers its siblings when it wakes.
  Game::Character::CameraManager* start(
      Game::Character::Modes::CameraMode* first,
      const std::function<void(Game::Character::CameraManager&)>& setup = {}) {
    vg::SceneObject* camObject = world.create("Camera", rig);
    camObject->setActive(false);
    camera = camObject->addComponent<vg::Camera>();
    manager = camObject->addComponent<Game::Character::CameraManager>();
    manager->ActivateModeOnStart = first;
    manager->CameraTarget = hero;
    if (setup) setup(*manager);
    camObject->setActive(true);
    return manager;
  }

  template <class T>
  T* addMode(const char* name) {
    return world.add<T>(name, rig);
  }
};

}  // namespace camera_tests
