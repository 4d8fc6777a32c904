#pragma once
// The weapon-choice panel of the HUD: the weapon button opens it and pauses
// the game; choosing a slot (or closing) hides it and resumes. Sits on the
// panel's own object.
#include "engine/core/Component.h"

class ChooseWeaponPanel : public vg::Component {
  VG_TYPE(ChooseWeaponPanel)
 public:
  // Nothing while the hero drives or lies as a ragdoll.
  void OpenPanel();
  void ClosePanel();

  bool IsOpen() const;
};
