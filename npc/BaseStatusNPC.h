#pragma once
// What makes an NPC damageable: its HitEntity. Every hit raises an alarm
// around the victim; hard contacts and high speed make the NPC fall.
#include <memory>

#include "core/IInitable.h"
#include "engine/core/Object.h"
#include "engine/math/Vec3.h"
#include "npc/IStatusNpc.h"
#include "player/HitEntity.h"

namespace vg {
class Collision;
}
class BaseNPC;
class SlowUpdateProc;

class BaseStatusNPC : public HitEntity, public IInitable, public IStatusNpc {
  VG_TYPE(BaseStatusNPC)
 public:
  static constexpr float AlarmShoutRange = 20.0f;
  static constexpr float OnBackCollisionRelativeForceCouter = 2.0f;
  static constexpr float OnBigDynamicCollisionForceCounter = 1.8f;
  static constexpr float OnCollisionKnockingTreshold = 12.0f;
  static constexpr float OnCollisionDamageCounter = 1.0f;
  static constexpr float MinVelocityToFall = 8.0f;  // m/s over the ground
  static constexpr float CheckSpeedTime = 2.0f;     // seconds after enabling without a speed check
  static constexpr float SpeedCheckPeriod = 1.0f;
  static constexpr float MinPlayerHealthProcentForHealthPack = 0.25f;

  BaseStatusNPC();
  ~BaseStatusNPC() override;

  void awake() override;
  void onEnable() override;
  void fixedUpdate() override;
  void onCollisionEnter(const vg::Collision& collision) override;

  // The pool's take and return.
  void Init() override;
  void DeInit() override;

  void OnHit(DamageType damageType, HitEntity* owner, float damage, vg::Vec3 hitPos,
             vg::Vec3 hitVector, float defenceReduction) override;
  // Called by the registry's alarms: the body decides whether to fight.
  virtual void OnStatusAlarm(HitEntity& disturber);
  // IStatusNpc: the registry's side of the same alarm.
  void OnStatusAlarm(HitEntity* disturber) override {
    if (disturber) OnStatusAlarm(*disturber);
  }
  bool IsCoward() const override;
  // A hard contact (or none: moving too fast) that may knock the NPC down.
  virtual void OnCollisionSpecific(const vg::Collision* collision) {}
  virtual void DropPickup();

  // The impact of a contact as the knock-down sees it: along the normal, scaled for
  // big bodies and for hits from behind.
  float CollisionImpact(const vg::Collision& collision) const;
  BaseNPC* Body() const { return baseNPC.get(); }
  float CheckSpeedTimer() const { return checkSpeedTimer; }

 protected:
  void SpeedCheck();

  vg::Ref<BaseNPC> baseNPC;
  bool canDropEnergy = false;
  bool isTransformer = false;
  std::unique_ptr<SlowUpdateProc> slowUpdateProc;
  vg::Vec3 lastPosition = vg::Vec3::zero();
  float checkSpeedTimer = CheckSpeedTime;
  float lastCheckTime = 0.0f;
  bool firstCheck = true;
  inline static int bigDynamicLayerNumber = -1;
};
