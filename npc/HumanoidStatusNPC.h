#pragma once
// The status of a person: knocked down into a ragdoll that gets up again,
// killed into one that flies off with the hit and goes after a while; the
// body itself goes back to its pool at once on death.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/EventList.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "engine/math/Vec3.h"
#include "npc/BaseStatusNPC.h"
#include "npc/IRagdollOwnerNPC.h"

namespace vg {
class Rigidbody;
class SceneObject;
}  // namespace vg
class CharacterWaterSensor;
class RagdollWakeUper;

class HumanoidStatusNPC : public BaseStatusNPC, public IRagdollOwnerNPC {
  VG_TYPE(HumanoidStatusNPC)
 public:
  // Designer fields.
  bool CustomDeath = false;  // a level target: alarmed by the hero's approach
  vg::EventList OnDeath;
  vg::Ref<CharacterWaterSensor> WaterSensor;
  bool Ragdollable = true;
  vg::TemplateRef Ragdoll;
  float RagdollDestroyTime = 10.0f;  // seconds a dead body's ragdoll stays (0: stays)
  vg::TemplateRef RagdollWakeUper;
  bool IsTransformer = false;

  // Run time.
  float LastWaterHeight = 0.0f;

  static constexpr float DeductedHpForDrowning = 12.0f;
  static constexpr float VelocityTreshold = 30.0f;  // the last damage the ragdoll's flight counts
  static constexpr float VelocityReduction = 5.0f;  // damage per m/s of the ragdoll's flight
  static constexpr const char* HipsPath = "metarig/hips";

  // "Current ragdoll for object <name> not inited!"
  class RagdollNotInited : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  void awake() override;

  void Init() override;
  void DeInit() override;

  void OnHit(DamageType damageType, HitEntity* owner, float damage, vg::Vec3 hitPos,
             vg::Vec3 hitVector, float defenceReduction) override;
  void OnDie() override;
  void Drowning(float waterHeight, float drowningDamageCounter) override;
  void OnCollisionSpecific(const vg::Collision* collision) override;

  // Throws RagdollNotInited when the pool cannot give the ragdoll.
  virtual void ReplaceOnRagdoll(bool canWakeUp);
  virtual void ReplaceOnRagdoll(bool canWakeUp, vg::Vec3 forceVector);
  virtual void ReplaceOnRagdoll(float health, vg::SceneObject*& initedRagdoll);
  virtual void ReplaceOnRagdoll(bool canWakeUp, vg::SceneObject*& initedRagdoll);
  vg::SceneObject* GetRagdollHips() const;

  float GetRagdollDestroyTime() const override { return RagdollDestroyTime; }
  vg::SceneObject* CurrentRagdoll() const { return currentRagdoll.get(); }
  ::RagdollWakeUper* CurrentWakeUper() const { return currentWakeUper.get(); }
  vg::Vec3 RagdollStartVelocity() const { return ragdollStartVelocity; }

 private:
  void MakeRagdoll(bool canWakeUp, float health, vg::SceneObject*& initedRagdoll);

  vg::Ref<vg::SceneObject> currentRagdoll;
  vg::Ref<::RagdollWakeUper> currentWakeUper;
  vg::Vec3 ragdollStartVelocity = vg::Vec3::zero();
  std::vector<vg::Rigidbody*> bones;  // reused by every swap
  inline static int SmallDynamicLayerNumber = -1;
};
