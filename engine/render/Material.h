#pragma once
// A shader and its property values. Materials are shared by pointer: a
// change to a shared material shows on every renderer that uses it; a
// renderer's material() makes a private copy first (see Renderable).
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Shader.h"

namespace vg {

class Material {
 public:
  explicit Material(ShaderPtr shader = Shader::defaultLit());
  // Built-in shader by name (magenta error shader when unknown).
  explicit Material(std::string_view shaderName);
  // A copy with its own properties and a new identity.
  Material(const Material& other);
  Material& operator=(const Material&) = delete;

  std::string name = "Material";

  const ShaderPtr& shader() const { return shader_; }
  void setShader(ShaderPtr shader);
  // -1: the shader's queue.
  int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue; }
  void setRenderQueue(int q) { renderQueue_ = q; }

  // "_Color" and "_MainTex", the common pair.
  Color color() const { return props_.getColor("_Color"); }
  void setColor(Color c) { props_.setColor("_Color", c); }
  TexturePtr mainTexture() const { return props_.getTexture("_MainTex"); }
  void setMainTexture(TexturePtr t) { props_.setTexture("_MainTex", std::move(t)); }
  Vec2 mainTextureOffset() const { return props_.getTextureOffset("_MainTex"); }
  void setMainTextureOffset(Vec2 o) { props_.setTextureOffset("_MainTex", o); }

  void setFloat(std::string_view n, float v) { props_.setFloat(n, v); }
  void setColor(std::string_view n, Color c) { props_.setColor(n, c); }
  void setVector(std::string_view n, Vec4 v) { props_.setVector(n, v); }
  void setTexture(std::string_view n, TexturePtr t) { props_.setTexture(n, std::move(t)); }
  void setTextureOffset(std::string_view n, Vec2 o) { props_.setTextureOffset(n, o); }
  void setTextureScale(std::string_view n, Vec2 s) { props_.setTextureScale(n, s); }
  float getFloat(std::string_view n) const { return props_.getFloat(n); }
  Color getColor(std::string_view n) const { return props_.getColor(n); }
  Vec4 getVector(std::string_view n) const { return props_.getVector(n); }
  TexturePtr getTexture(std::string_view n) const { return props_.getTexture(n); }
  Vec2 getTextureOffset(std::string_view n) const { return props_.getTextureOffset(n); }
  Vec2 getTextureScale(std::string_view n) const { return props_.getTextureScale(n); }
  bool hasProperty(std::string_view n) const { return props_.has(n) || props_.hasTexture(n); }

  const MaterialPropertyBlock& properties() const { return props_; }
  // Distinct per material object; draws batch on it.
  uint64_t id() const { return id_; }

 private:
  ShaderPtr shader_;
  int renderQueue_ = -1;
  MaterialPropertyBlock props_;
  uint64_t id_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace vg
