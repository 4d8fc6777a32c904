#pragma once
// One slot button of the weapon-choice panel: shows the weapon in its slot of
// the hero's set (or an empty or locked slot) and chooses it on a click.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vg {
class Button;
class SceneObject;
class UiImage;
}  // namespace vg
class WeaponController;
struct WeaponSlot;

class UIWeaponHelper : public vg::Component {
  VG_TYPE(UIWeaponHelper)
 public:
  int RelatedSlotIndex = 0;
  vg::Ref<vg::Button> Button;        // the button on this object when unset
  vg::Ref<vg::UiImage> ButtonIcon;
  vg::Ref<vg::UiImage> WeaponIcon;   // shows the slot's weapon
  std::string EmptySlotIcon;         // sprite of an open, empty slot
  std::string LockedSlotIcon;        // sprite of a slot still to be bought
  vg::Ref<vg::SceneObject> WaterMark;
  vg::Ref<WeaponController> Controller;  // the hero's when unset

  void onEnable() override;

  // Shows the slot as the set holds it now.
  void Refresh();
  // Bound to the button: chooses an unlocked slot and closes the panel.
  void OnClick();
  // The same for slot n, without the lock check.
  void SelectWeapon(int slotIndex);

  bool SlotIsLocked() const;

 private:
  WeaponController* ResolveController();
  const WeaponSlot* Slot();
  bool InRange();
};
