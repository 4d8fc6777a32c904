/*
 * Creates an SDL window with an OpenGL context, passes its size and focus to the engine, and paces
 * frames. Everything depends on window_: before open succeeds and after close, pumping, presenting
 * and minimising return at once. Each pumpEvents call drains the SDL queue, showing an event to
 * listeners before handle acts on it, then follows up any pending minimise request. focused_ holds
 * what the engine was last told, so handle and finishMinimize do not report the same focus loss
 * twice.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace vg {

Window::Window(Engine& engine) : engine_(engine) {}

Window::~Window() {
  close();
}

bool Window::open(int width, int height, const std::string& title) {
  // An open window is kept as it is; the new size and title are ignored.
  if (window_) return true;
  if (width <= 0 || height <= 0) {
    log::error("Window size must be positive, got " + std::to_string(width) + " x " +
               std::to_string(height));
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::error(std::string("Cannot start the video system: ") + SDL_GetError());
    return false;
  }
  // Set as soon as the subsystem starts, so that close, which the failure paths below call,
  // balances the init even when no window exists yet.
  sdlVideo_ = true;
  const char* forceEs = std::getenv("VIGIL_GLES");
  const bool wantEs = requireGles_ || (forceEs && std::strcmp(forceEs, "1") == 0);
  // Attempt 0 asks for core 3.3 and attempt 1 for ES 3.0. Wanting ES starts at 1, so core is never
  // tried; otherwise ES is the fallback when core yields no context. The window made by the first
  // attempt is reused by the second.
  for (int attempt = wantEs ? 1 : 0; attempt < 2 && !context_; ++attempt) {
    gles_ = attempt == 1;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles_ ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles_ ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    if (!window_) {
      window_ = SDL_CreateWindow(
          title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
      if (!window_) {
        log::error(std::string("Cannot create the window: ") + SDL_GetError());
        close();
        return false;
      }
    }
    context_ = SDL_GL_CreateContext(window_);
  }
  if (!context_) {
    log::error(std::string("Cannot create an OpenGL 3.3 or OpenGL ES 3.0 context: ") +
               SDL_GetError());
    close();
    return false;
  }
  // The swap interval applies to the current context, so this must come before setVsync.
  SDL_GL_MakeCurrent(window_, context_);
  setVsync(true);
  refreshSize();
  Platform& p = engine_.platform();
  p.setMoveToBackHandler([this] { minimize(); });
  p.setKeepScreenOnHandler(
      [](bool on) { on ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver(); });
  float ddpi = 0.0f;
  if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0) p.setDpi(ddpi);
  lastPresent_ = SDL_GetPerformanceCounter();
  return true;
}

// Tears down in reverse order of creation, context before window before video. Each handle is
// cleared afterwards, so a repeated call, or one after a partly failed open, releases only what is
// still held.
void Window::close() {
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  sdlVideo_ = false;
}

// The window size is in screen units and the drawable size in pixels; they differ on high-DPI
// displays. The platform is given the pixels.
void Window::refreshSize() {
  if (!window_) return;
  SDL_GetWindowSize(window_, &width_, &height_);
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
  engine_.platform().setScreenSize(drawableWidth_, drawableHeight_);
}

void Window::pumpEvents() {
  if (!window_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    events.invoke(e);
    handle(e);
  }
  finishMinimize();
}

void Window::handle(const SDL_Event& e) {
  if (e.type == SDL_QUIT) {
    engine_.platform().quit();
    return;
  }
  if (e.type != SDL_WINDOWEVENT) return;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      refreshSize();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (focused_) {
        focused_ = false;
        engine_.sendApplicationFocus(false);
        engine_.sendApplicationPause(true);
      }
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (!focused_) {
        focused_ = true;
        engine_.sendApplicationFocus(true);
        engine_.sendApplicationPause(false);
      }
      break;
    case SDL_WINDOWEVENT_CLOSE:
      engine_.platform().quit();
      break;
    default:
      break;
  }
}

void Window::present() {
  if (!window_) return;
  SDL_GL_SwapWindow(window_);
  if (maxFps_ > 0) {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const uint64_t frameTicks = freq / static_cast<uint64_t>(maxFps_);
    uint64_t now = SDL_GetPerformanceCounter();
    // Deadlines build on the previous one, not on the wake-up time, so small overshoots do not add
    // up. With 16 ms frames, finishing 5 ms late keeps the old target and shortens the next wait;
    // finishing 20 ms late restarts from now.
    const uint64_t target = lastPresent_ + frameTicks;
    // Sleep the bulk, spin the last millisecond for an even pace.
    while (now < target) {
      const uint64_t leftMs = (target - now) * 1000 / freq;
      if (leftMs > 1) SDL_Delay(static_cast<uint32_t>(leftMs - 1));
      now = SDL_GetPerformanceCounter();
    }
    // A long frame does not earn a burst of short ones.
    lastPresent_ = now - target > frameTicks ? now : target;
  } else {
    lastPresent_ = SDL_GetPerformanceCounter();
  }
}

void Window::setVsync(bool on) {
  if (!context_) return;
  // Adaptive first, then plain vsync; drivers without either just run free.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
  SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::setTitle(const std::string& title) {
  if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

// Only sends the request and starts its timer; finishMinimize checks the outcome on later pumps.
void Window::minimize() {
  if (!window_) return;
  SDL_MinimizeWindow(window_);
  minimizeAskedAt_ = SDL_GetTicks64();
  minimizePumps_ = 0;
}

bool Window::offScreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
}

// With no window manager (a bare X server) nothing answers the minimise
// request: the window is hidden instead, so the game still leaves the screen.
void Window::finishMinimize() {
  if (!minimizeAskedAt_ || !window_) return;
  if (offScreen()) {
    minimizeAskedAt_ = 0;
    return;
  }
  // Both limits must pass: at least five pumps, so that the reply could be read from the queue,
  // and 200 ms, so that fast frames do not give up too early.
  if (++minimizePumps_ < 5 || SDL_GetTicks64() - minimizeAskedAt_ < 200) return;
  minimizeAskedAt_ = 0;
  SDL_HideWindow(window_);
  log::info("Window: no window manager minimised the window; hidden instead");
  // Skipped when a focus loss event already sent these notifications.
  if (focused_) {
    focused_ = false;
    engine_.sendApplicationFocus(false);
    engine_.sendApplicationPause(true);
  }
}

}  // namespace vg
