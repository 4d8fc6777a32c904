#pragma once
// The frame a window test looks at: captured, written to the temporary folder,
// and its pixels counted over a part of the picture.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Textures.h"

namespace e2e {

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
