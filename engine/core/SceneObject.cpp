/*
 * Runs an object's active state, its components' lifecycle and its place in the scene. Changes to
 * activity or parent end in refreshActive, which works out whether the object runs, wakes or stops
 * its components and goes on to its children. Lifecycle calls may re-enter this code, so flags are
 * set before each call and tested again after it. Components sit in components_ with a parallel
 * componentInfo_ at the same index, and contacts are sent on by the call bits stored there.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace vg {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // Only flags are set here; onDestroy is called by destroyComponents, which has to run earlier if
  // the calls are wanted.
  markDead();
  for (auto& c : components_) {
    c->destroyed_ = true;
  }
}

void SceneObject::setLayer(int layer) {
  // A layer of 40 becomes 31; if the object is already on 31, the epoch stays unchanged.
  const int clamped = std::clamp(layer, 0, 31);
  if (clamped == layer_) return;
  layer_ = clamped;
  ++layerEpoch_;
}

bool SceneObject::dormant() const { return !scene_ || scene_->dormant(); }

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActive();
}

// Only hints to the CPU cache ahead of a switch of this object and its children; no state changes.
void SceneObject::prefetchForSwitch() const {
  for (const auto& c : components_) __builtin_prefetch(c.get());
  for (const Transform* child : transform_.children_) {
    const SceneObject& o = child->object();
    __builtin_prefetch(&o.activeSelf_);
    __builtin_prefetch(&o.transform_.children_);
    __builtin_prefetch(&o.components_);
  }
}

void SceneObject::refreshActive() {
  Transform* p = transform_.parent();
  bool hier = activeSelf_ && (!p || p->object().activeInHierarchy_);
  // Active in the hierarchy is not enough to run: an object in a dormant scene, in none, or queued
  // for destruction keeps its components asleep.
  bool run = hier && scene_ && !scene_->dormant() && !destroyQueued_;
  activeInHierarchy_ = hier;
  if (run != running_) {
    // Set before the calls, so a callback that switches this object again compares against the new
    // state.
    running_ = run;
    if (run) activateComponents();
    else deactivateComponents();
  }
  // Index loop: a call above may reparent children.
  for (size_t i = 0; i < transform_.children_.size(); ++i)
    transform_.children_[i]->object().refreshActive();
}

void SceneObject::activateComponents() {
  // Stops as soon as a callback deactivates the object. A component attached by a callback is
  // woken in attach, and the flags keep this loop from waking it twice.
  for (size_t i = 0; i < components_.size() && running_; ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->awake();
    }
    // Tested again because awake may have disabled or destroyed the component, or switched the
    // object off.
    if (running_ && c->enabled_ && !c->registered_ && !c->destroyed_) enableComponent(c);
  }
}

void SceneObject::deactivateComponents() {
  Engine& e = scene_->engine();
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->registered_) disableComponent(c);
    e.scheduler().stopAll(c);  // routines end with their object's activity
  }
}

void SceneObject::enableComponent(Component* c) {
  Engine& e = scene_->engine();
  // Registered before onEnable, so a nested refresh can't enable it a second time; start is queued
  // only if onEnable left it registered.
  c->registered_ = true;
  countStay(c, 1);
  e.componentActivated(c);
  c->onEnable();
  if (!c->started_ && c->registered_) e.queueStart(c);
}

void SceneObject::disableComponent(Component* c) {
  c->registered_ = false;
  // Has to mirror the count in enableComponent, or the stay counters drift and contacts are
  // skipped or searched for nothing.
  countStay(c, -1);
  scene_->engine().componentDeactivated(c);
  c->onDisable();
}

void SceneObject::parentChanged() {
  Transform* p = transform_.parent();
  if (p && p->object().scene_ != scene_ && p->object().scene_) {
    if (Scene* from = scene_) {
      // Ownership follows the root: the whole tree moves into the parent's scene, so a
      // child of a kept object lives as long as it does.
      Scene* target = p->object().scene_;
      // The new parent is already set, so release would leave this object's old root entry behind;
      // it must be removed first.
      from->rootsChanged(this);
      for (SceneObject* o : tree())
        if (auto owned = from->release(o)) target->adopt(std::move(owned));
    }
  } else if (scene_) {
    scene_->rootsChanged(this);
  }
  refreshActive();
}

int SceneObject::rootIndex() const {
  if (!scene_) return 0;
  const auto& r = scene_->roots_;
  // An object missing from the root list gets the number of roots.
  return static_cast<int>(std::find(r.begin(), r.end(), this) - r.begin());
}

void SceneObject::setRootIndex(int index) {
  if (!scene_) return;
  auto& r = scene_->roots_;
  // Removed before clamping, so the index counts the other roots: in [a, b, c], moving a to 2
  // gives [b, c, a], and so does 9.
  std::erase(r, this);
  index = std::clamp(index, 0, static_cast<int>(r.size()));
  r.insert(r.begin() + index, this);
}

Component* SceneObject::attach(std::unique_ptr<Component> component, const TypeInfo& type,
                               uint32_t calls) {
  Component* c = component.get();
  c->object_ = this;
  c->type_ = &type;
  c->casts_ = CastCache::of(*c);
  // Needed before enabling, since countStay reads these bits.
  c->calls_ = calls;
  components_.push_back(std::move(component));
  componentInfo_.push_back({c->casts_, c->calls_});
  // On an object that isn't running, awake waits for activateComponents.
  if (running_) {
    c->awoken_ = true;
    c->awake();
    if (running_ && c->enabled_ && !c->registered_ && !c->destroyed_) enableComponent(c);
  }
  return c;
}

Component* SceneObject::addComponent(const TypeInfo& type) {
  if (!type.create) {
    log::error("Cannot add component " + type.name + ": it is abstract", this);
    return nullptr;
  }
  return attach(type.create(), type, type.calls);
}

Component* SceneObject::getComponent(const TypeInfo& type) const {
  for (const auto& c : components_)
    if (!c->destroyed_ && c->type_->isA(type)) return c.get();
  return nullptr;
}

Component* SceneObject::getComponent(std::string_view typeName) const {
  const TypeInfo* t = TypeRegistry::instance().find(typeName);
  return t ? getComponent(*t) : nullptr;
}

// Offers the method to components whether or not they are enabled, and returns true if at least
// one took it.
bool SceneObject::sendMessage(std::string_view method, const MethodArg& arg) {
  bool any = false;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (c->callMethod(method, arg)) any = true;
  }
  return any;
}

// Enter and exit go only to the components whose class answers them.
void SceneObject::dispatchCollisionEnter(const Collision& col) {
  forEachAnswering(calls::CollisionEnterExit, [&](Component* c) {
    c->onCollisionEnter(col);
    return true;
  });
}
// The stays go only to the registered components that answer them: none registered, no look.
void SceneObject::dispatchCollisionStay(const Collision& col) {
  if (collisionStays_ <= 0) return;
  forEachAnswering(calls::CollisionStay, [&](Component* c) {
    c->onCollisionStay(col);
    return true;
  });
}
void SceneObject::dispatchCollisionExit(const Collision& col) {
  forEachAnswering(calls::CollisionEnterExit, [&](Component* c) {
    c->onCollisionExit(col);
    return true;
  });
}
void SceneObject::dispatchTriggerEnter(Collider& other) {
  forEachAnswering(calls::TriggerEnterExit, [&](Component* c) {
    c->onTriggerEnter(other);
    return true;
  });
}
void SceneObject::dispatchTriggerStay(Collider& other) {
  if (triggerStays_ <= 0) return;
  forEachAnswering(calls::TriggerStay, [&](Component* c) {
    c->onTriggerStay(other);
    return true;
  });
}

// Keeps the number of registered components that answer each stay call, so a count of zero lets
// dispatch and answers stop at once.
void SceneObject::countStay(const Component* c, int by) {
  if (c->calls_ & calls::TriggerStay) triggerStays_ += by;
  if (c->calls_ & calls::CollisionStay) collisionStays_ += by;
}

bool SceneObject::answers(uint32_t call) const {
  // Most objects a contact reaches have no live component that answers: known without a walk.
  if ((call == calls::TriggerStay && triggerStays_ <= 0) ||
      (call == calls::CollisionStay && collisionStays_ <= 0))
    return false;
  for (size_t i = 0; i < components_.size(); ++i) {
    // The stored bits rule out most candidates without touching the component itself.
    if (!(componentInfo_[i].calls & call)) continue;
    const Component* c = components_[i].get();
    if (c->alive() && c->isActiveAndEnabled()) return true;
  }
  return false;
}
void SceneObject::dispatchTriggerExit(Collider& other) {
  forEachAnswering(calls::TriggerEnterExit, [&](Component* c) {
    c->onTriggerExit(other);
    return true;
  });
}

// Lists this object and all below it, parents before children, as a snapshot that stays usable
// while the objects move between scenes.
std::vector<SceneObject*> SceneObject::tree() {
  std::vector<SceneObject*> out;
  std::vector<SceneObject*> stack{this};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    out.push_back(o);
    const auto& children = o->transform_.children_;
    // Pushed in reverse so the first child is popped first: a root with children a (holding a1)
    // and b gives root, a, a1, b.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->object());
  }
  return out;
}

std::string SceneObject::path() const {
  std::string p = name_;
  for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->object().name() + "/" + p;
  return p;
}

void SceneObject::removeComponent(Component* c, bool) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [c](const auto& u) { return u.get() == c; });
  if (it == components_.end()) return;
  std::unique_ptr<Component> owned = std::move(*it);
  // Uses the position from the iterator, so it must come before the erase that invalidates it;
  // both arrays have to lose the same index.
  componentInfo_.erase(componentInfo_.begin() + (it - components_.begin()));
  components_.erase(it);
  // The engine takes over the component; without a scene it is freed on return.
  if (scene_) scene_->engine().bury(std::move(owned));
}

void SceneObject::destroyComponents() {
  for (auto& c : components_) {
    if (c->destroyed_) continue;
    // A component that never woke gets no onDestroy.
    if (c->awoken_) c->onDestroy();
  }
}

}  // namespace vg
