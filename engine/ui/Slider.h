#pragma once
// A value between min and max set by pressing or dragging along the control;
// the fill rect stretches to the value and the handle sits at it.
#include "engine/core/EventList.h"
#include "engine/ui/Selectable.h"

namespace vg {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public InitializePotentialDragHandler, public DragHandler {
  VG_TYPE(Slider)
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  EventList onValueChanged;  // called with the new value (float)

  float value() const { return value_; }
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  void setNormalizedValue(float n);

  void onEnable() override;
  void onPointerDown(PointerEventData& e) override;
  void onInitializePotentialDrag(PointerEventData& e) override;
  void onDrag(PointerEventData& e) override;

 private:
  float clampValue(float v) const;
  void set(float v, bool notify);
  void updateVisuals();
  void setFromPointer(Vec2 screen);
  float value_ = 0.0f;
};

}  // namespace vg
