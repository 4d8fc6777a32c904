#pragma once
// What the hero wears and carries: one item id per weapon slot, per body or
// accessory slot, and the active and passive super-power slots (0 = empty).
// Stored whole as one value of the profile store.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "economy/SkinSlot.h"
#include "engine/core/TypeRegistry.h"

namespace vg {
template <class T>
class TypeBuilder;
}

struct Loadout {
  VG_TYPE(Loadout)
 public:
  static constexpr const char* WeaponsKeyPrefix = "WeaponSlot";
  static constexpr int ActiveSuperpowerCount = 3;
  static constexpr int PasiveSuperpowerCount = 5;

  std::map<std::string, int> Weapons;  // "WeaponSlot" + n -> weapon item id
  std::map<std::string, int> Skin;     // the 23 skin keys -> worn item id
  std::vector<int> ActiveSuperpowers;
  std::vector<int> PasiveSuperpowers;

  // A new loadout: no weapons, every skin key 0, the power slots empty.
  static Loadout New();

  static std::string KeyFromSkinSlot(SkinSlot slot);
  // nullopt for a key that names no slot.
  static std::optional<SkinSlot> SkinSlotFromKey(const std::string& key);
  static const std::vector<SkinSlot>& AllSkinSlots();
  static std::string KeyFromWeaponSlot(int n) { return WeaponsKeyPrefix + std::to_string(n); }
  // -1 for a key that is not the prefix and a decimal number.
  static int WeaponSlotFromKey(const std::string& key);

  // The distinct non-zero ids worn (an item covering several slots counts once;
  // keys naming no slot are skipped).
  std::vector<int> GetEquipedSkinIDs() const;
  int IDInSkinSlot(SkinSlot slot) const;
  void SetSkinSlot(SkinSlot slot, int id) { Skin[KeyFromSkinSlot(slot)] = id; }
  // Missing skin keys added with 0, power arrays brought to their lengths.
  void Complete();
};
