#pragma once
// A named object in a scene: a transform, a layer, a tag, an active flag and
// the components attached to it.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/CastCache.h"
#include "engine/core/MethodArg.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace vg {

class Component;
class Scene;
class TypeInfo;
class Collider;
struct Collision;

namespace calls {
// Beside the per-frame lists: the type answers the physics layer's and the animator's calls.
enum : uint32_t {
  TriggerStay = 1u << 3,
  CollisionStay = 1u << 4,
  AnimatorMove = 1u << 5,
  AnimatorIK = 1u << 6,
  TriggerEnterExit = 1u << 7,
  CollisionEnterExit = 1u << 8,
};
}  // namespace calls

class SceneObject final : public Object {
 public:
  explicit SceneObject(std::string name = "Object");
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  int layer() const { return layer_; }
  void setLayer(int layer);
  // Bumped by every layer change anywhere: readers that cache layers re-read them then.
  static uint64_t layerEpoch() { return layerEpoch_; }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);
  // A hint before switching many objects: starts loading what setActive will touch (the
  // components and the children) into the cache.
  void prefetchForSwitch() const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  // Template prototypes and objects being loaded get no lifecycle calls.
  bool dormant() const;
  // Active in a live scene: its components receive lifecycle calls.
  bool running() const { return running_; }

  // Components.
  template <class T>
  T* addComponent();
  Component* addComponent(const TypeInfo& type);
  // Adds a component created elsewhere (used by the loader).
  Component* attach(std::unique_ptr<Component> component, const TypeInfo& type, uint32_t calls);

  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;
  Component* getComponent(const TypeInfo& type) const;
  Component* getComponent(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the named method on every component that has it; false when none did.
  bool sendMessage(std::string_view method, const MethodArg& arg = {});

  // Lifecycle calls to contacts and triggers go through these.
  void dispatchCollisionEnter(const struct Collision& c);
  void dispatchCollisionStay(const struct Collision& c);
  void dispatchCollisionExit(const struct Collision& c);
  void dispatchTriggerEnter(class Collider& other);
  void dispatchTriggerStay(class Collider& other);
  void dispatchTriggerExit(class Collider& other);
  // Whether a live component here answers the stay calls (the others never get them).
  bool answersCollisionStay() const { return answers(calls::CollisionStay); }
  bool answersTriggerStay() const { return answers(calls::TriggerStay); }
  // Calls f(component) for each live, enabled component whose class answers call (one of
  // calls::*), without reading the others; f returns false to stop.
  template <class F>
  void forEachAnswering(uint32_t call, F&& f);

  // "a/b/c" path from the scene root, for messages.
  std::string path() const;
  // This object and all below it, parents before children, in sibling order.
  std::vector<SceneObject*> tree();

 private:
  friend class Scene;
  friend class Transform;
  friend class Engine;
  friend class Component;
  friend class ObjectLoader;
  friend class ObjectCloner;
  friend class Templates;
  friend class SceneManager;

  void refreshActive();
  void parentChanged();
  int rootIndex() const;
  void setRootIndex(int index);
  void enableComponent(Component* c);
  void disableComponent(Component* c);
  void activateComponents();
  void deactivateComponents();
  void destroyComponents();
  void removeComponent(Component* c, bool immediate);
  bool answers(uint32_t call) const;
  void countStay(const Component* c, int by);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  inline static uint64_t layerEpoch_ = 1;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool running_ = false;  // active in a live scene: components get their calls
  bool destroyQueued_ = false;
  Scene* scene_ = nullptr;
  size_t sceneIndex_ = 0;  // slot in the scene's storage
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
  // Beside each component, what a search or a dispatch asks first: its class's cast table and
  // the calls it answers. Packed, so looking through someone else's object reads a line or two
  // instead of every component.
  struct ComponentInfo {
    CastCache* casts;
    uint32_t calls;
  };
  std::vector<ComponentInfo> componentInfo_;
  // Registered components that answer the stay calls.
  int triggerStays_ = 0;
  int collisionStays_ = 0;
};

