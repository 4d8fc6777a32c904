#pragma once
// The hero's weapon holder: keeps the weapon set, switches the weapon in hand
// (fists at least), records attack requests and performs them at the
// animation's hit moment, and turns the weapons' damage events into hits.
#include <string>
#include <vector>

#include "combat/IWeaponController.h"
#include "combat/WeaponEnums.h"
#include "combat/WeaponSet.h"
#include "controls_camera/IWeaponAttack.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "engine/math/Quat.h"

namespace vg {
class AudioSource;
class Text;
class UiImage;
}  // namespace vg
class HitEntity;
class Player;
class RangedWeapon;
class Weapon;
namespace vg {
class Transform;
}

struct AttackTargetParameters {
  ::AttackMethod AttackMethod = ::AttackMethod::None;
  vg::Ref<HitEntity> Victim;
  vg::Vec3 Direction = vg::Vec3::zero();
};

class WeaponController : public vg::Component, public IWeaponController, public IWeaponAttack {
  VG_TYPE(WeaponController)
 public:
  // Slots without a placeholder hang their weapons on this object below the body.
  static constexpr const char* PlaceholderName = "WeaponsPlaceholder";

  using ChangleWeaponAction = vg::Event<Weapon* /*oldWeapon*/, Weapon* /*newWeapon*/>;

  bool DebugLog = false;
  vg::Ref<vg::AudioSource> AudioSource;
  vg::Ref<HitEntity> Owner;              // the HitEntity on this object when unset
  vg::Ref<vg::Text> AmmoText;            // the hero's HUD "cartridge / reserve"
  vg::Ref<vg::UiImage> WeaponImage;      // the hero's HUD icon of the weapon in hand
  std::vector<vg::Ref<Weapon>> Weapons;  // the switchable list of simpler holders
  vg::Ref<Weapon> StartWeapon;
  ::WeaponSet WeaponSet;
  // The bone that gets a weapons placeholder when the model has none; empty: none made.
  std::string PlaceholderBone = "hand.R";
  vg::Quat PlaceholderRotation = vg::Quat::identity();  // of the made placeholder, in the hand

  ChangleWeaponAction OnChangeWeapon;

  // IWeaponController
  void Initialization() override;
  void UpdateStats() override { UpdatePlayerStats(); }
  void Attack() override;
  void Attack(HitEntity* target) override;
  void Attack(vg::Vec3 direction) override;
  void AttackWithWeapon() override { InvokedAttack(); }
  void Aim() override {}
  void Hold() override {}
  bool ActivateWeaponByType(WeaponArchetype archetype) override;
  void ActivateFists() override;
  void ShowWeapon() override;
  void HideWeapon() override;
  void CheckReloadOnWakeUp() override;
  WeaponArchetype CurrentArchetype() const override;
  const char* CurrentWeaponName() const override;
  int CurrentRangedWeaponType() const override;
  int CurrentMeleeWeaponType() const override;
  bool CurrentWeaponHasAmmo() const override;
  int CurrentAmmoType() const override;
  void AddAmmoForCurrentWeapon() override {}  // the ammunition store comes later
  bool CurrentWeaponUsesEnergy() const override;
  void RefreshAmmoText() override { UpdateAmmoText(); }
  RangedAttackState CurrentRangedAttackState() const override;
  MeleeAttackState CurrentMeleeAttackState() const override;
  bool MeleeOnCooldown() const override;
  bool IsRecharging() const override;
  float CurrentAttackDelay() const override;
  vg::Vec3 AimOffset() const override;

  void Deinitialization();
  void InvokedAttack();
  void MeleeWeaponAttack(int attackState);

  // Switching. A bad index or an empty slot is refused with an error and the
  // weapon in hand stays.
  bool ChooseSlot(int slotIndex);
  bool SelectWeapon(int slotIndex) { return ChooseSlot(slotIndex); }
  void SwitchWeapon(bool right);
  void InitWeapon(int index);
  Weapon* GetWeapon(const std::string& name) const;
  Weapon* GetWeapon(int index) const;
  void InitWeapon();
  void DeInitWeapon(Weapon* weapon);
  void AddWeaponInList(Weapon* weapon);
  void RemoveWeaponFromList(Weapon* weapon);
  bool CheckIsThisWeaponControllerWeapon(const Weapon* weapon) const override;
  void LostCurrentWeapon() {}

