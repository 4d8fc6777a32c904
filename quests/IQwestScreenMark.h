#pragma once
// The screen mark that shows the marked quest's target. The screen-mark
// manager implements it and registers itself while it lives; with none
// registered the quest arrow on screen is simply not shown.
#include "core/RegisteredService.h"

namespace vg {
class Transform;
}

class IQwestScreenMark : public RegisteredService<IQwestScreenMark> {
 public:
  virtual ~IQwestScreenMark() = default;
  virtual void PointQuestMark(vg::Transform& target) = 0;
  virtual void HideQuestMark() = 0;
};