namespace detail {
template <class T>
constexpr uint32_t callMask() {
  uint32_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) mask |= 1u << 0;
  if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) mask |= 1u << 1;
  if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) mask |= 1u << 2;
  // An override declared private cannot be named here; it is an override all the same.
  if constexpr (requires { &T::onTriggerStay; }) {
    if constexpr (!std::is_same_v<decltype(&T::onTriggerStay), void (Component::*)(Collider&)>)
      mask |= calls::TriggerStay;
  } else {
    mask |= calls::TriggerStay;
  }
  if constexpr (requires { &T::onCollisionStay; }) {
    if constexpr (!std::is_same_v<decltype(&T::onCollisionStay),
                                  void (Component::*)(const Collision&)>)
      mask |= calls::CollisionStay;
  } else {
    mask |= calls::CollisionStay;
  }
  if constexpr (requires { &T::onAnimatorMove; }) {
    if constexpr (!std::is_same_v<decltype(&T::onAnimatorMove), void (Component::*)()>)
      mask |= calls::AnimatorMove;
  } else {
    mask |= calls::AnimatorMove;
  }
  if constexpr (requires { &T::onAnimatorIK; }) {
    if constexpr (!std::is_same_v<decltype(&T::onAnimatorIK), void (Component::*)(int)>)
      mask |= calls::AnimatorIK;
  } else {
    mask |= calls::AnimatorIK;
  }
  // Enter and exit come as a pair: answering either takes both.
  if constexpr (requires { &T::onTriggerEnter; &T::onTriggerExit; }) {
    if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(Collider&)> ||
                  !std::is_same_v<decltype(&T::onTriggerExit), void (Component::*)(Collider&)>)
      mask |= calls::TriggerEnterExit;
  } else {
    mask |= calls::TriggerEnterExit;
  }
  if constexpr (requires { &T::onCollisionEnter; &T::onCollisionExit; }) {
    if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter),
                                  void (Component::*)(const Collision&)> ||
                  !std::is_same_v<decltype(&T::onCollisionExit),
                                  void (Component::*)(const Collision&)>)
      mask |= calls::CollisionEnterExit;
  } else {
    mask |= calls::CollisionEnterExit;
  }
  return mask;
}
}  // namespace detail

}  // namespace vg

#include "engine/core/CastCache.h"
#include "engine/core/Component.h"

template <class T>
T* vg::SceneObject::addComponent() {
  static_assert(std::is_base_of_v<Component, T>);
  auto* c = new T();
  return static_cast<T*>(attach(std::unique_ptr<Component>(c), typeInfo<T>(), detail::callMask<T>()));
}

// The packed cast tables rule out the components that cannot be a T without reading them.
template <class T>
T* vg::SceneObject::getComponent() const {
  const int s = CastCache::slot<T>();
  for (size_t i = 0; i < components_.size(); ++i) {
    if (s < CastCache::kSlots && componentInfo_[i].casts->offset(s) == CastCache::kNone) continue;
    Component* c = components_[i].get();
    if (!c->destroyed_)
      if (T* t = componentCast<T>(c, componentInfo_[i].casts)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> vg::SceneObject::getComponents() const {
  std::vector<T*> out;
  const int s = CastCache::slot<T>();
  for (size_t i = 0; i < components_.size(); ++i) {
    if (s < CastCache::kSlots && componentInfo_[i].casts->offset(s) == CastCache::kNone) continue;
    Component* c = components_[i].get();
    if (!c->destroyed_)
      if (T* t = componentCast<T>(c, componentInfo_[i].casts)) out.push_back(t);
  }
  return out;
}

template <class T>
T* vg::SceneObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_ && !dormant()) return nullptr;
  if (T* t = getComponent<T>()) return t;
  for (Transform* child : transform_.children()) {
    SceneObject& o = child->object();
    if (!includeInactive && !o.activeSelf()) continue;
    if (T* t = o.getComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> vg::SceneObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeSelf_) return out;
  for (T* t : getComponents<T>()) out.push_back(t);
  for (Transform* child : transform_.children()) {
    auto sub = child->object().getComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

template <class T>
T* vg::SceneObject::getComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* found = t->object().getComponent<T>()) return found;
  return nullptr;
}

template <class F>
void vg::SceneObject::forEachAnswering(uint32_t call, F&& f) {
  for (size_t i = 0; i < components_.size(); ++i) {
    if (!(componentInfo_[i].calls & call)) continue;
    Component* c = components_[i].get();
    if (c->alive() && c->isActiveAndEnabled() && !f(c)) return;
  }
}
