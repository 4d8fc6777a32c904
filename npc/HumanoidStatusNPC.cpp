/*
 * Swaps a person's body for a pooled ragdoll in the same pose when it is knocked down or dies.
 * Collisions and deaths reach MakeRagdoll through the ReplaceOnRagdoll overloads; it hides the
 * body and either attaches a wake-uper or schedules the ragdoll's return. currentRagdoll blocks a
 * second swap until the ragdoll goes back to its pool or DeInit drops the link. Hits and kills by
 * the hero are also reported to the police service.
 */
#include "npc/HumanoidStatusNPC.h"

#include <algorithm>

#include "core/PoolManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "npc/BaseNPC.h"
#include "npc/IPoliceAttention.h"
#include "npc/RagdollDrowning.h"
#include "npc/RagdollMark.h"
#include "npc/RagdollWakeUper.h"
#include "player/CharacterWaterSensor.h"
#include "player/Human.h"
#include "player/IPlayerDieManager.h"

void HumanoidStatusNPC::describe(vg::TypeBuilder<HumanoidStatusNPC>& b) {
  b.inherit<BaseStatusNPC>();
  b.field("CustomDeath", &HumanoidStatusNPC::CustomDeath)
      .field("OnDeath", &HumanoidStatusNPC::OnDeath)
      .field("WaterSensor", &HumanoidStatusNPC::WaterSensor)
      .field("Ragdollable", &HumanoidStatusNPC::Ragdollable)
      .field("Ragdoll", &HumanoidStatusNPC::Ragdoll)
      .field("RagdollDestroyTime", &HumanoidStatusNPC::RagdollDestroyTime)
      .field("RagdollWakeUper", &HumanoidStatusNPC::RagdollWakeUper)
      .field("IsTransformer", &HumanoidStatusNPC::IsTransformer);
}
VG_REGISTER(HumanoidStatusNPC, "HumanoidStatusNPC")

void HumanoidStatusNPC::awake() {
  BaseStatusNPC::awake();
  // Shared by all instances and looked up while it is still -1.
  if (SmallDynamicLayerNumber == -1)
    SmallDynamicLayerNumber = vg::layers::nameToLayer("SmallDynamic");
  if (!WaterSensor) WaterSensor = object().getComponentInChildren<CharacterWaterSensor>(true);
}

void HumanoidStatusNPC::Init() {
  BaseStatusNPC::Init();
  if (CharacterWaterSensor* sensor = WaterSensor.get()) sensor->Init(*this);
}

void HumanoidStatusNPC::DeInit() {
  BaseStatusNPC::DeInit();
  // State of the last life must not reach the next one: a leftover currentRagdoll would make
  // MakeRagdoll return at once, and IsInWater would give a dry body a drowning ragdoll.
  IsInWater = false;
  currentRagdoll = nullptr;
  currentWakeUper = nullptr;
}

