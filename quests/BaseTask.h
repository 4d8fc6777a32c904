#pragma once
// One step of a quest. It hears the hub's events while it is its quest's
// current task and moves the quest on (NextTask) or back (PrevTask).
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "quests/IEvent.h"

namespace vg {
class SceneObject;
class Transform;
}  // namespace vg
class Qwest;

class BaseTask : public IEvent {
 public:
  using TaskAction = vg::Event<Qwest&, BaseTask&>;

  std::string TaskText;  // the quest list's line, and the lookup key
  BaseTask* NextTask = nullptr;
  BaseTask* PrevTask = nullptr;
  float AdditionalTimer = 0.0f;  // seconds added to a running countdown at the start
  std::string DialogData;
  std::string EndDialogData;
  vg::Ref<vg::SceneObject> Target;  // what the arrow and the marks point at
  Qwest* CurrentQwest = nullptr;

  static inline TaskAction OnStartTask;
  static inline TaskAction OnEndTask;

  virtual ~BaseTask() = default;

  virtual void TaskStart();
  virtual void Init(Qwest& qwest);
  virtual void Finished();
  virtual std::string TaskStatus() const { return TaskText; }
  virtual vg::Transform* TaskTarget() const;
  // The kind's name, for layout errors.
  virtual const char* KindName() const { return "BaseTask"; }

  void StartDialog(const std::string& text);

 protected:
  // Done: the quest goes on with NextTask (or ends when there is none).
  void Next();
  // Back to PrevTask; from the first task the quest fails instead of ending as done.
  void Back();
};
