#pragma once
// Base of the controls a pointer operates (button, toggle, slider): the
// interactable flag (ANDed with the canvas groups above) and the visual
// state shown on a target graphic by colour tint or sprite swap.
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerEvents.h"

namespace vg {

class Graphic;

enum class Transition { None, ColorTint, SpriteSwap };
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler {
  VG_TYPE(Selectable)
 public:
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Ref<Graphic> targetGraphic;  // empty: the graphic on this object
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  std::string highlightedSprite;  // sprite swap: names under resources/Sprites
  std::string pressedSprite;
  std::string disabledSprite;

  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;  // shows state changes made from code (interactable)

  bool isInteractable() const;
  SelectionState state() const;
  bool isPressed() const { return pressed_; }

  void onPointerEnter(PointerEventData& e) override;
  void onPointerExit(PointerEventData& e) override;
  void onPointerDown(PointerEventData& e) override;
  void onPointerUp(PointerEventData& e) override;

 protected:
  Graphic* target();
  void applyState();

 private:
  bool hovered_ = false;
  bool pressed_ = false;
  SelectionState shown_ = SelectionState::Normal;
  bool shownValid_ = false;
  std::string normalSprite_;
  bool haveNormalSprite_ = false;
};

}  // namespace vg
