// vigil: starts the engine in the first scene of the build and runs the game loop.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "apps/vigil/AppOptions.h"
#include "core/MApplication.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputScriptRunner.h"
#include "engine/platform/Platform.h"
#include "engine/render/DebugGui.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Window.h"

// Returns 2 for bad arguments, an unknown scene, an input script that does not load or a missing
// offscreen context. Returns 1 when the window, the scene, the final screenshot or the running
// script fails.
int main(int argc, char** argv) {
  vigil::AppOptions opts;
  std::string error;
  if (!vigil::parseOptions(argc, argv, opts, error)) {
    std::fprintf(stderr, "vigil: %s\n\n%s", error.c_str(), vigil::usage());
    return 2;
  }
  if (opts.help) {
    std::printf("%s", vigil::usage());
    return 0;
  }
  // Set before the engine is built, so that its startup messages already follow the chosen level.
  vg::log::setLevel(opts.logLevel);

  vg::EngineConfig config;
  config.headless = opts.headless;
  config.resourceDir = opts.resourceDir;
  config.dataDir = opts.dataDir.empty() ? vg::Platform::defaultDataPath() : opts.dataDir;
  vg::Engine engine(config);
  engine.setSimulatedClock(opts.headless);
  MApplication::Init();

  if (!opts.headless) {
    auto& window = engine.service<vg::Window>();
    if (!window.open(opts.width, opts.height, "Vigil")) {
      std::fprintf(stderr, "vigil: could not open a window (see the log above); try --headless\n");
      return 1;
    }
    window.setMaxFps(opts.fps);
    engine.service<vg::DebugGui>();
  } else if (!opts.screenshot.empty()) {
    // A headless screenshot is drawn for real, in a window of the offscreen video driver:
    // the null renderer would only hand back the background colour.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!engine.service<vg::Window>().open(opts.width, opts.height, "Vigil")) {
      std::fprintf(
          stderr,
          "vigil: --headless --screenshot needs an offscreen OpenGL context and none could be "
          "made (see the log above)\n");
      return 2;
    }
  }
  // Headless without a screenshot nothing is drawn: a scripted screenshot is skipped with a
  // warning rather than written as the bare background colour.
  auto& renderer = engine.service<vg::Renderer>();
  // The window service is requested only in the two branches above, so finding it here means that
  // one was opened.
  if (engine.findService<vg::Window>()) {
    vg::setScreenCaptureHandler(
        [&renderer](const std::string& path, int superSize, std::string* error) {
          bool ok = renderer.captureScreenshot(path, superSize);
          if (!ok && error) *error = "the renderer could not write " + path;
          return ok;
        });
  }

  vg::InputScriptRunner* script = nullptr;
  if (!opts.inputScript.empty()) {
    script = &engine.service<vg::InputScriptRunner>();
    std::string scriptError;
    if (!script->loadFile(opts.inputScript, scriptError)) {
      std::fprintf(stderr, "vigil: %s\n", scriptError.c_str());
      return 2;
    }
    // Without a frame or time limit the end of the script ends the run; with either one, that
    // limit decides.
    script->quitWhenDone = !opts.frames && !opts.seconds;
  }

  auto& scenes = engine.scenes();
  std::string first = opts.scene.empty() ? scenes.firstScene() : opts.scene;
  if (first.empty()) {
    std::fprintf(stderr, "vigil: no scenes in %s/Build.json\n", engine.resources().root().c_str());
    return 1;
  }
  // Checked apart from loading, so that a mistyped name gets the usage text and exit code 2, while
  // a scene that exists but fails to load gives 1.
  if (!scenes.hasScene(first)) {
    std::fprintf(stderr, "vigil: no scene named '%s' in the build\n\n%s", first.c_str(), vigil::usage());
    return 2;
  }
  if (!scenes.loadScene(first)) {
    std::fprintf(stderr, "vigil: the scene '%s' could not be loaded: %s\n", first.c_str(),
                 scenes.lastError().c_str());
    return 1;
  }

  // Headless runs use a fixed simulated frame so runs are repeatable; with a
  // window the real clock drives the frames.
  const float headlessDelta = 1.0f / 60.0f;
  // Taken after the scene has loaded, so the first windowed frame does not count the loading time.
  auto last = std::chrono::steady_clock::now();
  int64_t frames = 0;
  while (!engine.quitRequested()) {
    // Tested before the frame runs: --frames 3 runs frames 0, 1 and 2, and --frames 0 runs none.
    if (opts.frames && frames >= *opts.frames) break;
    // Adding up steps of 1/60 s can land just short of the limit, and the 1e-6 keeps that from
    // costing an extra frame. The unscaled clock ends the run even when game time is slowed or
    // stopped: with --seconds 10, at 610 unscaled seconds.
    if (opts.seconds && (engine.clock().time >= *opts.seconds - 1e-6 ||
                         engine.clock().unscaledTime >= *opts.seconds + 600.0)) {
      break;
    }
    float dt = headlessDelta;
    if (!opts.headless) {
      auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    engine.frame(dt);
    ++frames;
  }
  int code = 0;
  // Reached however the loop ended, so a quit or the time limit before frame N still leaves a
  // picture. A failure here or in the script only sets the exit code, and the shutdown below still
  // runs.
  if (!opts.screenshot.empty()) {
    if (renderer.captureScreenshot(opts.screenshot, 1)) {
      vg::log::info("vigil: screenshot written to " + opts.screenshot);
    } else {
      std::fprintf(stderr, "vigil: could not write the screenshot %s\n", opts.screenshot.c_str());
      code = 1;
    }
  }
  if (script && script->failed()) {
    std::fprintf(stderr, "vigil: the input script failed: %s\n", script->failure().c_str());
    code = 1;
  }
  engine.sendApplicationQuit();
  // The handler holds a reference to the engine's renderer, so it is removed before engine is
  // destroyed at the end of main. The quit notice goes out first, while screenshots can still be
  // taken.
  vg::setScreenCaptureHandler(nullptr);
  vg::log::info("vigil: stopped after " + std::to_string(frames) + " frames, game time " +
                std::to_string(engine.clock().time) + " s");
  return code;
}
