#pragma once
// Loads a scene without blocking: a loading panel shows while it loads and a
// slider follows the progress.
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace vg {
class AsyncLoad;
class Slider;
}  // namespace vg

class AsyncSceneLoader : public vg::Component {
  VG_TYPE(AsyncSceneLoader)
 public:
  vg::Ref<vg::Slider> m_Slider;         // progress slider
  vg::Ref<vg::SceneObject> m_Panel;     // loading panel, optional

  void update() override;

  void LoadScene(std::string scene);
  // Loads "Game" synchronously at once.
  void LoadGame();

  float progress = 0.0f;
  bool loading = false;

 private:
  vg::Routine LoadRoutine(std::string scene);
  std::shared_ptr<vg::AsyncLoad> op_;
};
