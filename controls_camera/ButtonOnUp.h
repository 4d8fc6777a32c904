#pragma once
// Runs designer-wired calls on pointer up, for controls that act on press
// rather than on click.
#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace Game::GlobalComponent {

class ButtonOnUp : public vg::Component, public vg::PointerUpHandler {
  VG_TYPE(ButtonOnUp)
 public:
  vg::EventList OnUpEvents;

  void onPointerUp(vg::PointerEventData& e) override;
};

}  // namespace Game::GlobalComponent
