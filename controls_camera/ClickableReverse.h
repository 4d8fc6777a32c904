#pragma once
// On a full-screen tutorial overlay: the overlay catches the pointer, and the
// events it catches are passed on to the UI beneath it, so the player can use
// the highlighted button through the overlay. A press or a drag still under
// way when the overlay goes away is ended for whoever took it.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace vg {
class Canvas;
}

namespace Game::GlobalComponent::Training {

class ClickableReverse : public vg::Component,
                         public vg::PointerDownHandler,
                         public vg::PointerUpHandler,
                         public vg::PointerClickHandler,
                         public vg::PointerExitHandler,
                         public vg::DragHandler,
                         public vg::EndDragHandler {
  VG_TYPE(ClickableReverse)
 public:
  // The root canvas whose elements receive the events; empty: every canvas.
  vg::Ref<vg::Canvas> RootRaycaster;

  void onDisable() override;

  void onPointerDown(vg::PointerEventData& e) override;
  void onPointerUp(vg::PointerEventData& e) override;
  void onPointerClick(vg::PointerEventData& e) override;
  // Ends the press passed on (the pointer left the overlay).
  void onPointerExit(vg::PointerEventData& e) override;
  void onDrag(vg::PointerEventData& e) override;
  void onEndDrag(vg::PointerEventData& e) override;

  bool HasPendingPress() const { return downEventData.has_value(); }
  bool HasPendingDrag() const { return dragEventData.has_value(); }

 private:
  // The objects under a screen point, topmost first, without the overlay's own.
  std::vector<vg::SceneObject*> Beneath(vg::Vec2 position) const;
  void EndPress();
  void EndDrag();

  std::vector<vg::Ref<vg::Component>> downPressedComponents;
  std::optional<vg::PointerEventData> downEventData;
  std::vector<vg::Ref<vg::Component>> dragedComponents;
  std::optional<vg::PointerEventData> dragEventData;
};

}  // namespace Game::GlobalComponent::Training
