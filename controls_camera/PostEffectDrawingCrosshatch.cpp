/*
 * Drives a full-screen crosshatch effect through an ImageEffect on the same object. Each frame
 * update takes over the shared width, then lateUpdate advances the clock, fills the material and
 * hands it to the pass. The shader is looked up once in start; without it the pass gets no
 * material.
 */
#include "controls_camera/PostEffectDrawingCrosshatch.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Vec4.h"
#include "engine/render/Camera.h"

namespace Game::PostEffect {

void PostEffectDrawingCrosshatch::describe(vg::TypeBuilder<PostEffectDrawingCrosshatch>& b) {
  b.field("Width", &PostEffectDrawingCrosshatch::Width);
}
VG_REGISTER(PostEffectDrawingCrosshatch, "Game.PostEffect.PostEffectDrawingCrosshatch")

void PostEffectDrawingCrosshatch::start() {
  // ChangeWidth is static, so the last instance to start sets the width for all of them.
  ChangeWidth = Width;
  ScShader = vg::Shader::tryFind(ShaderName);
  if (!vg::ImageEffect::supported()) setEnabled(false);
}

void PostEffectDrawingCrosshatch::onEnable() {
  // The pass is null until the first lateUpdate has found or added it.
  if (pass) pass->setEnabled(true);
}

void PostEffectDrawingCrosshatch::onDisable() {
  if (pass) {
    // Both owners let go of the material here; the next RenderFrame builds a new one.
    pass->material = nullptr;
    pass->setEnabled(false);
  }
  scMaterial.reset();
}

// A value written directly to Width lasts only until this copy; change ChangeWidth instead.
void PostEffectDrawingCrosshatch::update() { Width = ChangeWidth; }

// After the camera is placed and before it draws: the engine draws the pass.
void PostEffectDrawingCrosshatch::lateUpdate() {
  const vg::Camera* camera = object().getComponent<vg::Camera>();
  if (!camera) return;
  const bool drawn = RenderFrame(vg::Time::deltaTime(), camera->pixelWidth(), camera->pixelHeight());
  if (!pass) {
    pass = object().getComponent<vg::ImageEffect>();
    if (!pass) pass = object().addComponent<vg::ImageEffect>();
  }
  pass->material = drawn ? scMaterial : nullptr;
}

vg::Material& PostEffectDrawingCrosshatch::MaterialForPass() {
  if (!scMaterial) {
    scMaterial = std::make_shared<vg::Material>(ScShader);
    scMaterial->name = "Crosshatch (runtime)";
  }
  return *scMaterial;
}

bool PostEffectDrawingCrosshatch::RenderFrame(float dt, int width, int height) {
  if (!ScShader) return false;
  timeX += dt;
  // Back to 0 past 100, so the shader time stays small.
  if (timeX > 100.0f) timeX = 0.0f;
  screenResolution = {static_cast<float>(width), static_cast<float>(height)};
  vg::Material& m = MaterialForPass();
  m.setFloat("_TimeX", timeX);
  m.setFloat("_Distortion", Width);
  m.setVector("_ScreenResolution", vg::Vec4{screenResolution.x, screenResolution.y, 0.0f, 0.0f});
  return true;
}

}  // namespace Game::PostEffect
