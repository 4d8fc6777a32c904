#pragma once
// What the UI hands the renderer each frame: screen-space triangles in pixels
// (origin top left), grouped into commands by texture and clip rectangle.
#include <cstdint>
#include <vector>

#include "engine/render/Image.h"

namespace vg {

struct UiVertex {
  float x, y;    // pixels
  float u, v;    // texture coordinates
  uint32_t rgba;  // 0xAABBGGRR (little-endian RGBA bytes)
};

struct UiDrawCmd {
  const Texture* texture = nullptr;  // null: plain colour
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  float clipX = 0, clipY = 0, clipW = 0, clipH = 0;  // clipW <= 0: no clip
};

struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiDrawCmd> commands;

  void clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
};

}  // namespace vg
