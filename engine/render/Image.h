#pragma once
// CPU-side RGBA8 image. Textures hold one; the renderer uploads it when its
// version changes, so UI and game code can fill pixels without a GL context.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vg {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, rows top to bottom
};

class Texture {
 public:
  Texture() = default;
  // Copies share no GPU object: the copy uploads its own.
  Texture(const Texture& o) : name(o.name), image(o.image), version(o.version), filterLinear(o.filterLinear), repeat(o.repeat) {}
  Texture& operator=(const Texture&) = delete;
  ~Texture();  // posts the GPU object for release (GpuRelease.h)

  int width() const { return image.width; }
  int height() const { return image.height; }

  std::string name;
  Image image;
  uint64_t version = 1;          // bump after changing image
  bool filterLinear = true;
  bool repeat = false;
  mutable uint32_t gpuHandle = 0;  // owned by the renderer
  mutable uint64_t gpuVersion = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace vg
