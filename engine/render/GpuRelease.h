#pragma once
// Meshes and textures can die at any time, with or without a GL context.
// They post their ids here and the GL backend frees the buffers at its next
// frame, on the thread that owns the context.
#include <cstdint>
#include <vector>

namespace vg::gpu {

// Only recorded while a GL backend lives (headless runs would only pile ids up).
void setBackendActive(bool active);
void releaseMesh(uint64_t meshId);
void releaseTexture(uint32_t handle);
// Taken by the backend; empties the lists.
std::vector<uint64_t> takeReleasedMeshes();
std::vector<uint32_t> takeReleasedTextures();

}  // namespace vg::gpu
