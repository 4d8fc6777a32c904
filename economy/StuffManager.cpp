/*
 * Turns the stored loadout into what the hero wears and holds, and keeps the two in step. Init()
 * loads the loadout and puts it on; after that EquipItem() passes an item to the Proceed method
 * for its type. The Equip and Unequip methods change the loadout, and the weapon controller,
 * ability slots and stuff helpers carry the change out. UpdateClothes() redraws hero and ragdoll
 * from the same loadout, and UpdateHero() recalculates the bonuses of worn skins. Save() writes
 * the profile at once, except while EquipAll() gathers its changes into one write.
 */
#include "economy/StuffManager.h"

#include <algorithm>

#include "combat/Weapon.h"
#include "combat/WeaponController.h"
#include "core/BaseProfile.h"
#include "economy/GameItemAbility.h"
#include "economy/GameItemAccessory.h"
#include "economy/GameItemBonus.h"
#include "economy/GameItemClothes.h"
#include "economy/GameItemPack.h"
#include "economy/GameItemPowerUp.h"
#include "economy/GameItemWeapon.h"
#include "economy/IAbilityLoadout.h"
#include "economy/ItemsManager.h"
#include "economy/LevelManager.h"
#include "economy/PlayerInfoManager.h"
#include "economy/PlayerStoreProfile.h"
#include "economy/ShopManager.h"
#include "economy/StatsManager.h"
#include "economy/StuffHelper.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "player/Player.h"
#include "player/PlayerManager.h"

void StuffManager::describe(vg::TypeBuilder<StuffManager>& b) {
  b.field("HeroStuffHelper", &StuffManager::HeroStuffHelper)
      .field("RagdollStuffHelper", &StuffManager::RagdollStuffHelper);
  b.method("Init", &StuffManager::Init);
}
VG_REGISTER(StuffManager, "StuffManager")

namespace {
StuffManager* instance = nullptr;

// An unknown name gives null, which DressSlot() takes as leaving each renderer its own shape.
std::shared_ptr<const vg::Mesh> meshByName(const std::string& name) {
  static const std::pair<const char*, vg::PrimitiveType> shapes[] = {
      {"Box", vg::PrimitiveType::Box},         {"Sphere", vg::PrimitiveType::Sphere},
      {"Capsule", vg::PrimitiveType::Capsule}, {"Cylinder", vg::PrimitiveType::Cylinder},
      {"Plane", vg::PrimitiveType::Plane},     {"Quad", vg::PrimitiveType::Quad}};
  for (const auto& [n, t] : shapes)
    if (name == n) return vg::Mesh::primitive(t);
  return nullptr;
}

// The accessory keys in dressing order.
constexpr SkinSlot kAccessorySlots[] = {
    SkinSlot::Hat,           SkinSlot::Mask,       SkinSlot::Glass,       SkinSlot::LeftBracelet,
    SkinSlot::RightBracelet, SkinSlot::LeftHuckle, SkinSlot::RightHuckle, SkinSlot::LeftPalm,
    SkinSlot::RightPalm,     SkinSlot::LeftToe,    SkinSlot::RightToe};

// Default clothes show only while all their slots are free: a default suit over two slots
// disappears as soon as one of them holds an item.
bool allSlotsEmpty(const GameItemSkin& skin, const Loadout& loadout) {
  for (SkinSlot s : skin.OccupiedSlots)
    if (loadout.IDInSkinSlot(s) != 0) return false;
  return true;
}

// Default clothes are passed with a null loadout, since they hold no slots in it. For worn clothes
// the loadout decides which slots still belong to this item.
void dressClothes(StuffHelper& helper, const GameItemClothes& clothes, const Loadout* worn) {
  const auto mesh = clothes.SkinMesh.empty() ? nullptr : meshByName(clothes.SkinMesh);
  for (size_t i = 0; i < clothes.OccupiedSlots.size(); ++i) {
    const SkinSlot slot = clothes.OccupiedSlots[i];
    // Accessory slots have no body renderers; UpdateAllAccesories() hangs their models.
    if (IsAccessorySlot(slot)) continue;
    // A slot another item took over keeps that one.
    if (worn && worn->IDInSkinSlot(slot) != clothes.ID) continue;
    // Colours go by slot position, and the last one repeats when there are too few: with three
    // slots and two colours, the third slot has i = 2, cut to 1. The empty list is tested first
    // because size() - 1 would wrap round.
    const vg::Color c = clothes.SkinMaterials.empty()
                            ? vg::Color::white()
                            : clothes.SkinMaterials[std::min(i, clothes.SkinMaterials.size() - 1)];
    helper.DressSlot(slot, mesh, c);
  }
}
}  // namespace

