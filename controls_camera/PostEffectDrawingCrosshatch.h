#pragma once
// Redraws its camera's picture through the crosshatch drawing shader. The
// pass itself is the camera's ImageEffect; this component owns its material
// and feeds it the time, the line distortion and the picture's size.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vec2.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace Game::PostEffect {

class PostEffectDrawingCrosshatch : public vg::Component {
  VG_TYPE(PostEffectDrawingCrosshatch)
 public:
  static constexpr const char* ShaderName = "PostEffect/Drawing_Crosshatch";

  float Width = 2.0f;  // line distortion passed to the shader
  // Overrides Width every frame while the game runs; set from Width at start.
  static inline float ChangeWidth = 2.0f;

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
  void lateUpdate() override;

  // One rendered frame of width x height pixels: advances the time and
  // loads the material. False when there is no shader (the picture is left as it is).
  bool RenderFrame(float dt, int width, int height);

  float TimeX() const { return timeX; }
  const vg::MaterialPtr& Material() const { return scMaterial; }

 private:
  vg::Material& MaterialForPass();

  vg::ShaderPtr ScShader;
  vg::MaterialPtr scMaterial;  // made on first use, never saved
  vg::Ref<vg::ImageEffect> pass;
  float timeX = 1.0f;
  vg::Vec2 screenResolution;
};

}  // namespace Game::PostEffect
