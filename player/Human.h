#pragma once
// The damageable status of a humanoid body driven by an AnimationController
// and holding weapons: ragdoll swap and wake-up, knock-downs from contacts and
// from moving too fast, swimming and drowning, footsteps, the per-step attack
// state and the drop on death. The hero (Player) is its one subclass.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "engine/math/Vec3.h"
#include "player/AttackState.h"
#include "player/HitEntity.h"

namespace vg {
class Transform;
class AudioClip;
class AudioSource;
class Collision;
class ParticleSystem;
class Rigidbody;
class SceneObject;
}  // namespace vg
class AnimationController;
class IWeaponController;
class SlowUpdateProc;
class SurfaceSensor;
class RagdollDrowning;
enum class WeaponArchetype : int32_t;

class Human : public HitEntity {
  VG_TYPE(Human)
 public:
  // Designer fields.
  vg::Ref<vg::AudioSource> soundSource;  // own, added when missing
  std::vector<std::string> footsteps;    // clip names, played in order
  std::vector<std::string> SwimSplashes;
  float SwimOffset = -1.6f;     // body height relative to the water surface while swimming
  float SwimLerpMult = 5.0f;    // per second
  float DamagePerDrow = 10.0f;  // per second
  vg::Ref<vg::ParticleSystem> WaterEffect;
  vg::TemplateRef Ragdoll;
  vg::TemplateRef RagdollWakeUper;  // pre-pooled with 2 copies at creation
  float DestroyTime = 0.0f;         // seconds a final ragdoll stays (0 = stays)
  int LayerNumber = 12;             // layer of every ragdoll bone
  vg::TemplateRef PickupPrefab;
  vg::Ref<vg::SceneObject> rootModel;  // the visible skinned model
  bool IsTransformer = false;          // this body is the car-robot
  float OnCollisionKnockingTreshold = 10.0f;

  // Fixed constants.
  static constexpr float AlarmShoutRange = 20.0f;
  static constexpr float MinVelocityToFall = 22.0f;
  static constexpr float CheckSpeedTime = 2.0f;
  static constexpr float VelocityTreshold = 35.0f;
  static constexpr float VelocityReduction = 5.0f;
  static constexpr float OnBigDynamicCollisionForceCounter = 3.0f;
  static constexpr float OnBackCollisionRelativeForceCouter = 2.0f;
  static constexpr float OnCollisionDamageCounter = 1.0f;
  static constexpr float lowInputMultiplier = 4.0f;
  static constexpr float MinPlayerHealthToHealthPack = 50.0f;

  // Run-time state others read.
  bool IsSwiming = false;
  bool IsDrowning = false;
  bool Remote = false;  // steered from elsewhere: the hero skips its own control step

  Human();
  ~Human() override;

  void awake() override;
  void onEnable() override;
  void fixedUpdate() override;
  void onCollisionEnter(const vg::Collision& collision) override;

  // HitEntity overrides.
  void Initialization(bool setUpHealth = true) override;
  void Drowning(float waterHeight, float mult) override;
  void OnHit(DamageType damageType, HitEntity* owner, float damage, vg::Vec3 hitPos,
             vg::Vec3 hitVector, float defenceReduction) override;
  void OnDie() override;

  void InitializationWithoutHPAndAnimator();
  virtual void Init();
  virtual void DeInit();
  virtual vg::Rigidbody* MainRigidbody();
  virtual void Footsteps();
  virtual void Swim();
  virtual void OnDieSpecific();
  virtual void ReplaceOnRagdoll(bool canWakeUp, bool isDrowning = false);
  virtual void ReplaceOnRagdoll(bool canWakeUp, vg::Vec3 forceVector, bool isDrowning = false);
  virtual void ReplaceOnRagdoll(bool canWakeUp, vg::SceneObject*& initRagdoll, bool isDrowning);
  virtual void DropPickup();
  virtual void OnCollisionSpecific(const vg::Collision& collision);
  virtual void VelocityCheck();

