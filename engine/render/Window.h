#pragma once
// The game window and its GL context (SDL2). A service and frame module
// (order -100, before input): frameStart polls SDL events, passes each one
// to `events`, turns close into a quit request and focus changes into the
// platform's focus and pause notifications. Headless runs never open it.
//
//   auto& window = engine.service<vg::Window>();
//   if (!window.open(1280, 720, "Vigil")) return 1;   // message already logged
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

union SDL_Event;
struct SDL_Window;

namespace vg {

class Window : public EngineModule {
 public:
  explicit Window(Engine& engine);
  ~Window() override;

  int order() const override { return -100; }
  void frameStart() override { pumpEvents(); }

  // Opens a resizable window with an OpenGL 3.3 core context (OpenGL ES 3.0
  // when VIGIL_GLES=1, after requireGles(true), or when core is unavailable).
  // False, with the reason logged as an error, when SDL, the window or the
  // context cannot be created.
  bool open(int width, int height, const std::string& title);
  // Asks only for OpenGL ES 3.0 at the next open, as the phone gets (the
  // renderer and ImGui then take their ES paths); for tests and debugging.
  void requireGles(bool on) { requireGles_ = on; }
  void close();
  bool isOpen() const { return window_ != nullptr; }

  // Every SDL event polled in frameStart, before the window reacts to it.
  Event<const SDL_Event&> events;
  void pumpEvents();

  // Swaps buffers, then waits out the rest of the frame under the fps cap.
  void present();
  void setVsync(bool on);
  // 0: no cap (vsync alone paces).
  void setMaxFps(int fps) { maxFps_ = fps < 0 ? 0 : fps; }
  int maxFps() const { return maxFps_; }

  int width() const { return width_; }
  int height() const { return height_; }
  int drawableWidth() const { return drawableWidth_; }
  int drawableHeight() const { return drawableHeight_; }
  bool gles() const { return gles_; }
  bool focused() const { return focused_; }
  void setTitle(const std::string& title);
  // Minimises the window; hidden instead where no window manager minimises it.
  void minimize();
  // Minimised or hidden: not on the screen.
  bool offScreen() const;

  SDL_Window* sdlWindow() const { return window_; }
  void* glContext() const { return context_; }

 private:
  void refreshSize();
  void handle(const SDL_Event& e);
  void finishMinimize();

  Engine& engine_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
  bool requireGles_ = false;
  bool focused_ = true;
  bool sdlVideo_ = false;
  int width_ = 0, height_ = 0;
  int drawableWidth_ = 0, drawableHeight_ = 0;
  int maxFps_ = 0;
  uint64_t lastPresent_ = 0;
  uint64_t minimizeAskedAt_ = 0;  // SDL ticks of a minimise request not yet seen done
  int minimizePumps_ = 0;
};

}  // namespace vg
