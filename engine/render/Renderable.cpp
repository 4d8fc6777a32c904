/*
 * Ties a drawable component to the render world and fills its draw items. Enabling registers it
 * and disabling removes it, while fillItem works out material, colour and texture placement and
 * remembers the result for slot 0. Code that swaps a material or the block must null the cache's
 * material pointer; edits made in place on a material show up through its version number.
 */
#include "engine/render/Renderable.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderWorld.h"

namespace vg {

void Renderable::describe(TypeBuilder<Renderable>& b) { b.field("sortingOrder", &Renderable::sortingOrder); }
VG_REGISTER(Renderable, "Renderable")

void Renderable::onEnable() { RenderWorld::get().add(this); }
void Renderable::boundsChanged() const {
  if (worldIndex_ >= 0)
    if (RenderWorld* w = RenderWorld::find()) w->invalidate(this);
}

void Renderable::onDisable() {
  if (RenderWorld* w = RenderWorld::find()) w->remove(this);
}

void Renderable::setSharedMaterials(std::vector<MaterialPtr> list) {
  itemCache_.material = nullptr;
  materials_ = std::move(list);
  instanced_.assign(materials_.size(), false);
}

void Renderable::setSharedMaterial(MaterialPtr m) {
  itemCache_.material = nullptr;
  // Only slot 0 is replaced; further slots keep their materials and their instanced flags.
  if (materials_.empty()) {
    materials_.push_back(std::move(m));
    instanced_.push_back(false);
  } else {
    materials_[0] = std::move(m);
    instanced_[0] = false;
  }
}

MaterialPtr Renderable::material() {
  // A renderer with no materials first gets a default one, so slot 0 exists by the time it is
  // returned.
  if (materials_.empty()) setSharedMaterial(std::make_shared<Material>());
  materials();
  return materials_[0];
}

const std::vector<MaterialPtr>& Renderable::materials() {
  for (size_t i = 0; i < materials_.size(); ++i) {
    // Slots already copied are skipped, so repeated calls return the same private materials; a
    // null slot stays null.
    if (instanced_[i] || !materials_[i]) continue;
    auto copy = std::make_shared<Material>(*materials_[i]);
    copy->name = materials_[i]->name + " (Instance)";
    materials_[i] = std::move(copy);
    instanced_[i] = true;
    itemCache_.material = nullptr;
  }
  return materials_;
}

void Renderable::setPropertyBlock(const MaterialPropertyBlock& block) {
  block_ = block;
  itemCache_.material = nullptr;  // the copy's version says nothing about its values
}

void Renderable::setPropertyColor(std::string_view name, Color c) {
  block_.setColor(name, c);
  itemCache_.material = nullptr;
}

int64_t Renderable::currentFrame() { return Time::frameCount(); }

namespace {
bool onlyColours(const MaterialPropertyBlock& b) {
  if (!b.textures().empty()) return false;
  for (const auto& v : b.values())
    if (v.name != "_Color" && v.name != "_ColorTint") return false;
  return true;
}
}  // namespace

void Renderable::fillItem(DrawItem& item, const Mesh& mesh, int submesh, size_t i) const {
  ItemCache& c = itemCache_;
  // This raw pointer may be followed because every change of a slot nulls it first, so it names a
  // material still held by a slot or the static error material.
  const Material* m = c.material;
  // The first slot's material as last time, if neither it nor the block changed.
  const bool cached = i == 0 && m && m->id() == c.materialId &&
                      m->properties().version() == c.materialVersion &&
                      block_.version() == c.blockVersion;
  if (!cached) {
    static const MaterialPtr errorMaterial = std::make_shared<Material>(Shader::error());
    // An absent or null slot falls back to the last material: with two materials, index 2 uses
    // slot 1. The error material steps in when the list is empty or that last one is null.
    m = i < materials_.size() && materials_[i]
            ? materials_[i].get()
            : (materials_.empty() ? errorMaterial.get() : materials_.back().get());
    if (!m) m = errorMaterial.get();
  }
  item.mesh = &mesh;
  item.submesh = submesh;
  item.material = m;
  item.shader = &m->shader()->effective();
  item.queue = m->renderQueue();
  item.sortingOrder = sortingOrder;
  if (!cached) {
    ItemCache fresh;
    fresh.material = m;
    fresh.materialId = m->id();
    fresh.materialVersion = m->properties().version();
    fresh.blockVersion = block_.version();
    const auto& mp = m->properties();
    const Color color = block_.has("_Color") ? block_.getColor("_Color") : mp.getColor("_Color");
    const Color tint =
        block_.has("_ColorTint") ? block_.getColor("_ColorTint") : mp.getColor("_ColorTint");
    fresh.color = color * tint;
    const auto* tex = block_.findTexture("_MainTex");
    if (!tex) tex = mp.findTexture("_MainTex");
    if (tex) fresh.uvST = tex->st;
    // Colour-only blocks still batch: the colour travels per instance.
    fresh.batches = block_.isEmpty() || onlyColours(block_);
    // Only slot 0 is cached. Other slots return here, so their property lookups run again on each
    // call.
    if (i != 0) {
      item.color = fresh.color;
      item.uvST = fresh.uvST;
      item.block = fresh.batches ? nullptr : &block_;
      return;
    }
    c = fresh;
  }
  item.color = c.color;
  item.uvST = c.uvST;
  item.block = c.batches ? nullptr : &block_;
}

}  // namespace vg
