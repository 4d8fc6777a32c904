#pragma once
// The frame a window test looks at: captured, written to the temporary folder,
// and its pixels counted over a part of the picture.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Renderer.h"
#include "engine/render/Textures.h"
#include "engine/render/Window.h"
#include "engine/testing/TestWorld.h"
#include "player/Player.h"

namespace e2e {

// A window test's start: a 640 x 360 window (false when this machine has no window or GL
// context: the caller skips), the Game scene loaded and run for a second of long frames.
// The hero, or null.
inline bool openWindow(vg::TestWorld& world, const char* title) {
  vg::log::setLevel(vg::LogLevel::Error);
  return world.engine().service<vg::Window>().open(640, 360, title);
}
inline Player* loadGameInWindow(vg::TestWorld& world) {
  if (!world.engine().scenes().loadScene("Game")) return nullptr;
  world.seconds(1.0f, 0.1f);
  return world.engine().findObjectOfType<Player>();
}

// Captures the last frame into img and writes it as <temp>/<name>; the file's path, or
// empty when nothing could be captured.
inline std::string captureFrame(vg::Renderer& renderer, const char* name, vg::Image& img) {
  if (!renderer.capture(img, 1)) return {};
  const std::string shot = (std::filesystem::temp_directory_path() / name).string();
  vg::textures::writePng(img, shot);
  return shot;
}

// The pixels pred(rgba) accepts in [x0, x1) × [y0, y1) of the picture, given as fractions of
// its width and height, rows from the top.
template <typename Pred>
int countPixels(const vg::Image& img, float x0, float x1, float y0, float y1, Pred pred) {
  int n = 0;
  for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); ++y)
    for (int x = static_cast<int>(x0 * img.width); x < static_cast<int>(x1 * img.width); ++x)
      n += pred(&img.rgba[(static_cast<size_t>(y) * img.width + x) * 4]) ? 1 : 0;
  return n;
}

}  // namespace e2e
