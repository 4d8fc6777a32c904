#pragma once
// Clicks the UI button on its object when the named virtual button goes down
// (a desktop key or another control pressing the same name).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace Game::GlobalComponent {

class InputButton : public vg::Component {
  VG_TYPE(InputButton)
 public:
  std::string InputButtonName;

  void update() override;

 private:
  vg::Ref<vg::Button> button;
};

}  // namespace Game::GlobalComponent
