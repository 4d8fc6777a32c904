/*
 * Ties each body or accessory slot to the text key it is stored under, through one table,
 * kSlotKeys. Both lookup directions, the slot list and Complete read that table, so a new row
 * reaches them all, while a slot left out of it has no key. Weapon keys are not in the table: they
 * are the prefix and a number, and are parsed by hand.
 */
#include "economy/Loadout.h"

#include <algorithm>
#include <cctype>

#include "engine/core/MapFieldCodec.h"

void Loadout::describe(vg::TypeBuilder<Loadout>& b) {
  b.field("Weapons", &Loadout::Weapons)
      .field("Skin", &Loadout::Skin)
      .field("ActiveSuperpowers", &Loadout::ActiveSuperpowers)
      .field("PasiveSuperpowers", &Loadout::PasiveSuperpowers);
}
VG_REGISTER(Loadout, "Game.Shop.Loadout")

namespace {
struct SlotKey {
  SkinSlot slot;
  const char* key;
};
// The stored names; the leg parts keep their older spelling.
constexpr SlotKey kSlotKeys[] = {
    {SkinSlot::Head, "HeadID"},
    {SkinSlot::Face, "FaceID"},
    {SkinSlot::Body, "BodyID"},
    {SkinSlot::Arms, "ArmsID"},
    {SkinSlot::Forearms, "ForearmsID"},
    {SkinSlot::Hands, "HandsID"},
    {SkinSlot::Thighs, "UpperLegsID"},
    {SkinSlot::Shins, "LowerLegsID"},
    {SkinSlot::Foots, "FootsID"},
    {SkinSlot::ExternalBody, "ExternalBodyID"},
    {SkinSlot::ExternalFoots, "ExternalFootsID"},
    {SkinSlot::ExternalForearms, "ExternalForearmsID"},
    {SkinSlot::Hat, "HatID"},
    {SkinSlot::Glass, "GlassID"},
    {SkinSlot::Mask, "MaskID"},
    {SkinSlot::LeftBracelet, "LeftBraceletID"},
    {SkinSlot::RightBracelet, "RightBraceletID"},
    {SkinSlot::LeftHuckle, "LeftHuckleID"},
    {SkinSlot::RightHuckle, "RightHuckleID"},
    {SkinSlot::LeftPalm, "LeftPalmID"},
    {SkinSlot::RightPalm, "RightPalmID"},
    {SkinSlot::LeftToe, "LeftToeID"},
    {SkinSlot::RightToe, "RightToeID"},
};
}  // namespace

Loadout Loadout::New() {
  Loadout l;
  l.Complete();
  return l;
}

std::string Loadout::KeyFromSkinSlot(SkinSlot slot) {
  for (const SlotKey& k : kSlotKeys)
    if (k.slot == slot) return k.key;
  return {};
}

std::optional<SkinSlot> Loadout::SkinSlotFromKey(const std::string& key) {
  for (const SlotKey& k : kSlotKeys)
    if (key == k.key) return k.slot;
  return std::nullopt;
}

// Built from the table on the first call and kept for the rest of the program, so the returned
// reference stays valid. The order is that of the table rows.
const std::vector<SkinSlot>& Loadout::AllSkinSlots() {
  static const std::vector<SkinSlot> slots = [] {
    std::vector<SkinSlot> out;
    for (const SlotKey& k : kSlotKeys) out.push_back(k.slot);
    return out;
  }();
  return slots;
}

int Loadout::WeaponSlotFromKey(const std::string& key) {
  const std::string prefix = WeaponsKeyPrefix;
  // The prefix alone is refused too: at least one character must follow it.
  if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return -1;
  // Six digits at the most keep n at 999999 or below, so the sum below cannot overflow an int.
  if (key.size() - prefix.size() > 6) return -1;
  int n = 0;
  for (size_t i = prefix.size(); i < key.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(key[i]))) return -1;
    // "WeaponSlot12" goes 0, 1, 12. Leading zeros are accepted, so "WeaponSlot07" gives 7.
    n = n * 10 + (key[i] - '0');
  }
  return n;
}

// The result follows the map's key order, not the slot order. With 57 under both "LowerLegsID" and
// "UpperLegsID", it is listed once, where "LowerLegsID" stands.
std::vector<int> Loadout::GetEquipedSkinIDs() const {
  std::vector<int> ids;
  // Keys that name no slot stay stored but wear nothing.
  for (const auto& [key, id] : Skin)
    if (id != 0 && SkinSlotFromKey(key) && std::find(ids.begin(), ids.end(), id) == ids.end())
      ids.push_back(id);
  return ids;
}

// A missing key and an empty slot both read as 0, and the lookup adds no entry.
int Loadout::IDInSkinSlot(SkinSlot slot) const {
  auto it = Skin.find(KeyFromSkinSlot(slot));
  return it != Skin.end() ? it->second : 0;
}

void Loadout::Complete() {
  // try_emplace leaves a key that is already there alone, so worn items survive and a repeated
  // call changes nothing.
  for (const SlotKey& k : kSlotKeys) Skin.try_emplace(k.key, 0);
  // Longer stored arrays keep their extra entries; shorter ones grow.
  if (ActiveSuperpowers.size() < ActiveSuperpowerCount)
    ActiveSuperpowers.resize(ActiveSuperpowerCount, 0);
  if (PasiveSuperpowers.size() < PasiveSuperpowerCount)
    PasiveSuperpowers.resize(PasiveSuperpowerCount, 0);
}
