#pragma once
// Loads a scene after a delay, through an asynchronous loader when one is set.
#include "core/Constants.h"
#include "engine/core/Component.h"

class AsyncSceneLoader;

class LoadSceneController : public vg::Component {
  VG_TYPE(LoadSceneController)
 public:
  Constants::Scenes SceneToLoad = Constants::Scenes::Menu;
  Constants::MenuState MenuState = Constants::MenuState::None;
  vg::Ref<AsyncSceneLoader> Loader;  // optional
  float Delay = 0.0f;                // seconds of game time

  // Schedules DelayLoad after Delay.
  void Load();
  void DelayLoad();
};
