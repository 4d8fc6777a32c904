/*
 * Load only schedules DelayLoad, which does the work: it uses Loader when one is set and otherwise
 * loads the scene directly.
 */
#include "core/LoadSceneController.h"

#include "core/AsyncSceneLoader.h"
#include "core/MApplication.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"

void LoadSceneController::describe(vg::TypeBuilder<LoadSceneController>& b) {
  b.field("SceneToLoad", &LoadSceneController::SceneToLoad)
      .field("MenuState", &LoadSceneController::MenuState)
      .field("Loader", &LoadSceneController::Loader)
      .field("Delay", &LoadSceneController::Delay);
  // Load passes the name "DelayLoad" to invoke as a string, so the two spellings must stay the
  // same.
  b.method("Load", &LoadSceneController::Load).method("DelayLoad", &LoadSceneController::DelayLoad);
}
VG_REGISTER(LoadSceneController, "LoadSceneController")

void LoadSceneController::Load() { invoke("DelayLoad", Delay); }

void LoadSceneController::DelayLoad() {
  std::string name = Constants::SceneName(SceneToLoad);
  if (Loader) {
    // The asynchronous branch does not hand the menu state on.
    Loader->LoadScene(name);
    return;
  }
  vg::engine().blockMainThread(500);
  // Stored before the load so that the next scene can read it; None leaves the earlier state in
  // place.
  if (MenuState != Constants::MenuState::None) MApplication::SetMenuState(MenuState);
  vg::engine().scenes().loadScene(name);
}
