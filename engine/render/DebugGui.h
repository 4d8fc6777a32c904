#pragma once
// Dear ImGui for the debug windows (configuration editor, cheat panel,
// demo panels). Include this header and call ImGui:: functions from update
// or lateUpdate while DebugGui::active() is true. Windowed, frames start in
// frameStart (after the window polls) and are drawn over the UI; headless
// it runs ImGui with no drawing so panels can be tested.
#include <imgui.h>

#include "engine/core/Engine.h"

namespace vg {

class DebugGui : public EngineModule {
 public:
  explicit DebugGui(Engine& engine);
  ~DebugGui() override;

  int order() const override { return -90; }
  void frameStart() override;
  void frameEnd() override;

  // True between frameStart and the draw: ImGui calls are allowed.
  static bool active();
  bool windowed() const { return windowed_; }
  // Windowed on an OpenGL ES context: drawn by ImGui's OpenGL ES 3 backend
  // (IMGUI_IMPL_OPENGL_ES3) when the build has it (see engine/render/ImGuiGl.h).
  bool glesBackend() const { return windowed_ && gles_; }

 private:
  ImDrawData* finish();
  Engine& engine_;
  ImGuiContext* context_ = nullptr;
  bool windowed_ = false;
  bool gles_ = false;
  bool inFrame_ = false;
  uint64_t listener_ = 0;
};

}  // namespace vg
