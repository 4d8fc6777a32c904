#pragma once
// A clickable control: a click (tap, or release over it after pressing it)
// on an interactable button runs its click list, data-wired and code listeners.
#include "engine/core/EventList.h"
#include "engine/ui/Selectable.h"

namespace vg {

class Button : public Selectable, public PointerClickHandler {
  VG_TYPE(Button)
 public:
  EventList onClick;

  void onPointerClick(PointerEventData& e) override;
  // Clicks from code (keyboard shortcuts): only when interactable.
  void click();
};

}  // namespace vg
