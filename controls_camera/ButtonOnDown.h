#pragma once
// Runs designer-wired calls on pointer down, for controls that act on press
// rather than on click.
#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace Game::GlobalComponent {

class ButtonOnDown : public vg::Component, public vg::PointerDownHandler {
  VG_TYPE(ButtonOnDown)
 public:
  vg::EventList OnDownEvents;

  void onPointerDown(vg::PointerEventData& e) override;
};

}  // namespace Game::GlobalComponent
