#pragma once
// Base of the UI shader effects: gives the UI graphic on its object a
// material of its own made from m_Shader, and lets the kind write its
// properties every frame. Without a graphic or a usable shader it disables
// itself with a warning.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"

class UISpriteColorBase : public vg::Component {
  VG_TYPE(UISpriteColorBase)
 public:
  static constexpr const char* DefaultMaterialName = "UI/Default";

  std::string m_Shader;  // built-in shader name

  void onEnable() override;
  void update() override;
  void onDisable() override;

  vg::Graphic* Graphic() const { return uispriteRenderer.get(); }
  const vg::MaterialPtr& Material() const { return material; }
  // The kind's name in the material's name and the warnings.
  virtual const char* KindName() const { return "UISpriteColorBase"; }

 protected:
  virtual void Initialize() {}
  virtual void UpdateShader() {}

  vg::Ref<vg::Graphic> uispriteRenderer;
  vg::MaterialPtr material;
};
