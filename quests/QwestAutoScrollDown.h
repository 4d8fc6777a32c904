#pragma once
// A panel bound to a quest (or one of its tasks) that scrolls down by its own height when that
// quest or task starts: its local y runs to the rect height over half a second of real time.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "quests/QwestBinding.h"

class Qwest;
class BaseTask;
namespace vg {
class RectTransform;
}

class QwestAutoScrollDown : public vg::Component {
  VG_TYPE(QwestAutoScrollDown)
 public:
  static constexpr float ScrollTime = 0.5f;  // real seconds

  std::string QwestName;  // the quest node's object name
  std::string TaskName;   // the task's TaskText; empty: the whole quest
  vg::Ref<vg::RectTransform> rectTransform;  // this object's when empty
  Qwest* qwest = nullptr;
  BaseTask* Task = nullptr;
  bool ActivateFunction = false;

  void start() override;
  void update() override;
  void onDestroy() override;

  bool Scrolling() const { return scrolling; }

 private:
  void SetActive(bool on);
  vg::RectTransform* Rect();

  QwestBinding binding;
  bool scrolling = false;
  float from = 0.0f, to = 0.0f, elapsed = 0.0f;
};
