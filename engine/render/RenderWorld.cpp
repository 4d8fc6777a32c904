/*
 * Keeps the live renderers and a parallel array of cull entries, while each renderer stores its
 * own index into both. Adding, removing and reordering must change both arrays and that index
 * together, because removal and invalidation find their entry through it.
 */
#include "engine/render/RenderWorld.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderable.h"

namespace vg {

RenderWorld& RenderWorld::get() { return engine().service<RenderWorld>(); }

RenderWorld* RenderWorld::find() { return Engine::hasCurrent() ? engine().findService<RenderWorld>() : nullptr; }

void RenderWorld::add(Renderable* r) {
  // An index of zero or more means the renderer is already registered, so a second add does
  // nothing.
  if (r->worldIndex_ >= 0) return;
  r->worldIndex_ = static_cast<int>(renderables_.size());
  renderables_.push_back(r);
  CullEntry& e = cull_.emplace_back();
  e.transform = &r->transform();
  e.layerBit = 1u << r->object().layer();
  e.cullable = r->cullable();
}

void RenderWorld::remove(Renderable* r) {
  const int i = r->worldIndex_;
  if (i < 0 || i >= static_cast<int>(renderables_.size()) || renderables_[i] != r) return;
  // The last renderer fills the gap, so removal changes the order: taking index 1 out of four
  // moves index 3 to 1. If r is itself the last, the final line still leaves its index at -1.
  renderables_[i] = renderables_.back();
  renderables_[i]->worldIndex_ = i;
  renderables_.pop_back();
  cull_[i] = cull_.back();
  cull_.pop_back();
  r->worldIndex_ = -1;
}

void RenderWorld::invalidate(const Renderable* r) {
  const int i = r->worldIndex_;
  // Stamp 0 makes the next cull ask the renderer for its box again.
  if (i >= 0 && i < static_cast<int>(renderables_.size()) && renderables_[i] == r) cull_[i].stamp = 0;
}

void RenderWorld::reorder(const std::vector<uint32_t>& keys) {
  const size_t n = renderables_.size();
  if (keys.size() != n) return;
  order_.resize(n);
  for (uint32_t i = 0; i < n; ++i) order_[i] = i;
  std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
    return keys[a] != keys[b] ? keys[a] < keys[b] : a < b;
  });
  movedRenderables_.resize(n);
  movedCull_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    movedRenderables_[i] = renderables_[order_[i]];
    movedCull_[i] = cull_[order_[i]];
  }
  renderables_.swap(movedRenderables_);
  cull_.swap(movedCull_);
  for (size_t i = 0; i < n; ++i) renderables_[i]->worldIndex_ = static_cast<int>(i);
}

void RenderWorld::refreshLayers() {
  if (layerEpoch_ == SceneObject::layerEpoch()) return;
  layerEpoch_ = SceneObject::layerEpoch();
  for (size_t i = 0; i < renderables_.size(); ++i)
    cull_[i].layerBit = 1u << renderables_[i]->object().layer();
}

}  // namespace vg
