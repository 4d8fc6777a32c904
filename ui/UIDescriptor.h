#pragma once
// The tooltip: a box with a description shown beside a UI element for a few
// seconds of real time, on the side of the element that faces the screen's middle.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class UIDescriptor : public vg::Component {
  VG_TYPE(UIDescriptor)
 public:
  vg::Ref<vg::SceneObject> Container;
  vg::Ref<vg::Text> DescriptionText;

  static UIDescriptor* Instance();

  void awake() override;
  void onDisable() override;
  void onDestroy() override;

  void ShowInfo(vg::RectTransform* showedRectTransform, const std::string& description,
                float showedTime);
  void HideInfo();

 private:
  vg::Routine HideAfter(float seconds);

  vg::RoutineHandle hideTimer{};
  bool timerRunning = false;
  static inline vg::Ref<UIDescriptor> instance_;
};
