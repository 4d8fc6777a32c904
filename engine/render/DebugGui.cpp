/*
 * Runs one ImGui context alongside the engine, with the SDL and GL backends when a window is open
 * and without them otherwise. frameStart opens a frame, in which GUI calls may be made. The
 * renderer closes it by calling imguiSource, which leads to finish; frameEnd closes it if that did
 * not happen. inFrame_ keeps Render to one call per frame.
 */
#include "engine/render/DebugGui.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>

#include "engine/platform/Platform.h"
#include "engine/render/ImGuiGl.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace vg {

namespace {
// The instance that last started a frame, cleared when that instance is destroyed.
DebugGui* gActive = nullptr;
}

DebugGui::DebugGui(Engine& engine) : engine_(engine) {
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini files next to the game
  Window* w = engine.findService<Window>();
  if (w && w->isOpen()) {
    // The ES 3 build of the GL backend on an ES context (the phone's), the desktop one otherwise.
    gles_ = w->gles();
    windowed_ =
        ImGui_ImplSDL2_InitForOpenGL(w->sdlWindow(), w->glContext()) && imgui_gl::init(gles_);
    listener_ = w->events.add([](const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); });
  }
  if (!windowed_) {
    unsigned char* pixels = nullptr;
    int tw = 0, th = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &tw, &th);  // a built atlas is all NewFrame needs
  }
  engine.service<Renderer>().imguiSource = [this] { return finish(); };
}

DebugGui::~DebugGui() {
  // The callback captures this, so it must go before the object does. The backends then shut down
  // while their context is still current and alive.
  if (Renderer* r = engine_.findService<Renderer>()) r->imguiSource = nullptr;
  if (Window* w = engine_.findService<Window>()) w->events.remove(listener_);
  ImGui::SetCurrentContext(context_);
  if (windowed_) {
    imgui_gl::shutdown(gles_);
    ImGui_ImplSDL2_Shutdown();
  }
  ImGui::DestroyContext(context_);
  if (gActive == this) gActive = nullptr;
}

bool DebugGui::active() {
  return gActive && gActive->inFrame_;
}

void DebugGui::frameStart() {
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  if (windowed_) {
    imgui_gl::newFrame(gles_);
    ImGui_ImplSDL2_NewFrame();
  } else {
    io.DisplaySize = ImVec2(static_cast<float>(platform().screenWidth()),
                            static_cast<float>(platform().screenHeight()));
    io.DeltaTime = 1.0f / 60.0f;
  }
  const float dt = engine_.clock().unscaledDeltaTime;
  // The engine clock overrides the step set above. A zero step is skipped because ImGui needs a
  // positive one after its first frame.
  if (dt > 0.0f) io.DeltaTime = dt;
  ImGui::NewFrame();
  inFrame_ = true;
  gActive = this;
}

ImDrawData* DebugGui::finish() {
  // Already closed: a repeated call gets the draw data of the last rendered frame.
  if (!inFrame_) return ImGui::GetDrawData();
  ImGui::SetCurrentContext(context_);
  ImGui::Render();
  inFrame_ = false;
  return ImGui::GetDrawData();
}

void DebugGui::frameEnd() {
  // Headless (or a frame the renderer skipped): close the frame anyway.
  if (inFrame_) finish();
}

}  // namespace vg
