/*
 * Loads a scene in the background while a panel and a progress bar are shown. LoadScene resets the
 * state and starts LoadRoutine, which updates progress each frame for update to put on the slider.
 */
#include "core/AsyncSceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Slider.h"

void AsyncSceneLoader::describe(vg::TypeBuilder<AsyncSceneLoader>& b) {
  b.field("m_Slider", &AsyncSceneLoader::m_Slider).field("m_Panel", &AsyncSceneLoader::m_Panel);
  b.method("LoadScene", &AsyncSceneLoader::LoadScene).method("LoadGame", &AsyncSceneLoader::LoadGame);
}
VG_REGISTER(AsyncSceneLoader, "AsyncSceneLoader")

void AsyncSceneLoader::LoadScene(std::string scene) {
  progress = 0.0f;
  loading = true;
  if (m_Panel) m_Panel->setActive(true);
  startRoutine(LoadRoutine(std::move(scene)));
}

// The name is taken by value because the routine still needs it after the wait, when the caller's
// string may be gone.
vg::Routine AsyncSceneLoader::LoadRoutine(std::string scene) {
  co_await vg::wait::seconds(0.5f);
  op_ = vg::engine().scenes().loadSceneAsync(scene);
  for (;;) {
    co_await vg::wait::nextFrame();
    // On completion the panel is hidden and loading cleared; progress keeps the last value read.
    if (op_->isDone()) {
      if (m_Panel) m_Panel->setActive(false);
      loading = false;
      co_return;
    }
    progress = op_->progress();
  }
}

void AsyncSceneLoader::LoadGame() { vg::engine().scenes().loadScene("Game"); }

void AsyncSceneLoader::update() {
  // The bar shows a little before anything has loaded.
  if (m_Slider) m_Slider->setValue(progress + 0.1f);
}