  // Slots. EquipWeapon answers the slot's previous stored item id, or -1 when refused.
  // A temporary weapon is lent: it takes the slot with endless ammunition but is never
  // stored, and the hero's own weapon of that slot waits aside until it is given back.
  static WeaponSlotTypes GetTargetSlot(const Weapon* weapon);
  bool WeaponSlotIsEmpty(int slotIndex) const { return WeaponSet.SlotIsEmpty(slotIndex); }
  int EquipWeapon(int itemId, const vg::TemplateRef& weapon, int slotIndex, bool temporary);
  void UnEquipWeapon(int slotIndex);
  // Gives back the lent weapon of a slot (false when none is lent there), also with a
  // locked set: the own weapon returns as it was, and once no lend is left the hand
  // takes what it held before the first one. ReturnLentWeapons gives back them all.
  bool ReturnLentWeapon(int slotIndex);
  void ReturnLentWeapons();
  bool IsLentSlot(int slotIndex) const { return FindLend(slotIndex) != nullptr; }
  bool HasLentWeapons() const { return !lent_.empty(); }
  // The item id stored for a slot (0 when none); lent weapons are never stored.
  static int StoredSlotItem(int slotIndex);
  void UpdateWeaponSlotPlaceholder(int slotIndex);
  // The holder slots without a placeholder hang their weapons on (made on the hand when missing).
  vg::SceneObject* WeaponsPlaceholder();
  void LockWeponSet() { WeaponSet.Locked = true; }
  void UnlockWeponSet() { WeaponSet.Locked = false; }

  void UpdatePlayerStats();
  // The ammunition text of the weapon in hand (the hero's only).
  void UpdateAmmoText();
  void UpdateAmmoText(RangedWeapon* weapon);
  void MakeShotFlash(const vg::Transform& muzzle, ShotSFXType type);
  void MakeShotFireKick(float kickPower);

  // Weapon event handlers.
  void PerformAttackEvent(Weapon* weapon);
  void InflictDamageEvent(Weapon* weapon, HitEntity* owner, HitEntity* victim, vg::Vec3 hitPos,
                          vg::Vec3 hitVector, float defenceReduction);
  void AmmoChanged(Weapon* weapon) { UpdateAmmoText(); }
  void RechargeStarted(Weapon* weapon);

  Weapon* CurrentWeapon() const { return currentWeapon_.get(); }
  void SetCurrentWeapon(Weapon* weapon);
  int CurrentSlotIndex() const { return currentSlotIndex; }
  const AttackTargetParameters& RecordedAttack() const { return attackTargetParameters; }
  static std::string SlotKey(int slotIndex) { return "WeaponSlot" + std::to_string(slotIndex); }

 private:
  std::string SlotName(int slotIndex) const;
  bool OwnerIsHero() const;
  void ShowAmmoText(bool show);
  void ReleaseInstance(WeaponSlot& slot);
  void ReturnLent(size_t lendIndex);

  // The hero's own weapon of a slot while a lent one holds it.
  struct Lend {
    int slot = -1;
    int itemId = 0;  // the lent item
    vg::TemplateRef ownPrefab;
    vg::Ref<Weapon> ownInstance;
  };
  const Lend* FindLend(int slotIndex) const;
  Lend* FindLend(int slotIndex);
  std::vector<Lend> lent_;
  int slotBeforeLend_ = -1;  // the slot in hand when the first lend began

  vg::Ref<Weapon> currentWeapon_;
  int currentSlotIndex = -1;
  int currentWeaponIndex = 0;
  AttackTargetParameters attackTargetParameters;
  vg::Ref<Player> player;
  float meleeWeaponDamageMultipler = 0.0f;  // 0 until the hero's stats are applied
  bool initialized_ = false;
};