// The search lets callers reach the manager before awake() has run. The result can still be null.
StuffManager* StuffManager::Instance() {
  if (!instance && vg::Engine::hasCurrent())
    instance = vg::engine().findObjectOfType<StuffManager>();
  return instance;
}

void StuffManager::awake() {
  instance = this;
}

void StuffManager::onDestroy() {
  if (instance == this) instance = nullptr;
  ActivePowerUps.clear();
}

// An ID of 0 means an empty slot throughout the loadout, so callers can pass slot contents here
// without testing them.
GameItem* StuffManager::Item(int id) {
  if (id == 0) return nullptr;
  ItemsManager* items = ItemsManager::Instance();
  return items ? items->GetItem(id) : nullptr;
}

Player* StuffManager::Hero() {
  if (PlayerManager* pm = PlayerManager::Instance()) return pm->DefaulPlayer();
  return nullptr;
}

// A helper set on this component wins over the player manager's. The cast gives null if that one
// is of another class.
StuffHelper* StuffManager::LiveStuffHelper() const {
  if (HeroStuffHelper) return HeroStuffHelper.get();
  if (PlayerManager* pm = PlayerManager::Instance())
    return dynamic_cast<StuffHelper*>(pm->DefaultStuffHelper());
  return nullptr;
}

StuffHelper* StuffManager::RagdollStuff() const {
  if (RagdollStuffHelper) return RagdollStuffHelper.get();
  if (PlayerManager* pm = PlayerManager::Instance())
    return dynamic_cast<StuffHelper*>(pm->DefaultRagdollStuffHelper());
  return nullptr;
}

// The store profile's controller is preferred; the player manager is asked only when that one is
// absent.
WeaponController* StuffManager::HeroWeapons() const {
  if (PlayerStoreProfile::Exists())
    if (WeaponController* wc = PlayerStoreProfile::Instance().weaponController.get()) return wc;
  if (PlayerManager* pm = PlayerManager::Instance())
    return dynamic_cast<WeaponController*>(pm->DefaultWeaponController());
  return nullptr;
}

// No controller counts as unlocked, so UnequipWeapon() can still clear a loadout entry when there
// is no hero to take the weapon from.
bool StuffManager::HeroWeaponsLocked() const {
  WeaponController* wc = HeroWeapons();
  if (!wc || !wc->WeaponSet.Locked) return false;
  vg::log::warning("StuffManager: the hero's weapons are locked; the loadout stays as it is");
  return true;
}

// During a batch the wish to save is only noted, and EquipAll() writes once at its end.
void StuffManager::Save() {
  if (batch_) {
    dirty_ = true;
    return;
  }
  PlayerStoreProfile::SaveLoadout();
}

void StuffManager::Init() {
  instance = this;
  // Loading a second time would replace changes made since the first call with the stored loadout.
  if (inited_) return;
  inited_ = true;
  PlayerStoreProfile::LoadLoadout();
  EquipAll();
}

void StuffManager::EquipAll() {
  // With no helper to dress, nothing is put on, weapons included.
  if (!LiveStuffHelper()) return;
  // While this is set, EquipSkin() and UnequipSkin() skip the redraw and Save() skips the write.
  // Both are made up for below, once for the whole outfit.
  batch_ = true;
  dirty_ = false;
  const Loadout& loadout = PlayerStoreProfile::CurrentLoadout;
  PutOnStoredWeapons(false);
  // Each distinct worn item once: equipping it again leaves its own slots alone.
  for (int id : loadout.GetEquipedSkinIDs()) {
    auto* skin = dynamic_cast<GameItemSkin*>(Item(id));
    if (!skin || skin->IsPlaceholder()) continue;
    EquipSkin(*skin, true);
  }
  batch_ = false;
  UpdateClothes();
  UpdateHero();
  if (dirty_) PlayerStoreProfile::SaveLoadout();
  dirty_ = false;
}

