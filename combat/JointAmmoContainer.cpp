/*
 * Keeps an ammunition count in memory and in the shop's stored values. ChangeCount alters only the
 * copy in memory; SaveAmmo writes it out and UpdateAmmo reads it back, so a change that was not
 * saved is lost on the next read.
 */
#include "combat/JointAmmoContainer.h"

#include <algorithm>

#include "combat/IWeaponController.h"
#include "combat/RangedWeapon.h"
#include "economy/IBoughtItemValues.h"
#include "engine/core/Reflect.h"
#include "player/PlayerManager.h"

void JointAmmoContainer::describe(vg::TypeBuilder<JointAmmoContainer>& b) {
  b.field("GameItemAmmo", &JointAmmoContainer::GameItemAmmo)
      .field("AmmoType", &JointAmmoContainer::AmmoType)
      .field("ammoCount", &JointAmmoContainer::ammoCount);
  b.method("SaveAmmo", &JointAmmoContainer::SaveAmmo)
      .method("UpdateAmmo", &JointAmmoContainer::UpdateAmmo);
}
VG_REGISTER(JointAmmoContainer, "JointAmmoContainer")

void JointAmmoContainer::ChangeCount(int amount) {
  // With 5 rounds left, an amount of -8 would give -3 and is stored as 0.
  ammoCount = std::max(0, ammoCount + amount);
}

void JointAmmoContainer::SaveAmmo() {
  if (IBoughtItemValues* shop = IBoughtItemValues::Current())
    shop->SetBIValue(GameItemAmmo, GetAmmoCount());
}

void JointAmmoContainer::UpdateAmmo() {
  IBoughtItemValues* shop = IBoughtItemValues::Current();
  // Without a shop the count in memory stays as it is.
  if (!shop) return;
  ammoCount = std::max(0, shop->GetBIValue(GameItemAmmo, false));
  // The count is already up to date here, so a missing player or controller skips only the text.
  PlayerManager* players = PlayerManager::Instance();
  IWeaponController* wc = players ? players->WeaponController() : nullptr;
  if (!wc) return;
  // Only a gun in hand that draws on this container shows a changed text.
  if (auto* c = dynamic_cast<vg::Component*>(wc))
    for (auto* gun : c->object().getComponentsInChildren<RangedWeapon>(true))
      if (gun->AmmoContainer.get() == this && wc->CheckIsThisWeaponControllerWeapon(gun)) {
        wc->RefreshAmmoText();
        return;
      }
}
