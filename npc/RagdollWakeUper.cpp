/*
 * Carries a ragdoll from the fall to the hand-back of the body it stands in for. Init frees the
 * physics bodies and loads the get-up controller with the animator switched off;
 * SetRagdollWakeUpStatus(true) records the lying pose and turns the animator on, and lateUpdate
 * then blends from that pose into the animation. Once the blend is over, a delayed routine calls
 * DeInitRagdoll, which places the body, passes on its health and gives pooled objects back.
 * CurrentState orders all this: Ragdolled, then BlendToAnim, then Animated, with requests that do
 * not fit the current state ignored.
 */
#include "npc/RagdollWakeUper.h"

#include <algorithm>
#include <utility>

#include "controls_camera/CameraManager.h"
#include "controls_camera/CameraMode.h"
#include "core/PoolManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PoseUtils.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "npc/IRagdollOwnerNPC.h"
#include "npc/RagdollDrowning.h"
#include "npc/RagdollMark.h"
#include "npc/RagdollStatus.h"
#include "player/Human.h"
#include "player/Player.h"

namespace {
// Bool parameters of the get-up controller. One is set when the get-up starts, and both are
// cleared when the blend ends.
constexpr const char* kGetUpFromBack = "GetUpFromBack";
constexpr const char* kGetUpFromChest = "GetUpFromChest";
// Transforms with this tag stay out of bodyParts, so the blend leaves them to the animation.
constexpr const char* kUntweakable = "Untweakable";

float Now() {
  return vg::Time::time();
}

// Accepts null and a missing pool manager. Callers ask this before returning an object or hooking
// its return, so an object that was not taken from the pool is left alone.
bool PoolHas(vg::SceneObject* o) {
  return o && PoolManager::Exists() && PoolManager::Instance().IsTaken(o);
}
}  // namespace

void RagdollWakeUper::describe(vg::TypeBuilder<RagdollWakeUper>& b) {
  b.field("BlendTime", &RagdollWakeUper::BlendTime)
      .field("RayLayerMask", &RagdollWakeUper::RayLayerMask)
      .field("WakeUpAnimController", &RagdollWakeUper::WakeUpAnimController)
      .field("WakeUpFromChestAnimLength", &RagdollWakeUper::WakeUpFromChestAnimLength)
      .field("WakeUpFromBackAnimationLength", &RagdollWakeUper::WakeUpFromBackAnimationLength)
      .field("CurrentState", &RagdollWakeUper::CurrentState);
  b.method("TryWakeup", &RagdollWakeUper::TryWakeup)
      .method("PlaceEntityToRagdollPlace", &RagdollWakeUper::PlaceEntityToRagdollPlace);
}
VG_REGISTER(RagdollWakeUper, "RagdollWakeUper")

bool RagdollWakeUper::IsPlayer() const {
  // Holds only between Init and the end of DeInitRagdoll, which clears mainHuman; code there that
  // depends on the answer has to run before that.
  return mainHuman.get() != nullptr;
}

HitEntity* RagdollWakeUper::OriginHitEntity() const {
  return mainHitEntity.get();
}

// Null when there is no root or no bone of that name, so callers check the result.
vg::SceneObject* RagdollWakeUper::Bone(const char* name) const {
  vg::SceneObject* root = ragdollRoot.get();
  vg::Transform* t = root ? vg::PoseUtils::findBone(root->transform(), name) : nullptr;
  return t ? &t->object() : nullptr;
}

// Midpoint of the two toes, or the one toe that exists. With neither it falls back to the root,
// then to this component's own position, so ReplaceRoot gets a usable point in each case.
vg::Vec3 RagdollWakeUper::FeetPosition() const {
  const vg::SceneObject* l = leftToe.get();
  const vg::SceneObject* r = rightToe.get();
  if (l && r) return (l->transform().position() + r->transform().position()) * 0.5f;
  if (l || r) return (l ? l : r)->transform().position();
  const vg::SceneObject* root = ragdollRoot.get();
  return root ? root->transform().position() : transform().position();
}

void RagdollWakeUper::SetBodiesKinematic(bool kinematic) {
  if (vg::SceneObject* root = ragdollRoot.get())
    for (vg::Rigidbody* body : root->getComponentsInChildren<vg::Rigidbody>(true))
      body->setIsKinematic(kinematic);
}