// With false, every stored weapon is put on, as at start. With true, only slots standing empty are
// filled, as after buying a slot, and the warnings are left out.
void StuffManager::PutOnStoredWeapons(bool intoEmptyOnly) {
  WeaponController* wc = HeroWeapons();
  const auto weapons = PlayerStoreProfile::CurrentLoadout.Weapons;  // equipping writes the map
  std::vector<int> placed;  // what the set holds already counts as placed
  // Example: weapon 7 is stored for slots 0 and 2, and slot 0 already holds something. Then 7
  // counts as placed, and the pass below does not put it into slot 2 as well.
  if (intoEmptyOnly && wc)
    for (const auto& [key, id] : weapons) {
      const int slot = Loadout::WeaponSlotFromKey(key);
      if (id != 0 && !WeaponSlotShut(slot) && !wc->WeaponSlotIsEmpty(slot)) placed.push_back(id);
    }
  for (const auto& [key, id] : weapons) {
    auto* weapon = dynamic_cast<GameItemWeapon*>(Item(id));
    const int slot = Loadout::WeaponSlotFromKey(key);
    if (!weapon || weapon->IsPlaceholder() || slot < 0) continue;
    // An unbought slot stays empty; its weapon waits under the key until it is bought.
    if (WeaponSlotShut(slot)) {
      if (!intoEmptyOnly)
        vg::log::warning("StuffManager: weapon slot " + std::to_string(slot) +
                         " is not bought; \"" + weapon->DisplayName() + "\" waits for it");
      continue;
    }
    if (intoEmptyOnly && wc && !wc->WeaponSlotIsEmpty(slot)) continue;
    // One weapon is held in one slot: a profile naming it twice keeps the first.
    if (std::find(placed.begin(), placed.end(), id) != placed.end()) {
      if (!intoEmptyOnly)
        vg::log::warning("StuffManager: \"" + weapon->DisplayName() + "\" is stored in more " +
                         "than one weapon slot; " + key + " stays empty");
      continue;
    }
    placed.push_back(id);
    // The loadout already names this weapon under this key. With equipOnly false, EquipWeapon()
    // would take that as a second choice of the same slot and remove the weapon.
    EquipWeapon(*weapon, slot, true);
  }
}

// Without a controller, or for an index outside the set, the slot does not count as shut. The
// range test must come before the slot is indexed.
bool StuffManager::WeaponSlotShut(int slotIndex) const {
  WeaponController* wc = HeroWeapons();
  return wc && wc->WeaponSet.InRange(slotIndex) &&
         !wc->WeaponSet.Slots[static_cast<size_t>(slotIndex)].Available();
}

void StuffManager::UpdateHero() {
  Player* hero = Hero();
  if (!hero || !hero->Stats()) return;
  // The bonuses are written into the hero's table before the hero is asked to update its stats.
  CalculateBonusStats(hero->Stats()->upgradeValues);
  hero->UpdateStats(false);
}

// A null or placeholder item equips nothing, but the hero is still updated and the loadout saved.
// For weapons and skins, equipOnly keeps an item that is already on from being taken off.
void StuffManager::EquipItem(GameItem* item, bool equipOnly) {
  if (item && item->IsPlaceholder()) {
    vg::log::warning("StuffManager: \"" + item->DisplayName() + "\" is " + GameItem::ComingText +
                         "; not equipped",
                     &item->object());
    item = nullptr;
  }
  if (item) {
    switch (item->Type) {
      case ItemsTypes::Weapon:
        ProceedWeapon(*item, equipOnly);
        break;
      case ItemsTypes::PatronContainer:
        // The counts live in the shop's table; the ammunition store reads them there.
        break;
      case ItemsTypes::Clothes:
      case ItemsTypes::Accessory:
        ProceedSkin(*item, equipOnly);
        break;
      case ItemsTypes::Ability:
        ProceedAbility(*item);
        break;
      case ItemsTypes::Pack:
        ProceedPack(*item);
        break;
      case ItemsTypes::Bonus:
      case ItemsTypes::Money:
        ProceedBonus(*item);
        break;
      case ItemsTypes::PowerUp:
        ProceedPowerUp(*item, false);
        break;
      case ItemsTypes::Vehicle:
        vg::log::warning("StuffManager: no garage to take \"" + item->DisplayName() + "\"",
                         &item->object());
        break;
      default:
        vg::log::error("Unknown item type", &item->object());
        break;
    }
  }
  UpdateHero();
  Save();
}

