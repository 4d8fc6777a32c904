#pragma once
// A gun: shots are single rays through the aiming service (pellets for a
// shotgun), from a cartridge refilled after a reload delay from the reserve
// (or without limit). Energy guns (EnergyCost > 0) spend the hero's stamina
// instead of cartridges.
#include <cstdint>
#include <string>

#include "combat/Weapon.h"
#include "engine/core/Routine.h"
#include "engine/core/TemplateRef.h"
#include "player/AttackState.h"

namespace vg {
class Transform;
}
class JointAmmoContainer;
class Player;
struct CastResult;

class RangedWeapon : public Weapon {
  VG_TYPE(RangedWeapon)
 public:
  static constexpr float TimeToDisableBigGunModel = 1.0f;  // seconds without aiming
  static constexpr const char* MuzzleName = "Muzzle";

  ::RangedWeaponType RangedWeaponType = ::RangedWeaponType::None;
  bool BigGun = false;  // shown only while aimed
  ShotSFXType ShotSfx = ShotSFXType::Gun;
  vg::TemplateRef Tracer;       // optional
  std::string RechargeSound;    // audio clip by name
  int ShotgunBulletsCount = 8;  // pellets of a shotgun shot; >= 1
  float RechargeDelay = 1.0f;   // seconds; >= 0
  float ScatterAngle = 0.0f;    // degrees, 0..89
  float FireKickPower = 0.0f;
  bool IsFiniteAmmo = true;
  float ShootAlarmRange = 10.0f;
  vg::Ref<vg::SceneObject> Muzzle;  // a child named "Muzzle" when unset; else this object
  bool IgnoreMuzzleDirection = false;
  float RangedFireDistanceNPC = 15.0f;
  int AmmoCartridgeCapacity = 1;    // >= 1
  int AmmoOutOfCartridgeCount = 0;  // the reserve
  float EnergyCost = 0.0f;          // stamina per shot; 0: ordinary ammunition

  bool IsRecharging = false;
  // The hero's shared ammunition of this kind (set by the ammunition manager); none: the reserve.
  vg::Ref<JointAmmoContainer> AmmoContainer;
  vg::Vec3 LastHitDirectionVector = vg::Vec3::zero();
  vg::Vec3 LastHitPosition = vg::Vec3::zero();
  float LastGetStateTime = 0.0f;
  AttackEvent AmmoChangedEvent;
  AttackEvent RechargeStartedEvent;
  AttackEvent RechargeSuccessfullEvent;
  AttackEvent AfterAttackEvent;

  void start() override;
  void update() override;
  void Init() override;
  void DeInit() override;
  void Attack(HitEntity* owner) override;
  void Attack(HitEntity* owner, vg::Vec3 direction) override;
  void Attack(HitEntity* owner, HitEntity* victim) override;

  virtual int AmmoInCartridgeCount() const;
  virtual void SetAmmoInCartridgeCount(int count) { ammoInCartridgeCount = count; }
  virtual int AmmoCount() const;
  virtual std::string AmmoCountText() const;
  virtual RangedAttackState GetRangedAttackState();
  virtual void ChangeAmmo(int amount);

  // Fires when ready: records the attack, spends one unit, raises PerformAttackEvent.
  bool PrepareAttack();
  vg::Vec3 GetScatterVector() const;
  float GetRechargeStatus() const;
  bool IsCartridgeEmpty() const { return AmmoInCartridgeCount() <= 0; }
  vg::Routine Recharge();
  void RechargeCall();
  void RechargeStart();
  void RechargeFinish();
  void Discharge();
  void CheckRecharge();
  void PlayRechargeSound(vg::AudioSource* audioSource);
  void MakeShootTrace(vg::Vec3 direction, float length);
  void OnShootAlarm(HitEntity* owner, HitEntity* victim);
  void SetScatterCalculateFromMuzzle() { scatterCalculateFromMuzzle = true; }

  // Where shots leave: the muzzle, else this object.
  const vg::Transform& MuzzleTransform() const;
  int Reserve() const;
  float MaxScatterRadius() const { return maxScatterRadius; }
  int PelletCount() const;

 protected:
  bool IsHeroWeapon() const;
  // A friend of the owner's on the line of fire: the crosshair's ray for the
  // hero, the muzzle along the owner's forward for others.
  bool FriendOnTheLine() const;

  int ammoInCartridgeCount = 0;
  float rechargeStartTime = 0.0f;
  bool scatterCalculateFromMuzzle = false;
  vg::Ref<Player> player;
  float maxScatterRadius = 0.0f;
  vg::AudioClipPtr rechargeClip_;

  static inline uint32_t characterLayerMask = 0;
  static inline int charactetLayerNumber = -1;

 private:
  void ClampDesignerValues();
  void ChangeReserve(int amount);
  // The default hero's container keeps its count in the shop after every reload and put-away.
  void SaveContainerForDefaultHero();
  // One pellet's outcome, common to every shot.
  void AfterPellet(HitEntity* owner, vg::Vec3 direction, const CastResult& result);
  void ShowWeaponObjects(bool show);
  void LogShot(const char* what, const HitEntity* who) const;
};