void RagdollWakeUper::Init(vg::SceneObject* rootObject, float maxHp, float currentHp,
                           const ::Defence& newDefence, Game::Factions::Faction newFaction) {
  // Looked up once and shared by all instances. While it is negative, TryWakeup skips its push.
  if (BigDynamicLayerNumber == -1) BigDynamicLayerNumber = vg::layers::nameToLayer("BigDynamic");
  // A delayed hand-back left from an earlier use would otherwise fire during this one and end the
  // new ragdoll early.
  if (deInitRoutine) stopRoutine(deInitRoutine);
  deInitRoutine = {};

  anim = object().getComponentInParent<vg::Animator>();
  if (vg::Animator* a = anim.get()) {
    ragdollRoot = &a->object();
    // Has to be read before setController below replaces it; DeInitRagdoll arranges for this name
    // to be put back.
    originalController = a->Controller;
    // Rebinding puts the bones back in their rest pose; the ragdoll keeps the pose it was given.
    std::vector<std::pair<vg::Transform*, std::pair<vg::Vec3, vg::Quat>>> pose;
    // Local values do not depend on the parents' placement, so they can be restored in any order
    // after the rebind.
    for (vg::SceneObject* o : a->object().tree())
      pose.push_back(
          {&o->transform(), {o->transform().localPosition(), o->transform().localRotation()}});
    a->setController(WakeUpAnimController);
    a->rebind();
    for (auto& [t, p] : pose) {
      t->setLocalPosition(p.first);
      t->setLocalRotation(p.second);
    }
    // Off until the get-up, so that physics alone moves the bones while the ragdoll lies.
    a->setEnabled(false);
  } else {
    vg::log::error("RagdollWakeUper: the ragdoll has no animator for the get-up", &object());
    ragdollRoot = &transform().root().object();
  }

  mainObject = rootObject;
  mainHitEntity = rootObject ? rootObject->getComponent<HitEntity>() : nullptr;
  mainHuman = rootObject ? rootObject->getComponent<Human>() : nullptr;
  // Looked for only when there is no Human, so at most one of mainHuman and humanoidNPC is set.
  // With neither, the destroy time below is 0 and DeInitRagdoll schedules no delayed return.
  humanoidNPC = rootObject && !mainHuman ? rootObject->getComponent<IRagdollOwnerNPC>() : nullptr;
  if (Human* human = mainHuman.get())
    ragDollDestroyTime = human->DestroyTime;
  else
    ragDollDestroyTime = humanoidNPC ? humanoidNPC->GetRagdollDestroyTime() : 0.0f;
  CurrentState = RagdollState::Ragdolled;
  SetBodiesKinematic(false);

  rdStatus = getComponent<RagdollStatus>();
  if (RagdollStatus* status = rdStatus.get()) {
    status->Init(maxHp, currentHp, newDefence, ragdollRoot.get(), newFaction);
    status->CheckWakeUpAbility();
  }
  knockdownTime = Now();
  resistTime = knockdownTime;

  // The poses stored here are only starting values; SetRagdollWakeUpStatus(true) overwrites them
  // with the pose at the moment of getting up.
  bodyParts.clear();
  for (vg::SceneObject* o : ragdollRoot->tree()) {
    vg::Transform& t = o->transform();
    // The root is placed as a whole; this component rides along on the hips.
    if (o == ragdollRoot.get() || o->compareTag(kUntweakable) || t.isChildOf(transform())) continue;
    bodyParts.push_back({&t, t.position(), t.rotation()});
  }
  hipsBone = Bone("hips");
  headBone = Bone("head");
  leftToe = Bone("toe.L");
  rightToe = Bone("toe.R");
}

