#pragma once
// The weapon holder of a fighting NPC: takes its weapon case from the pool,
// keeps one weapon in hand, tells the brain each frame what the weapon allows
// (the attack state) and turns the weapon's damage into the victim's hit.
#include <vector>

#include "combat/IWeaponController.h"
#include "combat/WeaponEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "player/AttackState.h"

namespace vg {
class AudioSource;
}
class BaseNPC;
class HitEntity;
class Weapon;
class WeaponForSmartHumanoidNPC;

class SmartHumanoidWeaponController : public vg::Component {
  VG_TYPE(SmartHumanoidWeaponController)
 public:
  bool DebugLog = false;
  vg::Ref<vg::AudioSource> WeaponAudio;  // found on the brain when empty
  std::vector<vg::Ref<Weapon>> Weapons;  // filled from the weapon case

  void onEnable() override;

  void Init(BaseNPC& npc);
  void DeInit();

  // What the weapon in hand allows this frame; the same object every call.
  const AttackState& UpdateAttackState(bool attack);
  void Attack(HitEntity* entity);
  void MeleeWeaponAttack(int attackState);
  void InvokedAttack();
  bool ActivateWeaponByType(WeaponArchetype type);
  bool CheckCurrentWeaponAmmoExist() const;
  void HideWeapon();
  void ShowWeapon();
  void AttackWithWeapon() {}
  void CheckReloadOnWakeUp();

  Weapon* CurrentWeapon() const { return currentWeapon.get(); }
  // Melee without a weapon in hand: an unarmed NPC counts as bare-handed.
  WeaponArchetype CurrentArchetype() const;
  HitEntity* Owner() const { return controllerOwner.get(); }

 private:
  void ChangeWeapon(Weapon* w);
  void PutAway(Weapon* w);
  void OnAttackPerformed(Weapon* w);
  void OnDamageInflicted(Weapon* w, HitEntity* owner, HitEntity* victim, vg::Vec3 hitPos,
                         vg::Vec3 hitVector, float defenceReduction);

  vg::Ref<HitEntity> controllerOwner;
  vg::Ref<WeaponForSmartHumanoidNPC> currentInitedWeapons;
  vg::Ref<Weapon> currentWeapon;
  vg::Ref<HitEntity> attackVictim;
  AttackMethod attackMethod = AttackMethod::None;
  AttackState attackState;
  vg::ListenerId attackListener = 0;
  vg::ListenerId damageListener = 0;
  vg::ListenerId rechargeListener = 0;
};
