#pragma once
// The equipment applier: puts items on and takes them off by kind, keeps the
// loadout, dresses the hero's model and its ragdoll double and recomputes the
// worn-clothes stat bonuses. Ids in the loadout that the registry does not
// know, or that name an item of another kind than the slot holds, are
// skipped and stay stored.
#include <string>
#include <vector>

#include "economy/SkinSlot.h"
#include "engine/core/Component.h"

class GameItem;
class GameItemAbility;
class GameItemPowerUp;
class GameItemSkin;
class GameItemWeapon;
struct Loadout;
class Player;
class StuffHelper;
class UpgradeList;
class WeaponController;

class StuffManager : public vg::Component {
  VG_TYPE(StuffManager)
 public:
  // The models dressed; unset: the hero's live model and its ragdoll.
  vg::Ref<StuffHelper> HeroStuffHelper;
  vg::Ref<StuffHelper> RagdollStuffHelper;

  static inline std::vector<GameItemPowerUp*> ActivePowerUps;

  // Set when it wakes, else looked up in the loaded scenes.
  static StuffManager* Instance();

  void awake() override;
  void onDestroy() override;

  // Loads the loadout and puts it on.
  void Init();
  void EquipAll();
  // The one entry from the shop: with equipOnly false an equipped item comes off.
  void EquipItem(GameItem* item, bool equipOnly);
  bool CanEquipInstantly(const GameItem& item, bool onBuy);
  bool AlredyEquiped(const GameItem& item);
  bool AlredyEquiped(const GameItem& item, std::string& key);

  void EquipWeapon(GameItemWeapon& item, int slotIndex, bool equipOnly);
  void UnequipWeapon(const std::string& slotKey);
  void EquipAbility(GameItemAbility& ability, int slotIndex);
  void UnequipAbility(GameItemAbility& ability, bool withSkin);
  void EquipSkin(GameItemSkin& skin, bool withoutUpdate);
  void UnequipSkin(GameItemSkin& skin, bool withAbility, bool withoutUpdate);

  // Dress one model from a loadout; the plain forms dress the hero and its ragdoll.
  static void UpdateClothes(StuffHelper& helper, const Loadout& loadout);
  static void UpdateAllAccesories(StuffHelper& helper, const Loadout& loadout);
  void UpdateClothes();

  GameItem* ItemInSkinSlot(SkinSlot slot);
  int IDInSkinSlot(SkinSlot slot) const;
  bool SkinSlotIsEmpty(SkinSlot slot) const { return IDInSkinSlot(slot) == 0; }
  bool WeaponSlotIsEmpty(int slotIndex) const;
  // Putting it on would take another worn item off.
  bool TakesOffAnother(const GameItemSkin& skin) const;

  // The worn items' stat bonuses into the table's rows.
  void CalculateBonusStats(UpgradeList& upgrades);

  StuffHelper* LiveStuffHelper() const;
  StuffHelper* RagdollStuff() const;
  // The hero's weapon holder: the loadout store's, else the hero's.
  WeaponController* HeroWeapons() const;
  bool HeroWeaponsLocked() const;
  // The hero's slot is still to be bought (its unlock item is not owned).
  bool WeaponSlotShut(int slotIndex) const;

 private:
  // The loadout's weapons into their slots; skipped: unbought slots and a
  // weapon stored twice (the keys stay). intoEmptyOnly: slots holding nothing.
  void PutOnStoredWeapons(bool intoEmptyOnly);
  void ProceedWeapon(GameItem& item, bool equipOnly);
  void ProceedSkin(GameItem& item, bool equipOnly);
  void ProceedAbility(GameItem& item);
  void ProceedBonus(GameItem& item);
  void ProceedPowerUp(GameItem& item, bool equipOnly);
  void ProceedPack(GameItem& item);
  void UpdateHero();
  void Save();
  static GameItem* Item(int id);
  static Player* Hero();

  bool inited_ = false;
  bool batch_ = false;  // EquipAll: one redress and one save at the end
  bool dirty_ = false;
  bool inPack_ = false;  // a pack's pieces go on without the wearable dialog
};