// Neither direction interrupts a running blend: true needs Ragdolled and false needs Animated. A
// knock-back therefore takes effect only after the blend, including the wait before the hand-back.
void RagdollWakeUper::SetRagdollWakeUpStatus(bool wakeUp) {
  vg::Animator* a = anim.get();
  if (wakeUp) {
    if (CurrentState != RagdollState::Ragdolled) return;
    rdEndTime = Now();
    if (a) a->setEnabled(true);
    CurrentState = RagdollState::BlendToAnim;
    // The animation moves the bones from here on; the bodies follow them.
    SetBodiesKinematic(true);
    // Blend starts from these world poses at full weight, which hides the jump to the first
    // animation frame.
    for (BodyPart& part : bodyParts) {
      part.StoredPosition = part.transform->position();
      part.StoredRotation = part.transform->rotation();
    }
    // Feet, head and hips as they lay. ReplaceRoot compares them with the animated bones to put
    // the animation where the ragdoll was.
    rdFeetPosition = FeetPosition();
    if (vg::SceneObject* head = headBone.get()) rdHeadPosition = head->transform().position();
    vg::SceneObject* hips = hipsBone.get();
    if (hips) rdHipPosition = hips->transform().position();
    // Lying on the back, the hips face the sky.
    const bool fromBack = hips && hips->transform().forward().y > 0.0f;
    if (a) a->setBool(fromBack ? kGetUpFromBack : kGetUpFromChest, true);
    // How long the hand-back waits after the blend. With the default fields the whole get-up takes
    // about 0.05 + 0.5 + 1.5 = 2.05 seconds.
    currentReplaceTime = fromBack ? WakeUpFromBackAnimationLength : WakeUpFromChestAnimLength;
    knockdownTime = Now();
  } else {
    if (CurrentState != RagdollState::Animated) return;
    // Stops the pending DeferredDeInit as well, which would otherwise hand control back while the
    // ragdoll is lying down again.
    stopAllRoutines();
    deInitRoutine = {};
    if (RagdollStatus* status = rdStatus.get()) status->CheckWakeUpAbility();
    if (a) a->setEnabled(false);
    SetBodiesKinematic(false);
    CurrentState = RagdollState::Ragdolled;
  }
}

void RagdollWakeUper::lateUpdate() {
  if (CurrentState == RagdollState::BlendToAnim) Blend();
}

// Moves the root so that the animated hips land on the recorded ones, drops it to the ground and
// turns it to lie the same way. If the hips were recorded at x = 4 and the animation has them at x
// = 3, the root moves by +1 in x.
void RagdollWakeUper::ReplaceRoot() {
  vg::SceneObject* rootObj = ragdollRoot.get();
  vg::SceneObject* hips = hipsBone.get();
  if (!rootObj || !hips) return;
  vg::Transform& root = rootObj->transform();
  vg::Vec3 placed = root.position() + (rdHipPosition - hips->transform().position());
  bool grounded = false;
  float groundY = placed.y;
  for (const vg::RaycastHit& hit :
       vg::Physics::raycastAll(placed + vg::Vec3::up(), vg::Vec3::down(), vg::Physics::kInfinity,
                               RayLayerMask, vg::QueryTriggers::Ignore)) {
    const vg::Transform* t = hit.transform();
    if (t && t->isChildOf(root)) continue;
    // The highest hit outside the ragdoll wins: with hits at 0.2 and -3 the root goes to 0.2. The
    // grounded flag lets the first hit count even when it lies below placed.y; with no hit the
    // height stays as it was. Starting the ray one unit up also finds ground slightly above the
    // root.
    if (!grounded || hit.point.y > groundY) groundY = hit.point.y;
    grounded = true;
  }
  placed.y = groundY;
  root.setPosition(placed);

  // Both feet-to-head directions are flattened, so only the heading is matched. If either is
  // nearly zero, as with a body standing upright, there is no heading to compare and the rotation
  // is kept.
  vg::Vec3 recorded = rdHeadPosition - rdFeetPosition;
  recorded.y = 0.0f;
  const vg::SceneObject* head = headBone.get();
  vg::Vec3 animated = (head ? head->transform().position() : placed) - FeetPosition();
  animated.y = 0.0f;
  if (recorded.sqrLength() > 1e-6f && animated.sqrLength() > 1e-6f)
    root.setRotation(vg::Quat::fromToRotation(animated.normalized(), recorded.normalized()) *
                     root.rotation());
}

