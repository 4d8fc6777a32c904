#pragma once
// Engine-internal: what the renderer asks of a graphics API. The GL backend
// draws; the null backend (headless) draws nothing and answers captures
// with the background colour, so game code needs no second path.
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

struct ImDrawData;

namespace vg {

class Material;
struct UiDrawList;

struct FrameTarget {
  int width = 0;       // output pixels
  int height = 0;
  float sceneScale = 1.0f;  // 3D resolution relative to the output
  bool offscreen = false;   // a capture: render into an image, not the window
};

struct CameraPass {
  int x = 0, y = 0, width = 0, height = 0;  // output pixels, origin bottom left
  bool clearColor = true;
  bool clearDepth = true;
  bool drawSky = false;
  Color background;
  Mat4 view;
  Mat4 projection;
  Vec3 cameraPosition;
  // Lighting and fog.
  Vec3 lightDirection{0, -1, 0};  // travel direction
  Color lightColor = Color::black();
  Color ambient;
  bool fog = false;
  Color fogColor;
  float fogStart = 0.0f;
  float fogEnd = 1.0f;
  const Material* sky = nullptr;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual bool isNull() const = 0;
  virtual bool imageEffectsSupported() const = 0;
  // Samples per pixel of the 3D picture (1: no multisampling).
  virtual int samples() const { return 1; }
  virtual void beginFrame(const FrameTarget& target) = 0;
  virtual void drawCamera(const CameraPass& pass, const DrawList& list) = 0;
  // A full-screen pass of the scene picture through the material's shader.
  virtual void imageEffect(const CameraPass& pass, const Material& material) = 0;
  // Scales the 3D picture to the output; UI and debug windows draw after.
  virtual void resolveScene() = 0;
  virtual void drawUi(const UiDrawList& list, float screenWidth, float screenHeight) = 0;
  virtual void drawImGui(ImDrawData* data) = 0;
  // Offscreen targets: the finished picture, rows top to bottom.
  virtual bool readPixels(Image& out) = 0;
  virtual void endFrame() = 0;
};

}  // namespace vg
