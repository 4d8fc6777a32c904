/*
 * Keeps a fixed table of built-in shaders, built on the first look-up and then shared by all
 * callers, and resolves names and detail levels against it. Names go through one linear search in
 * tryFind; find adds the logging and the error shader, and effective follows fallback names
 * through the same search. The detail limit is a plain global read on each call of effective, so a
 * change takes hold at the next call.
 */
#include "engine/render/Shader.h"

#include <set>
#include <vector>

#include "engine/core/Log.h"

namespace vg {

namespace {

// Above the highest built-in lod (300), so no fallback is taken until the limit is lowered.
int gMaxLod = 1000;

std::vector<ShaderPtr> makeBuiltins() {
  auto make = [](std::string name, ShaderKind kind, BlendMode blend, int q, int lod,
                 std::string fallback = {}, bool cullBack = true) {
    auto s = std::make_shared<Shader>();
    s->name = std::move(name);
    s->kind = kind;
    s->blend = blend;
    s->renderQueue = q;
    s->lod = lod;
    // Blended shaders leave depth alone; otherwise a see-through surface would hide things behind
    // it that are drawn later.
    s->depthWrite = blend == BlendMode::Opaque;
    s->fallback = std::move(fallback);
    s->cullBack = cullBack;
    return ShaderPtr(s);
  };
  using K = ShaderKind;
  using B = BlendMode;
  std::vector<ShaderPtr> list = {
      make("Standard", K::Lit, B::Opaque, queue::kGeometry, 300, "Legacy Shaders/Diffuse"),
      make("Legacy Shaders/Diffuse", K::Lit, B::Opaque, queue::kGeometry, 200, "Unlit/Texture"),
      make("Legacy Shaders/Bumped Diffuse", K::Lit, B::Opaque, queue::kGeometry, 300,
           "Legacy Shaders/Diffuse"),
      make("Unlit/Color", K::Unlit, B::Opaque, queue::kGeometry, 100),
      make("Unlit/Texture", K::Unlit, B::Opaque, queue::kGeometry, 100),
      make("Unlit/Transparent", K::Unlit, B::Alpha, queue::kTransparent, 100),
      make("Transparent/Diffuse", K::Lit, B::Alpha, queue::kTransparent, 200, "Unlit/Transparent"),
      // Lit and blended, both sides drawn: a water surface seen from above and below.
      make("Water", K::Lit, B::Alpha, queue::kTransparent, 100, {}, false),
      make("Sprites/Default", K::Sprite, B::Alpha, queue::kTransparent, 100),
      make("Particles/Alpha Blended", K::Sprite, B::Alpha, queue::kTransparent, 100),
      make("Particles/Additive", K::Sprite, B::Additive, queue::kTransparent, 100),
      make("Line", K::Line, B::Alpha, queue::kTransparent, 100),
      make("Skybox/Procedural", K::Sky, B::Opaque, queue::kBackground, 100),
      make("Skybox/Panoramic", K::Sky, B::Opaque, queue::kBackground, 100),
      make("PostEffect/Drawing_Crosshatch", K::PostEffect, B::Opaque, queue::kOverlay, 100),
      make("PostEffect/Tint", K::PostEffect, B::Opaque, queue::kOverlay, 100),
      make("Hidden/Error", K::Error, B::Opaque, queue::kGeometry, 0),
  };
  return list;
}

const std::vector<ShaderPtr>& builtins() {
  static const std::vector<ShaderPtr> list = makeBuiltins();
  return list;
}

}  // namespace

ShaderPtr Shader::tryFind(std::string_view name) {
  for (const auto& s : builtins())
    if (s->name == name) return s;
  return nullptr;
}

ShaderPtr Shader::find(std::string_view name) {
  if (ShaderPtr s = tryFind(name)) return s;
  static std::set<std::string, std::less<>> reported;
  // insert tells whether the name is new, so a missing shader asked for every frame is logged
  // once.
  if (reported.insert(std::string(name)).second)
    log::error("Shader \"" + std::string(name) + "\" not found; drawing with the magenta error shader");
  return error();
}

ShaderPtr Shader::error() { return tryFind("Hidden/Error"); }

void Shader::setGlobalMaximumLOD(int lod) { gMaxLod = lod; }
int Shader::globalMaximumLOD() { return gMaxLod; }

// With a limit of 150, Standard (300) steps to Legacy Shaders/Diffuse (200), then to Unlit/Texture
// (100) and stops. A shader without a fallback is returned even when its lod is over the limit.
const Shader& Shader::effective() const {
  const Shader* s = this;
  // Fallback chains are short and acyclic; the bound guards against edits.
  for (int i = 0; i < 4 && s->lod > gMaxLod && !s->fallback.empty(); ++i) {
    ShaderPtr next = tryFind(s->fallback);
    if (!next) break;
    // The raw pointer outlives next because the static table keeps its own reference to each
    // shader.
    s = next.get();
  }
  return *s;
}

}  // namespace vg