void RagdollWakeUper::Blend() {
  const float t = Now() - rdEndTime;
  if (t <= getUpTransTime) ReplaceRoot();
  const float w = BlendTime > 0.0f ? vg::math::clamp01(1.0f - (t - getUpTransTime) / BlendTime)
                                   : (t > getUpTransTime ? 0.0f : 1.0f);
  const vg::SceneObject* hips = hipsBone.get();
  for (BodyPart& part : bodyParts) {
    vg::Transform& bone = *part.transform;
    // Only the hips blend their position. The other bones blend rotation alone, so their offsets
    // from their parents are kept.
    if (hips && &bone == &hips->transform())
      bone.setPosition(vg::lerp(bone.position(), part.StoredPosition, w));
    bone.setRotation(vg::Quat::slerp(bone.rotation(), part.StoredRotation, w));
  }
  if (w > 0.0f) return;
  if (vg::SceneObject* rootObj = ragdollRoot.get()) {
    vg::Transform& root = rootObj->transform();
    // Keeps the heading and drops pitch and roll, because DeInitRagdoll copies this rotation to
    // the body.
    root.setRotation(vg::Quat::euler(0.0f, root.eulerAngles().y, 0.0f));
  }
  if (vg::Animator* a = anim.get()) {
    a->setBool(kGetUpFromBack, false);
    a->setBool(kGetUpFromChest, false);
  }
  // From here lateUpdate no longer blends and a knock-back is accepted, although the hand-back is
  // still pending.
  CurrentState = RagdollState::Animated;
  deInitRoutine = startRoutine(DeferredDeInit(currentReplaceTime));
}

vg::Routine RagdollWakeUper::DeferredDeInit(float delay) {
  co_await vg::wait::seconds(delay);
  // Cleared first because DeInitRagdoll stops the routine held in this handle, which would be the
  // one now running.
  deInitRoutine = {};
  DeInitRagdoll(false, true, false);
}

// Does nothing until ForceWakeupTime has passed since knockdownTime; after that each call pushes
// and hurts, while the bones are loosened at most once per ResistTimeout. After a fall at 100 s, a
// call at 110 s does all three, and the next loosening comes at 113 s or later.
void RagdollWakeUper::TryWakeup() {
  if (!IsPlayer()) return;
  const float now = Now();
  if (now - knockdownTime < ForceWakeupTime) return;
  const vg::SceneObject* hips = hipsBone.get();
  const vg::Vec3 from = hips ? hips->transform().position() : transform().position();
  if (BigDynamicLayerNumber >= 0) {
    // A body with several colliders turns up once per collider; the list makes sure it gets the
    // explosion force only once.
    std::vector<vg::Rigidbody*> pushed;
    for (vg::Collider* c : vg::Physics::overlapSphere(
             from, PushRigidbodiesRadius, 1u << BigDynamicLayerNumber, vg::QueryTriggers::Ignore)) {
      vg::Rigidbody* body = c->attachedRigidbody();
      if (!body || std::find(pushed.begin(), pushed.end(), body) != pushed.end()) continue;
      pushed.push_back(body);
      body->addExplosionForce(PushForce, from, PushRigidbodiesRadius);
    }
  }
  // The damage is charged per call and not scaled by time, so the calling rate sets how fast
  // health drains.
  if (RagdollStatus* status = rdStatus.get())
    status->OnHit(DamageType::Instant, nullptr, PeriodicDamage, from, vg::Vec3::zero(), 0.0f);
  if (now - resistTime < ResistTimeout) return;
  resistTime = now;
  // Half-way back toward the rest pose, so a body wedged in a twist works itself loose.
  for (BodyPart& part : bodyParts)
    if (part.transform->object().getComponent<vg::Rigidbody>())
      part.transform->setLocalRotation(
          vg::Quat::slerp(part.transform->localRotation(), vg::Quat::identity(), 0.5f));
}