void StuffManager::ProceedWeapon(GameItem& item, bool equipOnly) {
  auto* weapon = dynamic_cast<GameItemWeapon*>(&item);
  if (!weapon) {
    vg::log::warning("Trying to proceed unknown item as weapon.", &item.object());
    return;
  }
  std::string key;
  // The key names the slot the weapon was found in, which is what UnequipWeapon() needs. With
  // equipOnly a held weapon is left where it is.
  if (AlredyEquiped(item, key)) {
    if (!equipOnly) UnequipWeapon(key);
    return;
  }
  // In the open shop the player picks the slot, when the screen has a dialog for it.
  if (ShopManager* shop = ShopManager::Instance(); shop && shop->IsOpen())
    if (shop->OpenDialogPanel(item)) return;
  WeaponController* wc = HeroWeapons();
  vg::SceneObject* proto = weapon->Weapon.get();
  if (!wc || !proto) return;
  // The slot type is read from the weapon's prefab. If no slot of that type is empty, nothing is
  // replaced and the call ends without a change.
  const WeaponSlotTypes type = WeaponController::GetTargetSlot(proto->getComponent<Weapon>());
  const int slot = wc->WeaponSet.GetEmptySlotOfTypeInt(type);
  if (slot < 0) return;
  // With equipOnly true, EquipWeapon() does not save; EquipItem() does so when this returns.
  EquipWeapon(*weapon, slot, true);
}

void StuffManager::EquipWeapon(GameItemWeapon& item, int slotIndex, bool equipOnly) {
  Loadout& loadout = PlayerStoreProfile::CurrentLoadout;
  const std::string target = Loadout::KeyFromWeaponSlot(slotIndex);
  // A locked set (a task's forced weapon) takes no change, so the loadout takes none either.
  if (HeroWeaponsLocked()) return;
  // A direct choice first frees the slot the weapon is in. Moving weapon 7 from slot 0 to slot 2
  // clears the entry of slot 0 and goes on, while choosing slot 0 again stops after clearing it.
  // With equipOnly nothing is freed here.
  for (const auto& [key, id] : loadout.Weapons) {
    if (id != item.ID || equipOnly) continue;
    const std::string held = key;
    UnequipWeapon(held);
    if (held == target) return;  // the same slot again: a toggle
    break;
  }
  WeaponController* wc = HeroWeapons();
  if (!wc) return;
  // The controller goes first: if it refuses with a negative result, the loadout is not given a
  // weapon the hero does not hold.
  if (wc->EquipWeapon(item.ID, item.Weapon, slotIndex, false) < 0) return;
  loadout.Weapons[target] = item.ID;
  // The same weapon the hero started with in another slot is this one: it
  // leaves that slot, so it is never held twice.
  for (size_t i = 0; i < wc->WeaponSet.Slots.size(); ++i) {
    const int other = static_cast<int>(i);
    // Slots are compared by prefab name because a starting weapon may have no entry in the loadout
    // to compare IDs with.
    if (other == slotIndex || wc->WeaponSet.Slots[i].WeaponPrefab.name != item.Weapon.name)
      continue;
    wc->UnEquipWeapon(other);
    // find() is used so that a starting weapon without an entry does not gain an empty one.
    if (auto held = loadout.Weapons.find(Loadout::KeyFromWeaponSlot(other));
        held != loadout.Weapons.end())
      held->second = 0;
  }
  if (!equipOnly) Save();
  if (ShopManager* shop = ShopManager::Instance()) shop->UpdateInfo();
}

