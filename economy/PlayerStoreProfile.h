#pragma once
// Loads and stores the hero's loadout: the whole CurrentLoadout as one value
// under "Loadout". A stored loadout that cannot be read is replaced (in
// memory, until the next save) by a new one with a warning; unknown skin keys
// and ids are kept as stored and skipped by whoever dresses the hero.
#include <string>

#include "economy/Loadout.h"
#include "engine/core/Component.h"

class WeaponController;

class PlayerStoreProfile : public vg::Component {
  VG_TYPE(PlayerStoreProfile)
 public:
  static constexpr const char* LoadoutKey = "Loadout";

  vg::Ref<WeaponController> weaponController;

  static inline Loadout CurrentLoadout = Loadout::New();

  // Throws std::logic_error "PlayerStoreProfile is not initialized" while none is awake.
  static PlayerStoreProfile& Instance();
  static bool Exists();

  void awake() override;
  void onDestroy() override;

  static void LoadLoadout();
  static void SaveLoadout();
  // A new game: the stored loadout is deleted and a new one is worn.
  static void ClearLoadout();
  // Whether the older save generation owned this weapon (a stored bool, default false).
  static bool GetOldWeapon(const std::string& weaponName);
};
