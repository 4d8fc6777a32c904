#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderView.h"
#include "engine/render/Textures.h"

namespace vg {

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& b) {
  b.inherit<Renderable>();
  b.field("primitive", &MeshRenderer::primitive)
      .field("shader", &MeshRenderer::shaderName)
      .field("color", &MeshRenderer::color)
      .field("texture", &MeshRenderer::texture)
      .field("textureTile", &MeshRenderer::textureTile);
}
VG_REGISTER(MeshRenderer, "MeshRenderer")

namespace {
bool primitiveByName(const std::string& name, PrimitiveType& out) {
  static const std::pair<const char*, PrimitiveType> names[] = {
      {"Box", PrimitiveType::Box},           {"Cube", PrimitiveType::Box},   {"Sphere", PrimitiveType::Sphere},
      {"Capsule", PrimitiveType::Capsule},   {"Cylinder", PrimitiveType::Cylinder},
      {"Plane", PrimitiveType::Plane},       {"Quad", PrimitiveType::Quad}};
  for (const auto& [n, t] : names)
    if (name == n) {
      out = t;
      return true;
    }
  return false;
}
}  // namespace

void MeshRenderer::awake() {
  if (!mesh_ && !primitive.empty()) {
    PrimitiveType t;
    if (primitiveByName(primitive, t)) mesh_ = Mesh::primitive(t);
    else log::error("MeshRenderer: unknown primitive \"" + primitive + "\"", &object());
  }
  const bool tiled = mesh_ && textureTile.x > 0.0f && textureTile.y > 0.0f;
  if (tiled) mesh_ = tiledCopy(*mesh_, transform().lossyScale(), textureTile);
  if (sharedMaterials().empty() && (!shaderName.empty() || !texture.empty() || mesh_)) {
    auto m = std::make_shared<Material>(shaderName.empty() ? Shader::defaultLit() : Shader::find(shaderName));
    m->setColor(color);
    if (!texture.empty()) {
      TexturePtr t = textures::load(texture);
      // Tiling needs the texture to wrap; the cached texture is shared, and
      // wrapping changes nothing for renderers that stay inside 0..1.
      if (tiled && !t->repeat) {
        t->repeat = true;
        ++t->version;
      }
      m->setMainTexture(std::move(t));
    }
    setSharedMaterial(std::move(m));
  }
}

MeshPtr MeshRenderer::tiledCopy(const Mesh& mesh, Vec3 scale, Vec2 tile) {
  auto out = std::make_shared<Mesh>(mesh);
  const Vec3 lo = mesh.bounds().min();
  out->uv.resize(out->vertices.size());
  for (size_t i = 0; i < out->vertices.size(); ++i) {
    // Metres from the mesh's lower corner; u runs across the face, v up it
    // (on top and bottom faces, v runs along z).
    const Vec3 p = vg::scale(out->vertices[i] - lo, scale);
    const Vec3 n = i < out->normals.size() ? out->normals[i] : Vec3::up();
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    Vec2 m;
    if (ay >= ax && ay >= az)
      m = {p.x, p.z};
    else if (ax >= az)
      m = {p.z, p.y};
    else
      m = {p.x, p.y};
    out->uv[i] = {m.x / tile.x, m.y / tile.y};
  }
  out->markChanged();
  return out;
}

Bounds MeshRenderer::transformBounds(const Bounds& local, const Mat4& m) {
  const Vec3 c = m.multiplyPoint3x4(local.center);
  const Vec3 e = local.extents;
  Vec3 ext;
  for (int r = 0; r < 3; ++r)
    ext[r] = std::fabs(m(r, 0)) * e.x + std::fabs(m(r, 1)) * e.y + std::fabs(m(r, 2)) * e.z;
  Bounds b;
  b.center = c;
  b.extents = ext;
  return b;
}

Bounds MeshRenderer::bounds() const {
  if (!mesh_) return Renderable::bounds();
  return transformBounds(mesh_->bounds(), transform().localToWorldMatrix());
}

void MeshRenderer::collect(const RenderView& view, DrawList& out) {
  if (!mesh_) return;
  const Mat4 model = transform().localToWorldMatrix();
  for (int s = 0; s < mesh_->submeshCount(); ++s) {
    DrawItem& item = out.items.emplace_back();
    fillItem(item, *mesh_, s, static_cast<size_t>(s));
    item.model = model;
    item.distance = (model.getPosition() - view.position).length();
  }
}

}  // namespace vg
