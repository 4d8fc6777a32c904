/*
 * Turns a mesh and its materials into draw items, one per sub-mesh, and keeps the world bounds and
 * tiling factors between calls. awake resolves the data-file names into a mesh and a shared
 * material. From then on bounds and collect both go through refresh, which recomputes the cached
 * values when the transform, the mesh, its local bounds or the tile size has changed. The box
 * projection lives in tileFactors and boxUv: tiledCopy bakes it into a new mesh, while collect
 * just sends the factors along with the item.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderView.h"
#include "engine/render/SharedMaterials.h"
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
  // A mesh set before awake wins over the primitive name. An unknown name leaves mesh_ null, and
  // collect then draws nothing.
  if (!mesh_ && !primitive.empty()) {
    PrimitiveType t;
    if (primitiveByName(primitive, t)) mesh_ = Mesh::primitive(t);
    else log::error("MeshRenderer: unknown primitive \"" + primitive + "\"", &object());
  }
  const bool tiled = mesh_ && textureTile.x > 0.0f && textureTile.y > 0.0f;
  if (sharedMaterials().empty() && (!shaderName.empty() || !texture.empty() || mesh_)) {
    MaterialPtr m = SharedMaterials::get().find(shaderName, color, texture);
    // Tiling needs the texture to wrap; the cached texture is shared, and
    // wrapping changes nothing for renderers that stay inside 0..1.
    if (tiled)
      if (TexturePtr t = m->mainTexture(); t && !t->repeat) {
        t->repeat = true;
        // The version bump marks the shared texture as changed; the repeat test above keeps later
        // renderers from bumping it again.
        ++t->version;
      }
    setSharedMaterial(std::move(m));
  }
}

// Repeats along each axis: x and y serve u along x and v along y, z and w serve u and v along z.
// Scale (12, 6, 9) with tile (2, 3) gives (6, 2, 4.5, 3). Both tile parts must be non-zero, which
// refresh checks before calling.
Vec4 MeshRenderer::tileFactors(Vec3 scale, Vec2 tile) {
  return {scale.x / tile.x, scale.y / tile.y, scale.z / tile.x, scale.z / tile.y};
}

Vec2 MeshRenderer::boxUv(Vec3 p, Vec3 n, Vec4 k) {
  // Units from the mesh's lower corner; u runs across the face, v up it (on
  // top and bottom faces, v runs along z). GlBackend's vertex shader does the same.
  const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  // Ties go to the top and bottom mapping first, then to the x faces, so a normal of (0.7, 0.7, 0)
  // is mapped from above.
  if (ay >= ax && ay >= az) return {p.x * k.x, p.z * k.w};
  if (ax >= az) return {p.z * k.z, p.y * k.y};
  return {p.x * k.x, p.y * k.y};
}

MeshPtr MeshRenderer::tiledCopy(const Mesh& mesh, Vec3 scale, Vec2 tile) {
  auto out = std::make_shared<Mesh>(mesh);
  // The corner comes from the source's stored bounds, so these must be up to date with its
  // vertices.
  const Vec3 lo = mesh.bounds().min();
  const Vec4 k = tileFactors(scale, tile);
  out->uv.resize(out->vertices.size());
  for (size_t i = 0; i < out->vertices.size(); ++i) {
    // Vertices without a normal are treated as facing up and get the x/z mapping.
    const Vec3 n = i < out->normals.size() ? out->normals[i] : Vec3::up();
    out->uv[i] = boxUv(out->vertices[i] - lo, n, k);
  }
  out->markChanged();
  return out;
}

Bounds MeshRenderer::transformBounds(const Bounds& local, const Mat4& m) {
  const Vec3 c = m.multiplyPoint3x4(local.center);
  const Vec3 e = local.extents;
  Vec3 ext;
  // Absolute values keep the axes from cancelling, so the result covers all eight corners. A box
  // with extents 1 turned 45 degrees about y gets an x extent of 0.707 + 0.707 = 1.414.
  for (int r = 0; r < 3; ++r)
    ext[r] = std::fabs(m(r, 0)) * e.x + std::fabs(m(r, 1)) * e.y + std::fabs(m(r, 2)) * e.z;
  Bounds b;
  b.center = c;
  b.extents = ext;
  return b;
}

void MeshRenderer::refresh() const {
  const Transform& t = transform();
  const Bounds& local = mesh_->bounds();
  const uint64_t now = Transform::currentStamp();
  // The local bounds are compared as well as the pointer, because a mesh edited in place keeps its
  // address.
  if (cachedMesh_ == mesh_.get() && cachedLocal_.center == local.center &&
      cachedLocal_.extents == local.extents && cachedTile_ == textureTile) {
    // Seen at this stamp already (culling, then collecting): nothing moved since.
    if (stamp_ == now) return;
    // Moving the stamp forward lets the next call at this stamp take the shorter exit above.
    if (stamp_ != 0 && !t.changedSince(stamp_)) {
      stamp_ = now;
      return;
    }
  }
  worldBounds_ = transformBounds(local, t.localToWorldMatrix());
  const bool tiled = textureTile.x > 0.0f && textureTile.y > 0.0f;
  tileFactors_ = tiled ? tileFactors(t.lossyScale(), textureTile) : Vec4{0, 0, 0, 0};
  cachedMesh_ = mesh_.get();
  cachedLocal_ = local;
  cachedTile_ = textureTile;
  stamp_ = Transform::currentStamp();
}

Bounds MeshRenderer::bounds() const {
  if (!mesh_) return Renderable::bounds();
  refresh();
  return worldBounds_;
}

void MeshRenderer::collect(const RenderView& view, DrawList& out) {
  if (!mesh_) return;
  refresh();
  const Mat4& model = transform().localToWorldMatrix();
  const Vec3 at = model.getPosition();
  // Measured from the object's origin, so the sub-meshes all share one distance.
  const float distance = (at - view.position).length();
  for (int s = 0; s < mesh_->submeshCount(); ++s) {
    DrawItem& item = out.items.emplace_back();
    fillItem(item, *mesh_, s, static_cast<size_t>(s));
    item.model = model;
    item.tile = tileFactors_;
    item.distance = distance;
  }
}

}  // namespace vg
