#pragma once
// Engine-internal: the headless backend. It keeps the background colour of
// the last camera so a capture writes an image of the right size and look.
#include "engine/render/RenderBackend.h"

namespace vg {

class NullBackend : public RenderBackend {
 public:
  bool isNull() const override { return true; }
  bool imageEffectsSupported() const override { return false; }
  void beginFrame(const FrameTarget& target) override;
  void drawCamera(const CameraPass& pass, const DrawList& list) override;
  void imageEffect(const CameraPass&, const Material&) override {}
  void resolveScene() override {}
  void drawUi(const UiDrawList&, float, float) override {}
  void drawImGui(ImDrawData*) override {}
  bool readPixels(Image& out) override;
  void endFrame() override {}

 private:
  FrameTarget target_;
  Color background_ = Color::black();
};

}  // namespace vg
