/*
 * Lends a set of weapons to one NPC at a time. Init collects the weapons on first use, or restores
 * their reserve on later uses, hangs the placeholders on the hands and fills the controller's
 * weapon list. DeInit takes all of that back, so the two calls belong in pairs.
 */
#include "npc/WeaponForSmartHumanoidNPC.h"

#include "combat/RangedWeapon.h"
#include "combat/Weapon.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "npc/BaseNPC.h"
#include "npc/SmartHumanoidWeaponController.h"
#include "npc/SpecificNPCLinks.h"

void WeaponForSmartHumanoidNPC::describe(vg::TypeBuilder<WeaponForSmartHumanoidNPC>& b) {
  b.field("RightHandWeaponPlaceholder", &WeaponForSmartHumanoidNPC::RightHandWeaponPlaceholder)
      .field("LeftHandWeaponPlaceholder", &WeaponForSmartHumanoidNPC::LeftHandWeaponPlaceholder);
}
VG_REGISTER(WeaponForSmartHumanoidNPC, "WeaponForSmartHumanoidNPC")

void WeaponForSmartHumanoidNPC::FindWeapons() {
  weaponsFound = true;
  for (Weapon* w : object().getComponentsInChildren<Weapon>(true)) {
    // Both lists grow together, so one index means the same weapon in each. The 0 stored for a
    // weapon that is not ranged only keeps them aligned.
    weaponsInCase.emplace_back(w);
    if (auto* ranged = dynamic_cast<RangedWeapon*>(w)) {
      ranged->AmmoOutOfCartridgeCount = InfinityCartridgeCount;
      weaponsStartAmmo.push_back(InfinityCartridgeCount);
    } else {
      weaponsStartAmmo.push_back(0);
    }
    w->object().setActive(false);
  }
}

void WeaponForSmartHumanoidNPC::Init(BaseNPC& npc, SmartHumanoidWeaponController& controller) {
  if (!weaponsFound) {
    FindWeapons();
  } else {
    // The reserve is never refilled during a life; a new holder gets it back whole.
    for (size_t i = 0; i < weaponsInCase.size(); ++i)
      if (auto* ranged = dynamic_cast<RangedWeapon*>(weaponsInCase[i].get()))
        ranged->AmmoOutOfCartridgeCount = weaponsStartAmmo[i];
  }
  if (const SpecificNPCLinks* links = npc.SpecificNpcLinks.get()) {
    auto hang = [](vg::SceneObject* placeholder, vg::SceneObject* hand) {
      if (placeholder && hand) placeholder->transform().setParent(&hand->transform(), false);
    };
    hang(RightHandWeaponPlaceholder.get(), links->RightHand.get());
    hang(LeftHandWeaponPlaceholder.get(), links->LeftHand.get());
  }
  // Remembered so that DeInit can empty the list filled below.
  currentWeaponController = &controller;
  for (const vg::Ref<Weapon>& w : weaponsInCase)
    if (w) controller.Weapons.push_back(w);
}

void WeaponForSmartHumanoidNPC::DeInit() {
  if (SmartHumanoidWeaponController* controller = currentWeaponController.get())
    controller->Weapons.clear();
  currentWeaponController = nullptr;
  // The placeholders carry the weapons, so they must come home before the case is used again;
  // otherwise they would stay on the old model's hands.
  for (vg::SceneObject* placeholder :
       {RightHandWeaponPlaceholder.get(), LeftHandWeaponPlaceholder.get()})
    if (placeholder) placeholder->transform().setParent(&transform(), false);
}
