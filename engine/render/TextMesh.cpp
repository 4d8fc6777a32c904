/*
 * Turns a string into a mesh of small quads and draws it as one item. The mesh is built lazily:
 * bounds and collect both go through mesh(), which rebuilds only if the text or size differs from
 * the last build. Colour is applied to the draw item instead, so fading or tinting text costs no
 * rebuild.
 */
#include "engine/render/TextMesh.h"

#include <stb/stb_easy_font.h>

#include <vector>

#include "engine/core/Reflect.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderView.h"

namespace vg {

void TextMesh::describe(TypeBuilder<TextMesh>& b) {
  b.inherit<Renderable>();
  b.field("text", &TextMesh::text).field("characterSize", &TextMesh::characterSize).field("color", &TextMesh::color);
}
VG_REGISTER(TextMesh, "TextMesh")

void TextMesh::awake() {
  if (sharedMaterials().empty()) {
    static const MaterialPtr shared = std::make_shared<Material>(Shader::find("Sprites/Default"));
    setSharedMaterial(shared);
  }
}

void TextMesh::rebuild() {
  builtText_ = text;
  builtSize_ = characterSize;
  mesh_.vertices.clear();
  mesh_.normals.clear();
  mesh_.uv.clear();
  mesh_.colors.clear();
  mesh_.indices().clear();
  if (!text.empty()) {
    // Must keep the 16-byte layout stb_easy_font writes: three floats, then four colour bytes.
    struct V {
      float x, y, z;
      unsigned char c[4];
    };
    std::vector<V> buf(text.size() * 270 + 64);
    // The font functions take a non-const char pointer, so they work on a copy.
    std::string copy = text;
    const int quads = stb_easy_font_print(0, 0, copy.data(), nullptr, buf.data(), static_cast<int>(buf.size() * sizeof(V)));
    // The font's capitals are 7 units tall with y running down.
    const float k = characterSize / 7.0f;
    const float w = stb_easy_font_width(copy.data()) * k, h = stb_easy_font_height(copy.data()) * k;
    for (int q = 0; q < quads; ++q) {
      const uint32_t b = static_cast<uint32_t>(mesh_.vertices.size());
      for (int i = 0; i < 4; ++i) {
        const V& v = buf[q * 4 + i];
        // With characterSize 0.7, k is 0.1 and a 7-unit capital comes out 0.7 tall. Subtracting
        // half the width centres the text, and taking y away from half the height also turns it
        // upright.
        mesh_.vertices.push_back({v.x * k - w * 0.5f, h * 0.5f - v.y * k, 0});
        mesh_.normals.push_back(Vec3::back());
        mesh_.uv.push_back({0, 0});
      }
      // The font gives four corners per quad; they become two triangles sharing the diagonal from
      // corner 0 to corner 2.
      mesh_.indices().insert(mesh_.indices().end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
  }
  mesh_.markChanged();
}

const Mesh& TextMesh::mesh() {
  // builtSize_ starts at -1, so the first call with an ordinary size builds even when the text is
  // empty.
  if (builtText_ != text || builtSize_ != characterSize) rebuild();
  return mesh_;
}

Bounds TextMesh::bounds() const {
  // Bounds come before the first draw, so build the text here too.
  const Mesh& m = const_cast<TextMesh*>(this)->mesh();
  return MeshRenderer::transformBounds(m.bounds(), transform().localToWorldMatrix());
}

void TextMesh::collect(const RenderView& view, DrawList& out) {
  const Mesh& m = mesh();
  // Empty text, or text of spaces alone, has no quads and adds no item.
  if (m.vertices.empty()) return;
  DrawItem& item = out.items.emplace_back();
  fillItem(item, m, 0, 0);
  item.model = transform().localToWorldMatrix();
  item.color = item.color * color;
  item.distance = (item.model.getPosition() - view.position).length();
}

}  // namespace vg