void StuffManager::UnequipWeapon(const std::string& slotKey) {
  Loadout& loadout = PlayerStoreProfile::CurrentLoadout;
  if (HeroWeaponsLocked()) return;
  const int slot = Loadout::WeaponSlotFromKey(slotKey);
  if (WeaponController* wc = HeroWeapons(); wc && slot >= 0) wc->UnEquipWeapon(slot);
  // The entry stays in the map with ID 0, which readers treat like a missing one.
  loadout.Weapons[slotKey] = 0;
  if (ShopManager* shop = ShopManager::Instance()) shop->UpdateInfo();
  Save();
}

void StuffManager::ProceedSkin(GameItem& item, bool equipOnly) {
  auto* skin = dynamic_cast<GameItemSkin*>(&item);
  if (!skin) {
    vg::log::warning("Trying to proceed unknown item as skin.", &item.object());
    return;
  }
  // Choosing a worn skin again takes it off together with its linked abilities. With equipOnly it
  // goes on to EquipSkin(), which leaves its own slots alone.
  if (AlredyEquiped(item) && !equipOnly) {
    UnequipSkin(*skin, true, false);
    return;
  }
  // In the open shop the player first sees what comes off, when the screen
  // has a dialog for it; the pieces of a pack go on without asking.
  if (!equipOnly && !inPack_ && TakesOffAnother(*skin))
    if (ShopManager* shop = ShopManager::Instance(); shop && shop->IsOpen())
      if (shop->OpenDialogPanel(item)) return;
  EquipSkin(*skin, false);
}

// Only a different item counts. For skin 12, slots holding 0 and 12 give false, while 0 and 9 give
// true.
bool StuffManager::TakesOffAnother(const GameItemSkin& skin) const {
  for (SkinSlot slot : skin.OccupiedSlots) {
    const int worn = IDInSkinSlot(slot);
    if (worn != 0 && worn != skin.ID) return true;
  }
  return false;
}

// Other items leave first, then this one claims its slots, then its related accessories follow by
// the same rules. Nested calls pass withoutUpdate, so a half-finished outfit is not drawn and the
// redraw is left to the outer call.
void StuffManager::EquipSkin(GameItemSkin& skin, bool withoutUpdate) {
  Loadout& loadout = PlayerStoreProfile::CurrentLoadout;
  // What other items hold these slots comes off with its powers; a slot that
  // already holds this item is left alone, so wearing it again takes nothing off.
  for (SkinSlot slot : skin.OccupiedSlots) {
    const int worn = loadout.IDInSkinSlot(slot);
    if (worn == 0 || worn == skin.ID) continue;
    // The other item leaves all its slots, not just the contested one: if item 9 covers two slots
    // and this skin needs one of them, both are freed. An ID that yields no skin is simply
    // overwritten below.
    if (auto* other = dynamic_cast<GameItemSkin*>(Item(worn))) UnequipSkin(*other, true, true);
  }
  for (SkinSlot slot : skin.OccupiedSlots) loadout.SetSkinSlot(slot, skin.ID);
  if (auto* clothes = dynamic_cast<GameItemClothes*>(&skin))
    for (auto& accessory : clothes->RelatedAccesories)
      if (GameItemAccessory* a = accessory.get()) EquipSkin(*a, true);
  if (!withoutUpdate && !batch_) UpdateClothes();
  Save();
}

void StuffManager::UnequipSkin(GameItemSkin& skin, bool withAbility, bool withoutUpdate) {
  Loadout& loadout = PlayerStoreProfile::CurrentLoadout;
  // Only slots still holding this ID are freed, so a slot since taken by another item keeps that
  // item.
  for (SkinSlot slot : skin.OccupiedSlots)
    if (loadout.IDInSkinSlot(slot) == skin.ID) loadout.SetSkinSlot(slot, 0);
  if (auto* clothes = dynamic_cast<GameItemClothes*>(&skin))
    for (auto& accessory : clothes->RelatedAccesories)
      if (GameItemAccessory* a = accessory.get()) UnequipSkin(*a, true, true);
  if (!withoutUpdate && !batch_) UpdateClothes();
  // Abilities are removed with withSkin false, and UnequipAbility() removes skins with withAbility
  // false. Without these flags the two could call each other without end.
  if (withAbility)
    for (auto& ability : skin.RelatedAbilitys)
      if (GameItemAbility* a = ability.get()) UnequipAbility(*a, false);
  Save();
}

