#include "ui/UISpriteColorBase.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Shader.h"

void UISpriteColorBase::describe(vg::TypeBuilder<UISpriteColorBase>& b) {
  b.field("m_Shader", &UISpriteColorBase::m_Shader);
}
VG_REGISTER(UISpriteColorBase, "UISpriteColorBase")

void UISpriteColorBase::onEnable() {
  uispriteRenderer = object().getComponent<vg::Graphic>();
  if (!uispriteRenderer) {
    vg::log::warning(std::string("'") + KindName() + "' without UISpriteRenderer, disabled.",
                     &object());
    setEnabled(false);
    return;
  }
  auto shader = m_Shader.empty() ? nullptr : vg::Shader::tryFind(m_Shader);
  if (!shader) {
    vg::log::warning(std::string("Failed to load 'Shader', ") + KindName() + " disabled.",
                     &object());
    setEnabled(false);
    return;
  }
  // A UI graphic is shaded like a sprite or a flat surface; nor can a shader beyond the
  // quality's detail limit with nothing to fall back on be drawn.
  const bool surface = shader->kind == vg::ShaderKind::Sprite ||
                       shader->kind == vg::ShaderKind::Unlit || shader->kind == vg::ShaderKind::Lit;
  if (!surface || (shader->lod > vg::Shader::globalMaximumLOD() && shader->fallback.empty())) {
    vg::log::warning(std::string("Shader 'Shader' not supported, ") + KindName() + " disabled.",
                     &object());
    setEnabled(false);
    return;
  }
  // The graphic had no material of its own: the defaults of one.
  material = std::make_shared<vg::Material>(shader);
  material->name = std::string("UISprite/") + KindName();
  material->setColor(vg::Color::white());
  material->setTextureOffset("_MainTex", vg::Vec2{0.0f, 0.0f});
  material->setTextureScale("_MainTex", vg::Vec2{1.0f, 1.0f});
  material->setFloat("PIXELSNAP_ON", 0.0f);
  material->setTextureOffset("_BumpMap", vg::Vec2{0.0f, 0.0f});
  material->setTextureScale("_BumpMap", vg::Vec2{1.0f, 1.0f});
  Initialize();
}

void UISpriteColorBase::update() {
  if (uispriteRenderer && material) UpdateShader();
}

void UISpriteColorBase::onDisable() {
  if (material && material->name != DefaultMaterialName) material.reset();
}