void RagdollWakeUper::DeInitRagdoll(bool mainObjectDead, bool callOnDieEvent, bool instantly) {
  vg::SceneObject* main = mainObject.get();
  // mainObject is cleared at the end, so a second call without a new Init does nothing.
  if (!main) return;
  if (deInitRoutine) stopRoutine(deInitRoutine);
  deInitRoutine = {};
  vg::SceneObject* rootObj = ragdollRoot.get();
  const vg::SceneObject* hips = hipsBone.get();
  // A dead or instantly restored body goes to the hips, since the ragdoll may have slid away from
  // its root. After a normal get-up ReplaceRoot has already put the root in place.
  if (rootObj) {
    const vg::Transform& root = rootObj->transform();
    const vg::Vec3 at =
        (mainObjectDead || instantly) && hips ? hips->transform().position() : root.position();
    main->transform().setPositionAndRotation(at, root.rotation());
  }
  if (vg::Animator* a = anim.get()) {
    a->setEnabled(false);
    // Registered before any return to the pool below, so the next user finds the original
    // controller. The name is captured by value because this component may be serving another
    // ragdoll by then.
    if (PoolHas(rootObj))
      PoolManager::Instance().AddBeforeReturnEvent(
          rootObj,
          {this, [a = vg::Ref<vg::Animator>(a), name = originalController](vg::SceneObject&) {
             if (a) a->setController(name);
           }});
  }
  SetBodiesKinematic(false);
  if (RagdollStatus* status = rdStatus.get()) status->DeInit();

  HitEntity* entity = mainHitEntity.get();
  // A dead body is not reactivated here; only the living branch calls setActive(true) on it.
  if (mainObjectDead) {
    if (callOnDieEvent && entity) entity->OnDieEventCaller();
    // The hero's final ragdoll is cleared by the hero itself.
    if (ragDollDestroyTime > 0.0f && !IsPlayer() && PoolHas(rootObj))
      PoolManager::Instance().ReturnToPoolWithDelay(rootObj, ragDollDestroyTime);
  } else {
    if (entity && rdStatus) entity->Health.Set(rdStatus->Health.Current);
    if (Human* human = mainHuman.get()) {
      human->ClearCurrentRagdoll();
      if (auto* player = dynamic_cast<Player*>(human)) {
        namespace gc = Game::Character;
        if (gc::CameraManager* camera = gc::CameraManager::Instance()) {
          if (camera->ActivateModeOnStart &&
              camera->GetCurrentCameraMode() != camera->ActivateModeOnStart.get())
            camera->ResetCameraMode();
          camera->SetCameraTarget(main);
          // The mode is read again after the possible reset, so the configuration goes to the mode
          // that is now current.
          if (gc::Modes::CameraMode* mode = camera->GetCurrentCameraMode())
            mode->SetCameraConfigMode("Default");
        }
        player->ResetRotation();
        player->setEnabled(true);
      }
      human->CheckReloadOnWakeUp();
    } else if (PoolHas(rootObj)) {
      PoolManager::Instance().ReturnToPool(rootObj);
    }
    main->setActive(true);
  }

  mainObject = nullptr;
  mainHitEntity = nullptr;
  mainHuman = nullptr;
  humanoidNPC = nullptr;
  // Drops the raw transform pointers into a ragdoll that may already be back in the pool.
  bodyParts.clear();
  CurrentState = RagdollState::Animated;
  if (vg::Transform* parent = transform().parent()) SetupRagdollMark(&parent->object());
  if (PoolHas(&object())) PoolManager::Instance().ReturnToPool(&object());
}

void RagdollWakeUper::Drowning(float waterDepth) {
  if (IsPlayer()) return;
  SetRagdollWakeUpStatus(false);
  vg::SceneObject* hips = hipsBone.get();
  if (!hips) return;
  auto* drowning = hips->getComponent<RagdollDrowning>();
  // Added once and initialised again on later calls. The removal hook goes in only along with a
  // new component, so a pooled ragdoll does not come back still floating.
  if (!drowning) {
    drowning = hips->addComponent<RagdollDrowning>();
    if (vg::SceneObject* rootObj = ragdollRoot.get(); PoolHas(rootObj))
      PoolManager::Instance().AddBeforeReturnEvent(
          rootObj, {[d = vg::Ref<RagdollDrowning>(drowning)](vg::SceneObject&) {
            if (d) vg::destroy(d.get());
          }});
  }
  drowning->Init(hips->transform(), waterDepth);
}

void RagdollWakeUper::OnHealthChange(float amount) {
  if (IsPlayer()) {
    // amount is a loss, so a value of 10 reaches the hero's health as -10.
    if (HitEntity* entity = mainHitEntity.get()) entity->Health.Change(-amount);
  } else {
    SetRagdollWakeUpStatus(false);
  }
}

void RagdollWakeUper::PlaceEntityToRagdollPlace() {
  vg::SceneObject* main = mainObject.get();
  const vg::SceneObject* hips = hipsBone.get();
  if (main && hips) main->transform().setPosition(hips->transform().position());
}

void RagdollWakeUper::SetupRagdollMark(vg::SceneObject* target) {
  if (target && !target->getComponent<RagdollMark>()) target->addComponent<RagdollMark>();
}
