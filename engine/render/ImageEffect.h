#pragma once
// A full-screen pass on a camera: after the camera draws, its picture is
// redrawn through the material's shader (floats and vectors of the material
// reach the shader by name, plus "_ScreenResolution" and "_Time"). Several
// on one camera run in component order.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace vg {

class ImageEffect : public Component {
  VG_TYPE(ImageEffect)
 public:
  std::string shaderName = "PostEffect/Drawing_Crosshatch";
  MaterialPtr material;  // made at awake from shaderName when not set

  void awake() override;

  // False headless (null renderer) and when no renderer exists.
  static bool supported();
};

}  // namespace vg
