/*
 * Copies a tree of scene objects in two passes. build creates the objects and components, parents
 * first, and records each original at the same index as its copy. clone then sorts those pairs
 * into a CloneContext and runs each field's copy function, where map turns references into the
 * tree towards the copy. Anything that cannot be copied directly sets ctx.refused or makes build
 * return false, and clone then drops the partial copy and returns an empty list.
 */
#include "engine/core/ObjectCloner.h"

#include <algorithm>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Templates.h"

namespace vg {

// Binary search, so objects must be sorted with the same std::less. Null and objects outside the
// tree are not found and come back unchanged, so outside references keep their target.
SceneObject* CloneContext::map(const SceneObject* original) const {
  auto it = std::lower_bound(objects.begin(), objects.end(), original,
                             [](const auto& entry, const SceneObject* o) {
                               return std::less<const SceneObject*>()(entry.first, o);
                             });
  if (it != objects.end() && it->first == original) return it->second;
  return const_cast<SceneObject*>(original);
}

// Looks the component up by type on the mapped object, and refuses where findComponentForRef would
// throw.
Component* findComponentForCopy(const Component& original, const TypeInfo& wanted,
                                CloneContext& ctx) {
  Component* c = ctx.map(&original.object())->getComponent(original.type());
  if (!c || !c->type().isA(wanted)) {
    ctx.refuse();
    return nullptr;
  }
  return c;
}

void FieldCopy<TemplateRef>::copy(TemplateRef& dst, const TemplateRef& src, CloneContext& ctx) {
  dst.name = src.name;
  // Reading an unknown name from the data form fails, so it is refused here too.
  if (!src.name.empty() && !Engine::current().templates().exists(src.name)) ctx.refuse();
}

void FieldCopy<EventList>::copy(EventList& dst, const EventList& src, CloneContext& ctx) {
  dst.calls.clear();
  // Clearing first gives fresh calls, so no argument or target of the old list stays behind.
  dst.calls.resize(src.calls.size());
  for (size_t i = 0; i < src.calls.size(); ++i) {
    const EventCall& from = src.calls[i];
    EventCall& to = dst.calls[i];
    to.method = from.method;
    if (!from.component.empty()) {
      to.component = from.component;
      const TypeInfo* t = TypeRegistry::instance().find(from.component);
      if (!t || !t->findMethod(from.method)) ctx.refuse();
    }
    // The data form holds an object argument or a plain one, and no other object.
    if (SceneObject* a = from.argObject.get())
      to.argObject = Ref<SceneObject>(ctx.map(a));
    else if (auto* f = std::get_if<float>(&from.arg))
      to.arg = *f;
    else if (!std::holds_alternative<Object*>(from.arg))
      to.arg = from.arg;
    to.target = Ref<SceneObject>(ctx.map(from.target.get()));
  }
}

void copyRecordFields(const TypeInfo& type, void* dst, const void* src, CloneContext& ctx) {
  for (const FieldInfo& f : type.fields) {
    if (!f.copy) {
      ctx.refuse();
      return;
    }
    f.copy(dst, src, ctx);
  }
}

namespace {

size_t treeSize(const SceneObject& o) {
  size_t n = 1;
  for (const Transform* c : o.transform().children()) n += treeSize(c->object());
  return n;
}

}  // namespace

std::vector<std::unique_ptr<SceneObject>> ObjectCloner::clone(const SceneObject& original) {
  std::vector<std::unique_ptr<SceneObject>> out;
  std::vector<const SceneObject*> originals;
  // The objects and their components first, in the loader's order, so that
  // component references find every component of the copy; then the fields.
  const size_t n = treeSize(original);
  out.reserve(n);
  originals.reserve(n);
  if (!build(original, nullptr, out, originals)) return {};

  CloneContext ctx;
  ctx.objects.reserve(n);
  for (size_t i = 0; i < n; ++i) ctx.objects.emplace_back(originals[i], out[i].get());
  std::sort(ctx.objects.begin(), ctx.objects.end(), [](const auto& a, const auto& b) {
    return std::less<const SceneObject*>()(a.first, b.first);
  });

  for (size_t i = 0; i < n; ++i) {
    const auto& from = originals[i]->components_;
    const auto& to = out[i]->components_;
    // build skipped dead components, so k counts only live ones: for A, dead B, C the copy holds A
    // and C, and C is found at k = 1.
    size_t k = 0;
    for (const auto& c : from) {
      if (!c->alive()) continue;
      const TypeInfo& type = c->type();
      Component* copy = to[k++].get();
      void* dst = type.fromComponent(copy);
      const void* src = type.fromComponent(c.get());
      for (const FieldInfo& f : type.fields) f.copy(dst, src, ctx);
      if (ctx.refused) return {};
    }
  }
  return out;
}

bool ObjectCloner::build(const SceneObject& src, Transform* parent,
                         std::vector<std::unique_ptr<SceneObject>>& out,
                         std::vector<const SceneObject*>& originals) {
  auto owned = std::make_unique<SceneObject>(src.name());
  SceneObject& o = *owned;
  if (parent) {
    o.transform_.parent_ = parent;
    parent->children_.push_back(&o.transform_);
  }
  // Added before the children are built, so that parents come first and out[i] matches
  // originals[i]. o stays valid, since moving the pointer leaves the object in place.
  out.push_back(std::move(owned));
  originals.push_back(&src);
  o.setTag(src.tag());
  o.setLayer(src.layer());
  o.activeSelf_ = src.activeSelf();  // dormant: no calls yet
  const Transform& t = src.transform();
  o.transform_.setLocalPosition(t.localPosition());
  o.transform_.setLocalRotation(t.localRotation());
  o.transform_.setLocalScale(t.localScale());

  o.components_.reserve(src.components_.size());
  o.componentInfo_.reserve(src.components_.size());
  for (const auto& c : src.components_) {
    if (!c->alive()) continue;
    const TypeInfo& type = c->type();
    if (!type.create) return false;
    // Checked before attaching, so clone can call f.copy for these types without a null test.
    for (const FieldInfo& f : type.fields)
      if (!f.copy) return false;
    Component* copy = o.attach(type.create(), type, type.calls);
    copy->enabled_ = c->enabled();
  }
  o.transform_.children_.reserve(t.children_.size());
  for (const Transform* child : t.children_)
    if (!build(child->object(), &o.transform_, out, originals)) return false;
  return true;
}

}  // namespace vg
