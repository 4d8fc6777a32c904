/*
 * Runs the wired calls in order, then the plain listeners. A call reaches either one named
 * component or, with no component named, whatever on the target answers the message.
 */
#include "engine/core/EventList.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace vg {

void EventList::invoke() const { invoke(MethodArg{}); }

void EventList::invoke(const MethodArg& value) const {
  // Both lists are copied, so a callee may change this list while it runs.
  auto calls = this->calls;
  auto listeners = listeners_;
  for (const EventCall& call : calls) {
    SceneObject* target = call.target.get();
    if (!target) continue;  // target gone: nothing to call
    MethodArg objectArg;
    if (call.argObject) objectArg = static_cast<Object*>(call.argObject.get());
    // An argument object wins over the call's own argument; the passed value fills in when neither
    // is set.
    const MethodArg& arg = call.argObject                                 ? objectArg
                           : std::holds_alternative<std::monostate>(call.arg) ? value
                                                                            : call.arg;
    bool done = false;
    if (call.component.empty()) {
      done = target->sendMessage(call.method, arg);
    } else if (Component* c = target->getComponent(call.component)) {
      done = c->callMethod(call.method, arg);
    }
    if (!done)
      log::error("Event call " + call.component + "." + call.method + " on " + target->name() +
                     " found no receiver",
                 target);
  }
  for (const auto& fn : listeners) fn();
}

}  // namespace vg
