#pragma once
// The screen marks a target search hands out (over NPCs, cars, pick-ups). The
// screen-mark manager implements it and registers itself while it lives; with
// none registered a search marks nothing.
#include <string>

#include "core/RegisteredService.h"

namespace vg {
class Transform;
}

class IDynamicMarks : public RegisteredService<IDynamicMarks> {
 public:
  virtual ~IDynamicMarks() = default;
  // A handle >= 0, or -1 when none could be made.
  virtual int AddDinamicMark(const std::string& markType) = 0;
  // Null: the mark shows nothing.
  virtual void SetMarkTarget(int mark, vg::Transform* target) = 0;
  virtual void RemoveMark(int mark) = 0;
};
