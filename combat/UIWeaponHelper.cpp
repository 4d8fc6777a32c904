/*
 * Draws one weapon slot as a button and turns a click on it into a weapon choice. Refresh and
 * OnClick reach the slot through Slot, which finds the controller on demand and checks the index.
 * The set is read only at those moments, so a change to it shows after the next enable or an
 * explicit Refresh.
 */
#include "combat/UIWeaponHelper.h"

#include "combat/Weapon.h"
#include "combat/WeaponController.h"
#include "combat/WeaponManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "player/PlayerManager.h"

void UIWeaponHelper::describe(vg::TypeBuilder<UIWeaponHelper>& b) {
  b.field("RelatedSlotIndex", &UIWeaponHelper::RelatedSlotIndex)
      .field("Button", &UIWeaponHelper::Button)
      .field("ButtonIcon", &UIWeaponHelper::ButtonIcon)
      .field("WeaponIcon", &UIWeaponHelper::WeaponIcon)
      .field("EmptySlotIcon", &UIWeaponHelper::EmptySlotIcon)
      .field("LockedSlotIcon", &UIWeaponHelper::LockedSlotIcon)
      .field("WaterMark", &UIWeaponHelper::WaterMark)
      .field("Controller", &UIWeaponHelper::Controller);
  b.method("OnClick", &UIWeaponHelper::OnClick)
      .method("Refresh", &UIWeaponHelper::Refresh)
      .method("SelectWeapon", &UIWeaponHelper::SelectWeapon);
}
VG_REGISTER(UIWeaponHelper, "UIWeaponHelper")

namespace {
// The picture of what a slot holds: its instance's, else its template's.
const std::string* SlotImage(const WeaponSlot& slot) {
  // The pointer aims into the weapon's own string, so use it at once, before the weapon can go
  // away.
  if (const Weapon* w = slot.WeaponInstance.get()) return &w->image;
  if (vg::SceneObject* prototype = slot.WeaponPrefab.get())
    if (const Weapon* w = prototype->getComponent<Weapon>()) return &w->image;
  return nullptr;
}
}  // namespace

// Keeps the player manager's controller once found. When there is no manager or its controller is
// of another kind, Controller stays null and the next call tries again.
WeaponController* UIWeaponHelper::ResolveController() {
  if (!Controller)
    if (PlayerManager* players = PlayerManager::Instance())
      Controller = dynamic_cast<WeaponController*>(players->WeaponController());
  return Controller.get();
}

bool UIWeaponHelper::InRange() {
  WeaponController* wc = ResolveController();
  // A missing controller is passed over quietly, while an index outside the set logs an error on
  // every call.
  if (!wc) return false;
  if (wc->WeaponSet.InRange(RelatedSlotIndex)) return true;
  vg::log::error("UIWeaponHelper " + object().name() + ": slot " +
                     std::to_string(RelatedSlotIndex) + " is outside the set of " +
                     std::to_string(wc->WeaponSet.Count()) + " slots",
                 &object());
  return false;
}

const WeaponSlot* UIWeaponHelper::Slot() {
  if (!InRange()) return nullptr;
  return &ResolveController()->WeaponSet.Slots[static_cast<size_t>(RelatedSlotIndex)];
}

bool UIWeaponHelper::SlotIsLocked() const {
  // Reads Controller without looking for it, so the answer is false until another call has
  // resolved it.
  const WeaponController* wc = Controller.get();
  if (!wc || !wc->WeaponSet.InRange(RelatedSlotIndex)) return false;
  return !wc->WeaponSet.Slots[static_cast<size_t>(RelatedSlotIndex)].Available();
}

void UIWeaponHelper::onEnable() {
  Refresh();
}

void UIWeaponHelper::Refresh() {
  if (!Button) Button = getComponent<vg::Button>();
  const WeaponSlot* slot = Slot();
  const std::string* picture = slot ? SlotImage(*slot) : nullptr;
  // A picture alone is not enough: a slot without a template counts as not filled even if it has
  // an instance.
  const bool filled = slot && !slot->WeaponPrefab.empty() && picture;
  // A slot can be both filled and locked: it then shows its weapon and stays pressable, but
  // OnClick refuses it.
  const bool locked = slot && !slot->Available();
  if (vg::UiImage* icon = WeaponIcon.get())
    icon->spriteName = filled ? *picture : (locked ? LockedSlotIcon : EmptySlotIcon);
  // An empty slot is pressable only while it waits to be bought.
  if (vg::Button* button = Button.get()) button->interactable = filled || locked;
  if (vg::SceneObject* mark = WaterMark.get()) mark->setActive(!filled);
}

void UIWeaponHelper::OnClick() {
  // Slot must come first, because it resolves the Controller that SlotIsLocked only reads.
  if (!Slot() || SlotIsLocked()) return;
  SelectWeapon(RelatedSlotIndex);
}

// The panel closes whether or not ChooseSlot accepted the slot.
void UIWeaponHelper::SelectWeapon(int slotIndex) {
  if (WeaponController* wc = ResolveController()) wc->ChooseSlot(slotIndex);
  if (WeaponManager* manager = WeaponManager::Instance()) manager->CloseWeaponPanel();
}
