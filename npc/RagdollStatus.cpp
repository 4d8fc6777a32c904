/*
 * Stands in for a character's health while its body is a ragdoll. Init copies health, defence and
 * faction in, collects the rigid bodies and puts a damage reciever on each listed bone; DeInit
 * undoes this. Damage from the bones comes to OnHit and is passed on to the wake-up component, and
 * a death is passed to the original hit entity. A repeating check watches bone speeds and reports
 * when the ragdoll lies still.
 */
#include "npc/RagdollStatus.h"

#include <algorithm>

#include "core/PoolManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "npc/ILivingRagdollRegistry.h"
#include "npc/RagdollDamageReciever.h"
#include "npc/RagdollWakeUper.h"
#include "player/CharacterWaterSensor.h"

void RagdollStatus::describe(vg::TypeBuilder<RagdollStatus>& b) {
  b.inherit<HitEntity>();
  b.field("BoneSource", &RagdollStatus::BoneSource)
      .field("WaterSensor", &RagdollStatus::WaterSensor)
      .field("canNotWakeUpSpeed", &RagdollStatus::canNotWakeUpSpeed);
  b.method("CheckWakeUpAbility", &RagdollStatus::CheckWakeUpAbility)
      .method("DeInit", &RagdollStatus::DeInit);
}
VG_REGISTER(RagdollStatus, "RagdollStatus")

bool RagdollStatus::IsPlayer() const {
  const RagdollWakeUper* w = wakeUper.get();
  return w && w->IsPlayer();
}

void RagdollStatus::Init(float maxHp, float currentHp, const ::Defence& newDefence,
                         vg::SceneObject* rootObject, Game::Factions::Faction newFaction) {
  if (auto* registry = ILivingRagdollRegistry::Current()) {
    registry->AddLivingRagdoll(*this);
    // Remembered so that DeInit removes only what was really added, and only once.
    registered = true;
  }
  Dead = false;
  LastDamageType = DamageType::Instant;
  KilledByAbillity = -1;
  Health.Setup(currentHp, maxHp);
  Defence.Set(newDefence);
  Faction = newFaction;
  // Must be found before the next line, because IsPlayer asks this component and answers false
  // without it.
  wakeUper = getComponent<RagdollWakeUper>();
  canNotWakeUpSpeed = IsPlayer() ? HeroCanNotWakeUpSpeed : NpcCanNotWakeUpSpeed;
  if (!WaterSensor) WaterSensor = getComponent<CharacterWaterSensor>();
  if (auto* sensor = WaterSensor.get()) sensor->Init(*this);

  mainRootObject = rootObject;
  rigidbodies.clear();
  damageRecievers.clear();
  // Without a root the status keeps its health but has no bones to hit or push.
  if (!rootObject) return;
  vg::SceneObject* sensorTemplate = BoneSource.empty() ? nullptr : BoneSource.get();
  for (vg::Rigidbody* body : rootObject->getComponentsInChildren<vg::Rigidbody>(true)) {
    // Every body is kept for pushes, while only the listed bones below get a reciever.
    rigidbodies.emplace_back(body);
    vg::SceneObject& bone = body->object();
    if (std::find(SourcedBonesNames.begin(), SourcedBonesNames.end(), bone.name()) ==
        SourcedBonesNames.end())
      continue;
    auto* reciever = bone.getComponent<RagdollDamageReciever>();
    // Added only when the bone has none, so a bone does not end up with two recievers that each
    // report the same hit.
    if (!reciever) reciever = bone.addComponent<RagdollDamageReciever>();
    reciever->Init(*this, Faction, vg::Vec3::zero(), rootObject,
                   bone.name() == "head" ? HeadDamageMultiplier : 1.0f);
    if (bone.name() == "chest" && sensorTemplate && PoolManager::Exists()) {
      vg::SceneObject* sensor = PoolManager::Instance().GetFromPool(*sensorTemplate);
      if (sensor) {
        // The pooled sensor keeps its old pose, so it is set to the middle of the chest with no
        // turn of its own.
        sensor->transform().setParent(&bone.transform(), false);
        sensor->transform().setLocalPosition(vg::Vec3::zero());
        sensor->transform().setLocalRotation(vg::Quat::identity());
        reciever->RecieverSensor = sensor;
      }
    }
    damageRecievers.emplace_back(reciever);
  }
}

