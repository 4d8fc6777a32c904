/*
 * Gives each material, copies included, a fresh id counted from 1, since draws batch on it. A null
 * shader is swapped for the error shader because renderQueue() dereferences it unchecked.
 */
#include "engine/render/Material.h"

namespace vg {

namespace {
uint64_t nextMaterialId() {
  static uint64_t counter = 0;
  return ++counter;
}
}  // namespace

Material::Material(ShaderPtr shader) : shader_(shader ? std::move(shader) : Shader::error()), id_(nextMaterialId()) {}

Material::Material(std::string_view shaderName) : Material(Shader::find(shaderName)) {}

Material::Material(const Material& o)
    : name(o.name), shader_(o.shader_), renderQueue_(o.renderQueue_), props_(o.props_), id_(nextMaterialId()) {}

void Material::setShader(ShaderPtr shader) { shader_ = shader ? std::move(shader) : Shader::error(); }

}  // namespace vg
