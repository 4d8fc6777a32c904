#pragma once
// Designer-wired list of calls (a button's click, an OnStart list): each entry
// calls a named method of a component on a target object, with an optional
// argument. Code can add plain callbacks too.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/MethodArg.h"
#include "engine/core/Object.h"

namespace vg {

class SceneObject;

struct EventCall {
  Ref<SceneObject> target;
  std::string component;  // type name; empty: every component with the method
  std::string method;
  MethodArg arg;
  Ref<SceneObject> argObject;  // an object handed as the argument (a panel to open)
};

class EventList {
 public:
  std::vector<EventCall> calls;

  void addListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void removeAllListeners() { listeners_.clear(); }
  bool empty() const { return calls.empty() && listeners_.empty(); }
  // Runs the data-wired calls, then the code listeners, over a snapshot.
  void invoke() const;
  // Same, handing a value to calls that take no argument of their own.
  void invoke(const MethodArg& value) const;

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace vg