void HumanoidStatusNPC::OnHit(DamageType damageType, HitEntity* owner, float damage,
                              vg::Vec3 hitPos, vg::Vec3 hitVector, float defenceReduction) {
  // Reported before the base handles the damage, while the victim still counts as alive, so a hit
  // that kills is reported too.
  if (owner && owner->Faction == Game::Factions::Faction::Player && !Dead)
    if (auto* police = IPoliceAttention::Current()) police->PlayerAttackHuman(*this);
  BaseStatusNPC::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

void HumanoidStatusNPC::Drowning(float waterHeight, float drowningDamageCounter) {
  // Set before the damage, because the hit may kill and MakeRagdoll reads this flag.
  IsInWater = true;
  // The null owner keeps drowning from being reported as an attack by the hero. A counter of 0.5
  // deals 6 points of damage.
  OnHit(DamageType::Water, nullptr, drowningDamageCounter * DeductedHpForDrowning, vg::Vec3::zero(),
        vg::Vec3::zero(), 0.0f);
  LastWaterHeight = waterHeight;
}

void HumanoidStatusNPC::OnCollisionSpecific(const vg::Collision*) {
  if (!Ragdollable) return;
  try {
    // Only a living body may get up again. On failure nothing has been swapped yet, so the body
    // stays as it is.
    ReplaceOnRagdoll(!Dead);
  } catch (const RagdollNotInited& e) {
    vg::log::error(e.what(), &object());
  }
}

void HumanoidStatusNPC::OnDie() {
  // Keeps a repeated call from reporting another crime or dropping another pickup.
  if (Dead) return;
  if (const HitEntity* hitter = LastHitOwner.get();
      hitter && hitter->Faction == Game::Factions::Faction::Player)
    if (auto* police = IPoliceAttention::Current()) police->CommitedACrime();
  if (!currentRagdoll) {
    // No ragdoll to fly off with: the death still counts and the body still goes back.
    try {
      ReplaceOnRagdoll(false);
    } catch (const RagdollNotInited& e) {
      vg::log::error(e.what(), &object());
    }
  } else if (::RagdollWakeUper* wakeUper = currentWakeUper.get()) {
    // Killed while already knocked down: the existing ragdoll stays, and its wake-uper is shut
    // down instead of a second swap.
    wakeUper->DeInitRagdoll(true, false, false);
  }
  HitEntity::OnDie();
  DropPickup();
  OnDeath.invoke();
  // Last, so the pickup and the OnDeath listeners still find the body in place. A body the pool
  // does not take back is just hidden.
  if (PoolManager::Exists() && PoolManager::Instance().ReturnToPool(&object())) return;
  object().setActive(false);
}

void HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp) {
  vg::SceneObject* made = nullptr;
  // A health of -1 means none was given: MakeRagdoll then considers a damage-specific ragdoll, and
  // a wake-uper gets Health.Current.
  MakeRagdoll(canWakeUp, -1.0f, made);
}

void HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp, vg::Vec3 forceVector) {
  vg::SceneObject* made = nullptr;
  MakeRagdoll(canWakeUp, -1.0f, made);
  // The impulse comes on top of the start velocity set in MakeRagdoll. If a ragdoll was already
  // out, that one is pushed.
  if (vg::SceneObject* hips = GetRagdollHips())
    if (auto* body = hips->getComponent<vg::Rigidbody>())
      body->addForce(forceVector, vg::ForceMode::Impulse);
}

void HumanoidStatusNPC::ReplaceOnRagdoll(float health, vg::SceneObject*& initedRagdoll) {
  MakeRagdoll(health > 0.0f, health, initedRagdoll);
}

void HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp, vg::SceneObject*& initedRagdoll) {
  MakeRagdoll(canWakeUp, -1.0f, initedRagdoll);
}

vg::SceneObject* HumanoidStatusNPC::GetRagdollHips() const {
  vg::SceneObject* ragdoll = currentRagdoll.get();
  vg::Transform* hips = ragdoll ? ragdoll->transform().find(HipsPath) : nullptr;
  return hips ? &hips->object() : nullptr;
}

