/*
 * Implements the parts of a component that need its object or the engine. Enabling goes through
 * the scene object, while delayed calls and routines are handed to the engine's scheduler with
 * this component as owner. Methods called by name are looked up in the component's type record.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

namespace vg {

void Component::describe(TypeBuilder<Component>&) {}
VG_REGISTER(vg::Component, "Component")

Component::~Component() { markDead(); }

Transform& Component::transform() const { return object_->transform(); }
const std::string& Component::name() const { return object_->name(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // While the object is not running, only the flag changes. registered_ below keeps a component
  // from being enabled or disabled twice.
  if (!object_ || !object_->running() || destroyed_) return;
  if (enabled && !registered_) object_->enableComponent(this);
  else if (!enabled && registered_) object_->disableComponent(this);
}

void Component::invoke(std::string_view method, float delay) {
  // A rate of 0 marks a single call.
  invokeRepeating(method, delay, 0.0f);
}

void Component::invokeRepeating(std::string_view method, float delay, float rate) {
  const MethodInfo* m = type_ ? type_->findMethod(method) : nullptr;
  if (!m) {
    log::error("Trying to invoke method " + (type_ ? type_->name : std::string("?")) + "." +
                   std::string(method) + " that is not registered",
               object_);
    return;
  }
  Engine& e = Engine::current();
  // The due time is absolute game time: at time 10 with a delay of 2, the first call is due at 12.
  e.scheduler().invoke(this, m, method, e.clock().time + delay, rate);
}

void Component::cancelInvoke() { Engine::current().scheduler().cancelInvoke(this, {}); }
void Component::cancelInvoke(std::string_view method) {
  // An empty name is what the overload without arguments passes to cancel everything, so it is
  // stopped here; isInvoking does likewise.
  if (method.empty()) return;
  Engine::current().scheduler().cancelInvoke(this, method);
}
bool Component::isInvoking() const { return Engine::current().scheduler().isInvoking(this, {}); }
bool Component::isInvoking(std::string_view method) const {
  return !method.empty() && Engine::current().scheduler().isInvoking(this, method);
}

RoutineHandle Component::startRoutine(Routine routine) {
  if (!object_ || !object_->running()) {
    log::error("Routine cannot be started: " + (object_ ? object_->name() : std::string("?")) +
                   " is inactive",
               object_);
    return {};
  }
  Engine& e = Engine::current();
  return e.scheduler().start(this, std::move(routine), e.clock());
}

void Component::stopRoutine(RoutineHandle handle) {
  if (handle) Engine::current().scheduler().stop(handle);
}

void Component::stopAllRoutines() { Engine::current().scheduler().stopAll(this); }

bool Component::callMethod(std::string_view method, const MethodArg& arg) {
  const MethodInfo* m = type_ ? type_->findMethod(method) : nullptr;
  // Unlike invokeRepeating, an unknown name is not logged, only reported through the result.
  if (!m) return false;
  return m->call(type_->fromComponent(this), arg);
}

}  // namespace vg