void StuffManager::ProceedAbility(GameItem& item) {
  auto* ability = dynamic_cast<GameItemAbility*>(&item);
  if (!ability) {
    vg::log::warning("Trying to proceed unknown item as ability.", &item.object());
    return;
  }
  IAbilityLoadout* slots = IAbilityLoadout::Current();
  if (!slots) return;
  if (slots->IsAbilityAdded(*ability)) {
    UnequipAbility(*ability, true);
    return;
  }
  // Until the slot-choice dialog exists: the first empty slot of its kind.
  const Loadout& loadout = PlayerStoreProfile::CurrentLoadout;
  // Active and passive abilities have separate lists, where 0 marks a free place. With 5, 0, 0 the
  // ability goes to index 1; with a full list index 0 is passed.
  const auto& kind = ability->IsActive ? loadout.ActiveSuperpowers : loadout.PasiveSuperpowers;
  auto empty = std::find(kind.begin(), kind.end(), 0);
  EquipAbility(*ability, empty != kind.end() ? static_cast<int>(empty - kind.begin()) : 0);
}

void StuffManager::EquipAbility(GameItemAbility& ability, int slotIndex) {
  if (IAbilityLoadout* slots = IAbilityLoadout::Current()) slots->AddAbility(ability, slotIndex);
  // Related skins go on as if chosen directly, so they push out what holds their slots.
  for (auto& skin : ability.RelatedSkins)
    if (GameItemSkin* s = skin.get()) EquipSkin(*s, false);
}

void StuffManager::UnequipAbility(GameItemAbility& ability, bool withSkin) {
  IAbilityLoadout* slots = IAbilityLoadout::Current();
  // The ability is removed before SkinCanBeRemoved() is asked, so the answer is given with this
  // ability already gone. A skin it refuses stays on.
  if (slots && slots->IsAbilityAdded(ability)) slots->RemoveAbility(ability);
  if (!withSkin) return;
  for (auto& skin : ability.RelatedSkins)
    if (GameItemSkin* s = skin.get(); s && (!slots || slots->SkinCanBeRemoved(*s)))
      UnequipSkin(*s, false, false);
}

// Bonuses take effect at once and leave no entry in the loadout, so unlike worn items they cannot
// be toggled off.
void StuffManager::ProceedBonus(GameItem& item) {
  auto* bonus = dynamic_cast<GameItemBonus*>(&item);
  if (!bonus) {
    vg::log::warning("Trying to proceed unknown item as bonus.", &item.object());
    return;
  }
  switch (bonus->BonusType) {
    case BonusTypes::EXP:
      if (LevelManager* levels = LevelManager::Instance())
        levels->AddExperience(bonus->BonusValue, false);
      break;
    case BonusTypes::Money:
      if (PlayerInfoManager* wallet = PlayerInfoManager::Instance())
        wallet->ChangeInfoValue(PlayerInfoType::Money, bonus->BonusValue, false);
      break;
    case BonusTypes::VIP:
      // The level only rises: at level 3 a bonus of 2 changes nothing, while a bonus of 5 sets
      // level 5.
      if (bonus->BonusValue > PlayerInfoManager::VipLevel())
        PlayerInfoManager::SetVipLevel(bonus->BonusValue);
      break;
    case BonusTypes::WeaponSlot:
      // A weapon stored for the slot before it was bought comes back into it.
      PutOnStoredWeapons(true);
      break;
  }
}

void StuffManager::ProceedPowerUp(GameItem& item, bool equipOnly) {
  auto* power = dynamic_cast<GameItemPowerUp*>(&item);
  if (!power) {
    vg::log::warning("Trying to proceed unknown item as PowerUp.", &item.object());
    return;
  }
  // A listed power-up is switched off and dropped from the list. With equipOnly it is activated
  // again instead, without being listed twice.
  auto it = std::find(ActivePowerUps.begin(), ActivePowerUps.end(), power);
  if (it != ActivePowerUps.end() && !equipOnly) {
    power->Deactivate();
    ActivePowerUps.erase(it);
  } else {
    power->Activate();
    if (it == ActivePowerUps.end()) ActivePowerUps.push_back(power);
  }
}

