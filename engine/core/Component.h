#pragma once
// Base of every behaviour attached to a scene object. A component overrides
// the lifecycle calls it answers; the per-frame lists only hold components
// whose type overrides update, fixedUpdate or lateUpdate.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/CallList.h"
#include "engine/core/MethodArg.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace vg {

class SceneObject;
class Transform;
class TypeInfo;
class CastCache;
class Collider;
struct Collision;
template <class T>
class TypeBuilder;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  const std::string& name() const;
  const TypeInfo& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const { return registered_; }

  template <class T>
  T* getComponent() const;

  // Lifecycle. awake and onEnable run when the object first becomes active in
  // a live scene; start runs before the component's first frame or step.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // Contacts and triggers, called by the physics layer.
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionStay(const Collision&) {}
  virtual void onCollisionExit(const Collision&) {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}

  // Animation callbacks, called by the animation layer.
  virtual void onAnimatorMove() {}
  virtual void onAnimatorIK(int layer) {}

  // Application events.
  virtual void onApplicationPause(bool paused) {}
  virtual void onApplicationFocus(bool focused) {}
  virtual void onApplicationQuit() {}

  // Delayed calls of a registered no-argument method, by name, in game time.
  void invoke(std::string_view method, float delay);
  void invokeRepeating(std::string_view method, float delay, float rate);
  void cancelInvoke();
  void cancelInvoke(std::string_view method);
  bool isInvoking() const;
  bool isInvoking(std::string_view method) const;

  // Routines: run synchronously up to their first wait; stopped when the
  // object is deactivated or destroyed.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(RoutineHandle handle);
  void stopAllRoutines();

  // Calls a registered method on this component by name; false when the type
  // has no such method or the argument does not fit.
  bool callMethod(std::string_view method, const MethodArg& arg = {});

  VG_TYPE(Component)
  friend class SceneObject;
  friend class Engine;
  friend class CallList;
  friend class TypeRegistry;
  friend class Scheduler;
  friend class ObjectLoader;
  friend class ObjectCloner;

  SceneObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  CastCache* casts_ = nullptr;  // its class's cast table, set when attached
  uint32_t calls_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool registered_ = false;  // in the engine's call lists (active and enabled)
  bool destroyed_ = false;
  // Bumped to stop every routine / cancel every delayed call at once.
  uint32_t routineEpoch_ = 0;
  uint32_t invokeEpoch_ = 0;
  int32_t slots_[calls::kListCount] = {-1, -1, -1};
  int16_t buckets_[calls::kListCount] = {-1, -1, -1};
};

}  // namespace vg

#include "engine/core/SceneObject.h"

template <class T>
T* vg::Component::getComponent() const {
  return object_->getComponent<T>();
}
