#include "engine/render/RenderWorld.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderable.h"

namespace vg {

RenderWorld& RenderWorld::get() { return engine().service<RenderWorld>(); }

RenderWorld* RenderWorld::find() { return Engine::hasCurrent() ? engine().findService<RenderWorld>() : nullptr; }

void RenderWorld::add(Renderable* r) {
  if (r->worldIndex_ >= 0) return;
  r->worldIndex_ = static_cast<int>(renderables_.size());
  renderables_.push_back(r);
}

void RenderWorld::remove(Renderable* r) {
  const int i = r->worldIndex_;
  if (i < 0 || i >= static_cast<int>(renderables_.size()) || renderables_[i] != r) return;
  renderables_[i] = renderables_.back();
  renderables_[i]->worldIndex_ = i;
  renderables_.pop_back();
  r->worldIndex_ = -1;
}

}  // namespace vg