void StuffManager::ProceedPack(GameItem& item) {
  auto* pack = dynamic_cast<GameItemPack*>(&item);
  if (!pack) {
    vg::log::warning("Trying to proceed unknown item as ItemPack.", &item.object());
    return;
  }
  // A fully worn pack comes off whole; otherwise the missing pieces go on.
  const bool equipped = AlredyEquiped(item);
  // The earlier value is put back at the end, so a pack inside another pack does not clear the
  // flag while the outer one still has pieces to go.
  const bool outer = inPack_;
  inPack_ = true;
  for (auto& ref : pack->PackedItems) {
    GameItem* packed = ref.get();
    // The pack's state was taken before the loop, since toggling a piece could change it. With one
    // of three pieces worn, that piece is skipped and the other two go on; with all three worn,
    // each is toggled off.
    if (!packed || AlredyEquiped(*packed) != equipped) continue;
    if (ShopManager* shop = ShopManager::Instance())
      shop->Equip(*packed, false);
    else
      EquipItem(packed, false);
  }
  inPack_ = outer;
}

bool StuffManager::CanEquipInstantly(const GameItem& item, bool onBuy) {
  if (item.IsPlaceholder()) return false;
  switch (item.Type) {
    case ItemsTypes::Clothes:
    case ItemsTypes::Accessory:
      return true;
    case ItemsTypes::Weapon: {
      // A weapon just bought passes without a slot check. Otherwise it passes only when a slot of
      // its type is empty, so nothing held is pushed out.
      if (onBuy) return true;
      auto* weapon = dynamic_cast<const GameItemWeapon*>(&item);
      WeaponController* wc = HeroWeapons();
      vg::SceneObject* proto = weapon ? weapon->Weapon.get() : nullptr;
      if (!wc || !proto) return false;
      return wc->WeaponSet.GetEmptySlotOfTypeInt(
                 WeaponController::GetTargetSlot(proto->getComponent<Weapon>())) >= 0;
    }
    default:
      return false;
  }
}

bool StuffManager::AlredyEquiped(const GameItem& item) {
  std::string key;
  return AlredyEquiped(item, key);
}

// The key is set only when the item is found among the weapons or skins of the loadout. For
// power-ups, abilities and packs it stays empty even when the answer is true.
bool StuffManager::AlredyEquiped(const GameItem& item, std::string& key) {
  key.clear();
  if (auto* power = dynamic_cast<const GameItemPowerUp*>(&item))
    return std::find(ActivePowerUps.begin(), ActivePowerUps.end(), power) != ActivePowerUps.end();
  if (item.Type == ItemsTypes::Vehicle) return false;
  if (auto* ability = dynamic_cast<const GameItemAbility*>(&item)) {
    IAbilityLoadout* slots = IAbilityLoadout::Current();
    return slots && slots->IsAbilityAdded(*ability);
  }
  if (auto* pack = dynamic_cast<const GameItemPack*>(&item)) {
    // Null entries are skipped, so one missing piece makes the answer false but an unset reference
    // does not.
    for (const auto& ref : pack->PackedItems)
      if (const GameItem* packed = ref.get(); packed && !AlredyEquiped(*packed)) return false;
    return true;
  }
  const Loadout& loadout = PlayerStoreProfile::CurrentLoadout;
  // A weapon waiting in an unbought slot is not held.
  for (const auto& [k, id] : loadout.Weapons)
    if (id == item.ID && !WeaponSlotShut(Loadout::WeaponSlotFromKey(k))) {
      key = k;
      return true;
    }
  for (const auto& [k, id] : loadout.Skin)
    if (id == item.ID) {
      key = k;
      return true;
    }
  return false;
}

// Draws in layers, later ones over earlier: the bare look, then defaults whose slots are all free,
// then worn clothes. Starting from the bare look each time keeps traces of removed clothes from
// staying behind.
void StuffManager::UpdateClothes(StuffHelper& helper, const Loadout& loadout) {
  for (int s = 0; s <= static_cast<int>(SkinSlot::ExternalFoots); ++s)
    helper.ShowBareSlot(static_cast<SkinSlot>(s));
  for (auto& ref : helper.DefaultClotheses) {
    GameItemClothes* clothes = ref.get();
    if (!clothes || !allSlotsEmpty(*clothes, loadout)) continue;
    // Such defaults hide the body part instead of covering it, until an item takes one of their
    // slots.
    if (clothes->HideByDefault) {
      for (SkinSlot s : clothes->OccupiedSlots) helper.ClearSkinSlot(s);
    } else {
      dressClothes(helper, *clothes, nullptr);
    }
  }
  for (int id : loadout.GetEquipedSkinIDs())
    if (auto* clothes = dynamic_cast<GameItemClothes*>(Item(id));
        clothes && !clothes->IsPlaceholder())
      dressClothes(helper, *clothes, &loadout);
}

