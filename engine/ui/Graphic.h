#pragma once
// Base of the drawn UI elements (Image, Text): colour, whether it takes
// pointer hits, and the geometry it adds to the frame's draw list.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace vg {

class UiPainter;
class RectTransform;

class Graphic : public Component {
  VG_TYPE(Graphic)
 public:
  Color color = Color::white();
  bool raycastTarget = true;
  // Multiplies the colour when drawn: selectables tint their target by state.
  Color stateTint = Color::white();

  void onEnable() override;
  void onDisable() override;
  // The element's rect transform (added with the graphic when missing).
  RectTransform& rectTransform();
  // Adds the element's triangles; the painter is already set to its rect.
  virtual void paint(UiPainter& painter) {}
  // Pointer hits inside the rect; subclasses may narrow it.
  virtual bool hitTest(Vec2 localPoint) const { return true; }
  // Size the content wants (layout groups, fitters), canvas units; <0: none.
  virtual float preferredWidth() { return -1.0f; }
  virtual float preferredHeight() { return -1.0f; }

 private:
  RectTransform* rect_ = nullptr;
};

}  // namespace vg
