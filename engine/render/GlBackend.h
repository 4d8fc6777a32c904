#pragma once
// Engine-internal: the OpenGL backend, written within what OpenGL ES 3.0
// also offers (VAOs, instancing, framebuffer objects, GLSL 330 / 300 es), so
// one path serves desktop and phone (tests/engine/render/WindowSmokeEsTest.cpp
// runs it on Mesa capped at ES 3.0). Each frame the cameras draw into a
// scene framebuffer at the quality's resolution scale; image effects
// ping-pong between two of them; the result is scaled onto the output (the
// window, or an offscreen capture target) and UI and debug windows go over it.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace vg {

class Window;
class Mesh;
class Texture;
class MaterialPropertyBlock;
class Shader;

class GlBackend : public RenderBackend {
 public:
  explicit GlBackend(Window& window);
  ~GlBackend() override;

  bool ok() const { return ok_; }

  bool isNull() const override { return false; }
  bool imageEffectsSupported() const override { return true; }
  int samples() const override { return samples_; }
  void beginFrame(const FrameTarget& target) override;
  void drawCamera(const CameraPass& pass, const DrawList& list) override;
  void imageEffect(const CameraPass& pass, const Material& material) override;
  void resolveScene() override;
  void drawUi(const UiDrawList& list, float screenWidth, float screenHeight) override;
  void drawImGui(ImDrawData* data) override;
  bool readPixels(Image& out) override;
  void endFrame() override;

 private:
  struct Program;
  struct GpuMesh;
  struct Target;
  Program& program(int variant);
  GpuMesh& gpuMesh(const Mesh& mesh);
  unsigned textureHandle(const Texture* texture);
  void resizeTarget(Target& t, int w, int h, bool depth, unsigned sharedDepth);
  void setMaterialUniforms(Program& p, const Material& m, const MaterialPropertyBlock* block);
  void drawSky(const CameraPass& pass);
  void fullScreenTriangle();
  void releaseDead();
  // The multisampled scene buffer; false (multisampling off) when the driver refuses it.
  bool resizeMsaa(int w, int h);
  // Copies the multisampled picture into the current scene target, once a frame.
  void resolveMsaa();

  Window& window_;
  bool ok_ = false;
  bool gles_ = false;
  std::string glslHeader_;
  std::unordered_map<int, std::unique_ptr<Program>> programs_;
  std::unordered_map<uint64_t, std::unique_ptr<GpuMesh>> meshes_;
  // GL texture name -> the live texture holding it (dead ones post their names).
  std::unordered_map<uint32_t, const Texture*> uploaded_;
  std::unique_ptr<Target> scene_[2];
  std::unique_ptr<Target> capture_;
  std::unique_ptr<Target> msaa_;  // colour and depth are renderbuffers here
  int samples_ = 1;
  bool msaaLive_ = false;  // cameras draw into msaa_ until it is resolved
  float anisotropy_ = 1.0f;
  int sceneIndex_ = 0;
  FrameTarget frame_;
  int sceneW_ = 0, sceneH_ = 0;
  unsigned instanceBuffer_ = 0;
  unsigned emptyVao_ = 0;
  unsigned uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
  std::vector<float> instanceData_;
  double startTime_ = 0.0;
};

}  // namespace vg
