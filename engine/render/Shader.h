#pragma once
// Built-in shaders by name. The GL backend has one program variant per kind;
// a shader's name is what materials and data files refer to. A name that is
// not built in logs one error and gives the magenta error shader.
#include <memory>
#include <string>
#include <string_view>

namespace vg {

enum class ShaderKind {
  Lit,         // directional light, ambient, fog, _MainTex x _Color (back faces lit from behind)
  Unlit,       // _MainTex x _Color, fog
  Sprite,      // vertex colour x _MainTex x _Color, alpha blended, no fog
  Line,        // vertex colour x _Color, unlit, alpha blended
  Sky,         // background: gradient or _MainTex panorama turned by _Rotation
  PostEffect,  // full-screen pass over the camera's picture
  Error,       // flat magenta
};

enum class BlendMode { Opaque, Alpha, Additive };

// Render queues: lower draws first. Transparent and above sort back to front.
namespace queue {
constexpr int kBackground = 1000;
constexpr int kGeometry = 2000;
constexpr int kTransparent = 3000;
constexpr int kOverlay = 4000;
}  // namespace queue

class Shader {
 public:
  std::string name;
  ShaderKind kind = ShaderKind::Unlit;
  BlendMode blend = BlendMode::Opaque;
  int renderQueue = queue::kGeometry;
  int lod = 100;             // detail level; above the global limit the fallback draws
  bool depthWrite = true;
  bool cullBack = true;
  std::string fallback;      // used when lod is over the global limit

  bool transparent() const { return renderQueue >= queue::kTransparent; }

  // Built-in shader by name; null (no log) when there is none.
  static std::shared_ptr<const Shader> tryFind(std::string_view name);
  // Built-in shader by name, or the error shader with one logged error per name.
  static std::shared_ptr<const Shader> find(std::string_view name);
  static std::shared_ptr<const Shader> error();
  static std::shared_ptr<const Shader> defaultLit() { return find("Standard"); }

  // Global shader detail limit (the game uses 600..900); shaders above it
  // draw with their fallback.
  static void setGlobalMaximumLOD(int lod);
  static int globalMaximumLOD();
  // This shader, or its fallback chain under the detail limit.
  const Shader& effective() const;
};

using ShaderPtr = std::shared_ptr<const Shader>;

}  // namespace vg
