#pragma once
// Ties a scene element to one quest, or to one task of it: resolves them by name through the
// hub and reports when they start and end, until unbound.
#include <functional>
#include <string>

#include "engine/core/Event.h"

class Qwest;
class BaseTask;
namespace vg {
class Component;
}

class QwestBinding {
 public:
  using Changed = std::function<void(bool started)>;

  // False, with an error naming owner, quest and task, when either is unknown.
  bool Bind(const std::string& qwestName, const std::string& taskName, vg::Component& owner,
            Changed changed);
  void Unbind();
  // Its quest runs and, bound to a task, that task is the current one.
  bool IsCurrent() const;

  Qwest* qwest = nullptr;
  BaseTask* task = nullptr;

 private:
  vg::ListenerId startId = 0, endId = 0;
};
