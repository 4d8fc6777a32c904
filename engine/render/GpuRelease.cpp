/*
 * Collects the ids of destroyed meshes and textures until a taker swaps the lists for empty ones.
 * Ids posted while no backend is active are dropped, and deactivating discards those still queued.
 */
#include "engine/render/GpuRelease.h"

#include <utility>

#include "engine/render/Image.h"

namespace vg::gpu {

namespace {
std::vector<uint64_t>& meshes() {
  static std::vector<uint64_t> list;
  return list;
}
std::vector<uint32_t>& textures() {
  static std::vector<uint32_t> list;
  return list;
}
bool gActive = false;
}  // namespace

void setBackendActive(bool active) {
  gActive = active;
  if (!active) {
    meshes().clear();
    textures().clear();
  }
}

void releaseMesh(uint64_t meshId) {
  if (gActive) meshes().push_back(meshId);
}
void releaseTexture(uint32_t handle) {
  // Handle 0 is a texture that holds no GL object, so nothing is queued for it.
  if (handle && gActive) textures().push_back(handle);
}
std::vector<uint64_t> takeReleasedMeshes() { return std::exchange(meshes(), {}); }
std::vector<uint32_t> takeReleasedTextures() { return std::exchange(textures(), {}); }

}  // namespace vg::gpu

namespace vg {
Texture::~Texture() { gpu::releaseTexture(gpuHandle); }
}  // namespace vg
