/*
 * Waits on a quest binding and, when that reports a start, fixes a start and end y that update
 * moves between, frame by frame. The end report only clears ActivateFunction, so a scroll under
 * way still runs to its end.
 */
#include "quests/QwestAutoScrollDown.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

void QwestAutoScrollDown::describe(vg::TypeBuilder<QwestAutoScrollDown>& b) {
  b.field("QwestName", &QwestAutoScrollDown::QwestName)
      .field("TaskName", &QwestAutoScrollDown::TaskName)
      .field("rectTransform", &QwestAutoScrollDown::rectTransform);
}
VG_REGISTER(QwestAutoScrollDown, "QwestAutoScrollDown")

void QwestAutoScrollDown::start() {
  if (!binding.Bind(QwestName, TaskName, *this, [this](bool started) { SetActive(started); }))
    return;
  qwest = binding.qwest;
  Task = binding.task;
  // Catches up with a quest or task that started before this listener existed.
  if (binding.IsCurrent()) SetActive(true);
}

void QwestAutoScrollDown::onDestroy() { binding.Unbind(); }

vg::RectTransform* QwestAutoScrollDown::Rect() {
  if (vg::RectTransform* r = rectTransform.get()) return r;
  return object().getComponent<vg::RectTransform>();
}

void QwestAutoScrollDown::SetActive(bool on) {
  ActivateFunction = on;
  if (!on) return;
  vg::RectTransform* rect = Rect();
  if (!rect) return;
  from = rect->anchoredPosition.y;
  // Before the first layout the rect has no height to read, so the set size stands in.
  to = rect->laidOut() ? rect->rect().height : rect->sizeDelta.y;
  elapsed = 0.0f;
  scrolling = true;
}

void QwestAutoScrollDown::update() {
  if (!scrolling) return;
  vg::RectTransform* rect = Rect();
  if (!rect) {
    scrolling = false;
    return;
  }
  elapsed += vg::Time::unscaledDeltaTime();
  // From 0 to 200, 0.25 s gives t = 0.5 and y = 100.
  const float t = std::min(elapsed / ScrollTime, 1.0f);
  rect->anchoredPosition.y = t >= 1.0f ? to : from + (to - from) * t;
  if (t >= 1.0f) scrolling = false;
}