  // Weapons (nothing happens without a weapon controller).
  void Attack();
  void Attack(HitEntity* target);
  void Attack(vg::Vec3 direction);
  void Aim(bool aim);
  void ChangeTypeOfWeapon(WeaponArchetype archetype);
  WeaponArchetype GetWeaponType() const;  // Melee without a weapon controller
  int GetRangedWeaponType() const;
  bool CheckWeaponAmmoExist() const;
  void CheckReloadOnWakeUp();
  ::AttackState& UpdateAttackState(bool attack);
  ::AttackState& CurrentAttackState() { return attackState; }

  // Footstep loudness from the animation's forward and strafe amounts; 0 is silent.
  static float FootstepIntensity(float forwardAmount, float strafeAmount);
  // Looked up once by name ("Character", "BigDynamic"); -1 until then.
  static int CharacterLayer() { return characterLayer_; }
  static int BigDynamicLayer() { return bigDynamicLayer_; }

  // Invulnerability: each flag counts its sources; true adds one, false removes one.
  bool RDCollInvul() const { return collInvulCount_ > 0; }
  void SetRDCollInvul(bool on);
  bool RDExpInvul() const { return expInvulCount_ > 0; }
  void SetRDExpInvul(bool on);
  bool RDFullInvul() const { return RDCollInvul() && RDExpInvul(); }
  void SetRDFullInvul(bool on);

  // Bones and the ragdoll.
  vg::SceneObject* GetHips();
  vg::SceneObject* GetMetarig();
  vg::SceneObject* GetRagdollHips() const;
  vg::SceneObject* CurrentRagdoll() const;
  vg::SceneObject* GetCurrentRagdoll() const { return CurrentRagdoll(); }
  void ClearCurrentRagdoll();
  void SetRootModel(vg::SceneObject* model);
  AnimationController* GetAnimationController() const { return animController_; }
  IWeaponController* GetWeaponController() const { return weaponController_; }
  SurfaceSensor* GetSurfaceSensor() const { return surfaceSensor_; }
  // The velocity given to the ragdoll bones by the last swap.
  vg::Vec3 RagdollBoneVelocity() const { return ragdollVelocity_; }
  // Seconds left before the speed check may knock the body down.
  float CheckSpeedTimer() const { return checkSpeedTimer; }

  // Copies src's pose onto the children of dst with the same names, bone by
  // bone; layer >= 0 goes to every copied bone, their bodies into bodies.
  static void CopyPose(const vg::Transform& src, vg::Transform& dst, int layer,
                       std::vector<vg::Rigidbody*>* bodies);

 protected:
  AnimationController* animController_ = nullptr;
  IWeaponController* weaponController_ = nullptr;
  ::AttackState attackState;
  int collInvulCount_ = 0;
  int expInvulCount_ = 0;

  // The hero answers true: camera, prepared ragdoll.
  virtual bool IsHero() const { return false; }
  // Whether the body sits inside a pool (its parent chain holds the pool's wrapper).
  bool InsidePool() const;
  float WaterHeight() const;
  void FindControllers();
  // Lets go of the current ragdoll without touching it (no return to its pool, no hiding).
  void ForgetRagdoll();

  vg::Ref<vg::SceneObject> currentRagdoll_;
  vg::Ref<vg::SceneObject> specificRagdoll;  // the template the pooled ragdoll came from
  bool ragdollFromPool_ = false;
  vg::Ref<RagdollDrowning> ragdollDrowning_;
  float ragdollClearTime_ = -1.0f;  // level time; -1: none
  SurfaceSensor* surfaceSensor_ = nullptr;
  std::unique_ptr<SlowUpdateProc> slowUpdateProc;
  vg::Vec3 lastPosition = vg::Vec3::zero();
  float lastCheckTime_ = -1.0f;
  float checkSpeedTimer = CheckSpeedTime;
  vg::Vec3 ragdollVelocity_ = vg::Vec3::zero();
  vg::Ref<vg::Rigidbody> mainRigidbody_;
  vg::Ref<vg::SceneObject> metarig_;
  vg::Ref<vg::SceneObject> hips_;
  int footstepIndex = 0;
  int SplashIndex = 0;
  float timeToClipEnd = 0.0f;
  std::vector<vg::AudioClipPtr> footstepClips_;
  std::vector<vg::AudioClipPtr> splashClips_;

  inline static int characterLayer_ = -1;
  inline static int bigDynamicLayer_ = -1;
};
