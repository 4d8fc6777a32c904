#pragma once
// The stars of the win panel: all hidden at creation, the first n shown.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class WinnerStarsController : public vg::Component {
  VG_TYPE(WinnerStarsController)
 public:
  std::vector<vg::Ref<vg::SceneObject>> Stars;

  void awake() override;
  // Stars 0 .. count - 1 shown, the rest hidden; missing stars are skipped.
  void SetStarts(int count);
};