void HumanoidStatusNPC::MakeRagdoll(bool canWakeUp, float health, vg::SceneObject*& initedRagdoll) {
  // Cleared first, so the caller holds null after an early return or a throw.
  initedRagdoll = nullptr;
  vg::SceneObject* own = Ragdoll.get();
  if (!own || currentRagdoll) return;
  vg::SceneObject* chosen = own;
  // A death by fire or explosion may have a ragdoll of its own; the robots keep theirs.
  if (!IsTransformer && health <= 0.0f)
    if (auto* dieManager = IPlayerDieManager::Current())
      if (vg::SceneObject* specific = dieManager->GetSpecificRagdoll(LastDamageType))
        chosen = specific;

  vg::SceneObject* ragdoll = nullptr;
  try {
    // A PoolError and a null result both end in RagdollNotInited, so callers have one type to
    // catch. currentRagdoll is still unset then, and a later swap can try again.
    ragdoll = PoolManager::Instance().GetFromPool(*chosen, transform().position(),
                                                  transform().rotation());
  } catch (const PoolManager::PoolError&) {
    ragdoll = nullptr;
  }
  if (!ragdoll)
    throw RagdollNotInited("Current ragdoll for object " + object().name() + " not inited!");
  PoolManager& pool = PoolManager::Instance();
  currentRagdoll = ragdoll;
  vg::Ref<HumanoidStatusNPC> self(this);
  pool.AddBeforeReturnEvent(ragdoll, {this, [self, ragdoll](vg::SceneObject&) {
                                        HumanoidStatusNPC* s = self.get();
                                        // The body may be gone, or may have a different ragdoll by
                                        // now; the links are dropped only if they still belong to
                                        // the one being returned.
                                        if (s && s->currentRagdoll.get() == ragdoll) {
                                          s->currentRagdoll = nullptr;
                                          s->currentWakeUper = nullptr;
                                        }
                                      }});

  // The hit vector is scaled by damage over 5: a damage of 20 multiplies it by 4.
  ragdollStartVelocity = LastHitVector * (LastDamage / VelocityReduction);
  LastDamage = std::min(LastDamage, VelocityTreshold);

  ragdoll->setActive(false);
  // The vector is reused, so bones of the previous ragdoll must go or they would get this velocity
  // as well.
  bones.clear();
  BaseNPC* body = baseNPC.get();
  vg::SceneObject* model = body && body->RootModel ? body->RootModel.get() : &object();
  Human::CopyPose(model->transform(), ragdoll->transform(), SmallDynamicLayerNumber, &bones);
  ragdoll->setActive(true);
  // Bodies get their simulation when shown; the velocity goes on after that.
  for (vg::Rigidbody* rb : bones) rb->setVelocity(ragdollStartVelocity);
  ragdoll->transform().setParent(nullptr, true);
  initedRagdoll = ragdoll;
  object().setActive(false);

  vg::Transform* hipsBone = ragdoll->transform().find(HipsPath);
  if (IsInWater && hipsBone) {
    auto* drowning = hipsBone->object().addComponent<RagdollDrowning>();
    drowning->Init(*hipsBone, LastWaterHeight);
    // The ragdoll is pooled, so the added component has to go before the next user takes it. The
    // Ref covers a component that was destroyed earlier.
    pool.AddBeforeReturnEvent(ragdoll, {[d = vg::Ref<RagdollDrowning>(drowning)](vg::SceneObject&) {
                                if (d) vg::destroy(d.get());
                              }});
  }

  vg::SceneObject* wakePrefab = RagdollWakeUper.get();
  if (canWakeUp && wakePrefab) {
    ::RagdollWakeUper* wakeUper = ragdoll->getComponentInChildren<::RagdollWakeUper>(true);
    // A wake-uper already in the ragdoll is used again; otherwise a pooled one is hung on the
    // hips. If the pool fails, the ragdoll is treated below like one that does not get up.
    if (!wakeUper && hipsBone) {
      try {
        wakeUper = pool.GetFromPool<::RagdollWakeUper>(*wakePrefab);
      } catch (const PoolManager::PoolError& e) {
        vg::log::error(e.what(), &object());
      }
      if (wakeUper) {
        wakeUper->transform().setParent(hipsBone, false);
        wakeUper->transform().setLocalPosition(vg::Vec3::zero());
        wakeUper->transform().setLocalRotation(vg::Quat::identity());
      }
    }
    if (wakeUper) {
      currentWakeUper = wakeUper;
      wakeUper->Init(&object(), Health.Max, health > 0.0f ? health : Health.Current, Defence,
                     Faction);
      // Leaves before the timed return, which would take the ragdoll away from a person who is
      // still to get up.
      return;
    }
  }
  // A pooled ragdoll may still carry the mark from earlier use, so it is added only when absent.
  if (hipsBone && !hipsBone->object().getComponent<RagdollMark>())
    hipsBone->object().addComponent<RagdollMark>();
  if (RagdollDestroyTime > 0.0f) pool.ReturnToPoolWithDelay(ragdoll, RagdollDestroyTime);
}
