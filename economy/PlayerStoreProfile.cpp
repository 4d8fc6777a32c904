/*
 * Keeps the worn loadout in a static value and moves it to and from the profile under one key.
 * Loading, saving and clearing are static and work without a component; only Instance depends on
 * one being awake. A clearer registered at program start lets a new game reset the loadout.
 */
#include "economy/PlayerStoreProfile.h"

#include <stdexcept>

#include "combat/WeaponController.h"
#include "core/BaseProfile.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

void PlayerStoreProfile::describe(vg::TypeBuilder<PlayerStoreProfile>& b) {
  b.field("weaponController", &PlayerStoreProfile::weaponController);
}
VG_REGISTER(PlayerStoreProfile, "PlayerStoreProfile")

namespace {
PlayerStoreProfile* instance = nullptr;

// A new game from the menu clears the loadout before any hero exists.
[[maybe_unused]] const bool registeredAtStart = [] {
  BaseProfile::RegisterProgressClearer(BaseProfile::ProgressClearer::PlayerLoadout,
                                       &PlayerStoreProfile::ClearLoadout);
  return true;
}();
}  // namespace

PlayerStoreProfile& PlayerStoreProfile::Instance() {
  if (!instance) throw std::logic_error("PlayerStoreProfile is not initialized");
  return *instance;
}

bool PlayerStoreProfile::Exists() {
  return instance != nullptr;
}

void PlayerStoreProfile::awake() {
  instance = this;
}

void PlayerStoreProfile::onDestroy() {
  // Cleared only by the component it points to, so destroying an older one after a newer awake
  // leaves the newer in place.
  if (instance == this) instance = nullptr;
}

void PlayerStoreProfile::LoadLoadout() {
  std::optional<Loadout> stored;
  if (BaseProfile::HasKey(LoadoutKey)) {
    try {
      stored = BaseProfile::GetValue<Loadout>(LoadoutKey);
    } catch (const std::exception& e) {
      // An unreadable value is logged and leaves stored empty, so it takes the same path as a
      // missing key.
      vg::log::error(std::string("PlayerStoreProfile: stored \"") + LoadoutKey +
                     "\" cannot be read (" + e.what() + ")");
    }
  }
  if (!stored) {
    vg::log::warning("Cant find saved loadout. Creating new one.");
    CurrentLoadout = Loadout::New();
    return;
  }
  CurrentLoadout = std::move(*stored);
  CurrentLoadout.Complete();
}

void PlayerStoreProfile::SaveLoadout() {
  BaseProfile::StoreValue(CurrentLoadout, LoadoutKey);
}

void PlayerStoreProfile::ClearLoadout() {
  BaseProfile::ClearValue(LoadoutKey);
  // Only memory gets the new loadout; the key stays absent until SaveLoadout.
  CurrentLoadout = Loadout::New();
}

bool PlayerStoreProfile::GetOldWeapon(const std::string& weaponName) {
  if (!BaseProfile::HasKey(weaponName)) return false;
  return BaseProfile::ResolveOrHeal<bool>(weaponName, false);
}
