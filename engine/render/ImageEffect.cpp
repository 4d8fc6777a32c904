/*
 * Describes the shader name as a data field and, on awake, builds a material from it unless one
 * has already been assigned.
 */
#include "engine/render/ImageEffect.h"

#include "engine/core/Reflect.h"
#include "engine/render/Renderer.h"

namespace vg {

void ImageEffect::describe(TypeBuilder<ImageEffect>& b) { b.field("shader", &ImageEffect::shaderName); }
VG_REGISTER(ImageEffect, "ImageEffect")

void ImageEffect::awake() {
  if (!material) material = std::make_shared<Material>(Shader::find(shaderName));
}

bool ImageEffect::supported() { return Renderer::supportsImageEffects(); }

}  // namespace vg