void StuffManager::UpdateAllAccesories(StuffHelper& helper, const Loadout& loadout) {
  for (SkinSlot slot : kAccessorySlots) {
    vg::SceneObject* placeholder = helper.GetPlaceholder(slot);
    if (!placeholder) continue;
    // An empty slot gives ID 0 and so a null accessory, which leads to the old model being cleared
    // below.
    auto* accessory = dynamic_cast<GameItemAccessory*>(Item(loadout.IDInSkinSlot(slot)));
    vg::SceneObject* model = nullptr;
    // An accessory covering several slots is hung only at the first: one listing left and right
    // palm gets a single model, on the left.
    if (accessory && !accessory->IsPlaceholder() && !accessory->OccupiedSlots.empty() &&
        accessory->OccupiedSlots.front() == slot) {
      model = accessory->ModelPrefab.get();
      if (!model) vg::log::error("Accesorry model doesn't exist.", &accessory->object());
    }
    // The check below relies on an instantiated model bearing its prefab's name followed by
    // "(Clone)".
    const std::string wanted = model ? model->name() + "(Clone)" : std::string();
    vg::Transform& holder = placeholder->transform();
    // The model already hung here stays.
    if (model && holder.childCount() == 1 && holder.child(0)->object().name() == wanted) continue;
    // A copy of the list is walked, since destroying children may change the holder's own.
    const auto children = holder.children();
    for (vg::Transform* child : children) {
      // Switched off first, so the old model is inactive even if it outlives the destroy call.
      child->object().setActive(false);
      vg::engine().destroy(&child->object());
    }
    if (model) vg::engine().instantiate(*model, &holder);
  }
}

void StuffManager::UpdateClothes() {
  const Loadout& loadout = PlayerStoreProfile::CurrentLoadout;
  // Either helper may be absent. Dressing the ragdoll along with the hero keeps their looks the
  // same when one replaces the other.
  for (StuffHelper* helper : {LiveStuffHelper(), RagdollStuff()}) {
    if (!helper) continue;
    UpdateAllAccesories(*helper, loadout);
    UpdateClothes(*helper, loadout);
  }
}

GameItem* StuffManager::ItemInSkinSlot(SkinSlot slot) {
  return Item(IDInSkinSlot(slot));
}

int StuffManager::IDInSkinSlot(SkinSlot slot) const {
  return PlayerStoreProfile::CurrentLoadout.IDInSkinSlot(slot);
}

// Answers from the loadout, not from the hero's hands: a weapon waiting for an unbought slot makes
// that slot count as filled here, although AlredyEquiped() does not count it as held.
bool StuffManager::WeaponSlotIsEmpty(int slotIndex) const {
  const Loadout& loadout = PlayerStoreProfile::CurrentLoadout;
  auto it = loadout.Weapons.find(Loadout::KeyFromWeaponSlot(slotIndex));
  return it == loadout.Weapons.end() || it->second == 0;
}

void StuffManager::CalculateBonusStats(UpgradeList& upgrades) {
  // Bonuses are added to the rows, so without this reset each recalculation would pile onto the
  // last.
  upgrades.ResetBonusValues();
  for (int id : PlayerStoreProfile::CurrentLoadout.GetEquipedSkinIDs()) {
    auto* skin = dynamic_cast<GameItemSkin*>(Item(id));
    if (!skin || skin->IsPlaceholder()) continue;
    // Bonuses for one stat add up: two worn items giving 5 and 10 leave 15 in its row. A stat
    // without a row in the table is skipped.
    for (const StatAttribute& a : skin->StatAttributes)
      if (StatsMas* row = upgrades.GetStatMas(a.StatType())) row->bonusvalue += a.GetStatValue();
  }
}