void RagdollStatus::DeInit() {
  if (checkRoutine) {
    stopRoutine(checkRoutine);
    checkRoutine = {};
  }
  for (auto& ref : damageRecievers) {
    RagdollDamageReciever* reciever = ref.get();
    if (!reciever) continue;
    // The sensor hangs under the chest bone, so it goes back to its pool here rather than staying
    // with the ragdoll.
    if (vg::SceneObject* sensor = reciever->RecieverSensor.get())
      if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(sensor);
    reciever->RecieverSensor = nullptr;
    // Without a status the reciever ignores any hit or contact that reaches it before it is gone.
    reciever->RdStatus = nullptr;
    vg::destroy(reciever);
  }
  damageRecievers.clear();
  rigidbodies.clear();
  if (registered) {
    if (auto* registry = ILivingRagdollRegistry::Current()) registry->RemoveLivingRagdoll(*this);
    registered = false;
  }
}

void RagdollStatus::CheckWakeUpAbility() {
  if (!isActiveAndEnabled()) return;
  // A new request restarts the wait, so two checks do not run side by side.
  if (checkRoutine) stopRoutine(checkRoutine);
  checkRoutine = startRoutine(WakeUpCheck());
}

vg::Routine RagdollStatus::WakeUpCheck() {
  co_await vg::wait::seconds(WakeUpCheckPeriod);
  while (true) {
    // One bone above the limit is enough to keep the ragdoll down; with no recievers left it
    // counts as still.
    bool still = true;
    for (auto& ref : damageRecievers)
      if (const RagdollDamageReciever* r = ref.get(); r && r->Magnitude() > canNotWakeUpSpeed)
        still = false;
    RagdollWakeUper* w = wakeUper.get();
    if (!w) co_return;
    if (still) {
      // Cleared before the call, so that a DeInit or a new check started from inside it does not
      // stop the routine that is making the call.
      checkRoutine = {};
      w->SetRagdollWakeUpStatus(true);
      co_return;
    }
    w->TryWakeup();
    co_await vg::wait::seconds(WakeUpCheckPeriod);
  }
}

// All bodies get the same change of speed whatever their mass, which moves the ragdoll as one; the
// struck bone gets 1.5 times as much, so a push of 0.5 gives it 0.75. A null or unknown part
// simply gets no extra.
void RagdollStatus::ApplyForce(vg::Rigidbody* appliedBodyPart, vg::Vec3 force) {
  for (auto& ref : rigidbodies)
    if (vg::Rigidbody* body = ref.get())
      body->addForce(
          body == appliedBodyPart ? force * RagdollDamageReciever::HitBonePushMultiplier : force,
          vg::ForceMode::VelocityChange);
}

void RagdollStatus::OnHit(DamageType damageType, HitEntity* owner, float damage, vg::Vec3 hitPos,
                          vg::Vec3 hitVector, float defenceReduction) {
  RagdollWakeUper* w = wakeUper.get();
  // Copied ahead of the Dead test, so even a hit on a dead ragdoll updates the original entity.
  if (HitEntity* origin = w ? w->OriginHitEntity() : nullptr)
    origin->KilledByAbillity = KilledByAbillity;
  if (Dead) return;
  HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
  // What the ragdoll lost after defence, so the body it stands in for keeps in step.
  if (w) w->OnHealthChange(LastDamage);
}

void RagdollStatus::OnDie() {
  if (Dead) return;
  // Set before the calls below, so a death that leads back here ends at the test above.
  Dead = true;
  RagdollWakeUper* w = wakeUper.get();
  if (HitEntity* origin = w ? w->OriginHitEntity() : nullptr) {
    origin->KilledByAbillity = KilledByAbillity;
    origin->Die(LastHitOwner.get());
  }
  // Only an NPC's ragdoll is taken down on death; the hero's stays as it is.
  if (w && !w->IsPlayer()) w->DeInitRagdoll(true, true, false);
}

void RagdollStatus::Drowning(float waterHeight, float drowningDamageCounter) {
  // Comes before the Dead test, so a ragdoll that was already dead is still told about the water.
  if (RagdollWakeUper* w = wakeUper.get()) w->Drowning(waterHeight);
  if (Dead) return;
  // Taken first: the death hands an NPC's ragdoll back, which forgets its bodies.
  const std::vector<vg::Ref<vg::Rigidbody>> bodies = rigidbodies;
  // Drowning kills at once, whatever health is left.
  OnDie();
  for (auto& ref : bodies)
    if (vg::Rigidbody* body = ref.get()) {
      body->setVelocity(vg::Vec3::zero());
      body->setAngularVelocity(vg::Vec3::zero());
    }
}
