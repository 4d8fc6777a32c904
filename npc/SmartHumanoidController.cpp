/*
 * Decides whom an NPC fights or flees and steers its body there. Two clocks share the work:
 * fixedUpdate drives SlowUpdate, which picks a target and sets the action state, the path, the
 * speed and the move and attack flags, while update reads these each frame and sends one input to
 * the animation controller. Hits and outside calls fill the target lists, and the obstacle
 * triggers raise the blocked flags. Init ties the brain to a body and DeInit wipes what it learned
 * there, because a pooled brain goes on to serve other bodies.
 */
#include "npc/SmartHumanoidController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/RangedWeapon.h"
#include "combat/Weapon.h"
#include "core/GameManager.h"
#include "core/SectorManager.h"
#include "core/SlowUpdateProc.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "npc/BaseNPC.h"
#include "npc/BaseStatusNPC.h"
#include "npc/RagdollDamageReciever.h"
#include "npc/RagdollStatus.h"
#include "npc/SmartHumanoidWeaponController.h"
#include "player/AnimationController.h"
#include "player/HitEntity.h"
#include "player/IFactionRelations.h"
#include "player/IPickUpDrops.h"
#include "player/Player.h"
#include "player/PlayerManager.h"
#include "vehicles/DriverStatus.h"

using Game::Factions::IFactionRelations;
using Game::Factions::Relations;

namespace {
vg::Vec3 Flat(vg::Vec3 v) {
  return {v.x, 0.0f, v.z};
}

// A vector with almost no length, as when the NPC stands on its goal, gives zero instead of a
// division by zero.
vg::Vec3 NormalizedOrZero(vg::Vec3 v) {
  const float len = v.length();
  return len > 1e-6f ? v / len : vg::Vec3::zero();
}

// Compares by identity. AddTarget and AddPersonalTarget ask it first, which keeps their lists free
// of duplicates.
bool Contains(const std::vector<vg::Ref<HitEntity>>& list, const HitEntity* t) {
  return std::any_of(list.begin(), list.end(), [t](const vg::Ref<HitEntity>& r) { return r == t; });
}

void Erase(std::vector<vg::Ref<HitEntity>>& list, const HitEntity* t) {
  std::erase_if(list, [t](const vg::Ref<HitEntity>& r) { return r == t; });
}

// Gone, dead or switched off: no longer anyone to fight.
bool Unusable(const HitEntity* t) {
  return !t || !t->isActiveAndEnabled() || !t->object().activeInHierarchy() || t->IsDead();
}
}  // namespace

void SmartHumanoidController::describe(vg::TypeBuilder<SmartHumanoidController>& b) {
  b.inherit<BaseControllerNPC>();
  b.field("DebugLog", &SmartHumanoidController::DebugLog)
      .field("NPCActionType", &SmartHumanoidController::NPCActionType)
      .field("WalkSpeed", &SmartHumanoidController::WalkSpeed)
      .field("RunSpeed", &SmartHumanoidController::RunSpeed)
      .field("SprintDurationTime", &SmartHumanoidController::SprintDurationTime)
      .field("RangeAttackDistance", &SmartHumanoidController::RangeAttackDistance)
      .field("MeleeWeaponDistance", &SmartHumanoidController::MeleeWeaponDistance)
      .field("MeleeAttackDistance", &SmartHumanoidController::MeleeAttackDistance)
      .field("IsFCKingManiac", &SmartHumanoidController::IsFCKingManiac)
      .field("VehiclesAsTargets", &SmartHumanoidController::VehiclesAsTargetsField)
      .field("AnimationController", &SmartHumanoidController::AnimationController)
      .field("WeaponController", &SmartHumanoidController::WeaponController)
      .field("AutoAimTrigger", &SmartHumanoidController::AutoAimTrigger)
      .field("NavAgent", &SmartHumanoidController::NavAgent);
}
VG_REGISTER(SmartHumanoidController, "SmartHumanoidController")

SmartHumanoidController::SmartHumanoidController() = default;
// Defined where SlowUpdateProc is a complete type, which the unique_ptr needs in order to destroy
// it.
SmartHumanoidController::~SmartHumanoidController() = default;

void SmartHumanoidController::awake() {
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, SlowUpdatePeriod);
  bigDynamicLM = vg::layers::mask({"BigDynamic"});
  smallDynamicLM = vg::layers::mask({"SmallDynamic"});
  // Used when a target is projected down, so a target on a vehicle leads to the vehicle's edge.
  VehicleLayerMask = bigDynamicLM;
  // The lookups fill in just those parts that were not set beforehand.
  if (!AnimationController) AnimationController = getComponent<SmartHumanoidAnimationController>();
  if (!WeaponController) WeaponController = getComponent<SmartHumanoidWeaponController>();
  if (!NavAgent) NavAgent = getComponent<vg::NavMeshAgent>();
  templateManiac = IsFCKingManiac;
  // Lists live as long as the brain: a search never allocates once they have grown.
  for (auto* list : {&personalTargets, &targetInSightSensor, &secondaryTargetInSightSensor,
                     &personalTargetsToAttack, &targetsToAttack, &secondaryTargetsToAttack})
    list->reserve(16);
  path.corners.reserve(64);
}

// ---- brain contract ------------------------------------------------------------

void SmartHumanoidController::Init(BaseNPC& npc) {
  BaseControllerNPC::Init(npc);
  if (const SpecificNPCLinks* links = npc.SpecificNpcLinks.get()) {
    NPCActionType = links->SmartActionType;
    SprintDurationTime = links->SmartSprintTime;
  }
  currentStatus = npc.StatusNpc.get();
  if (BaseStatusNPC* status = currentStatus.get()) {
    // The ids are kept because DeInit must take these same listeners off again; the body may live
    // on under its quiet brain.
    hitListener = status->OnHitEvent.add(
        [this](HitEntity* disturber) { AggroOnHitEvent(disturber); }, object());
    deathListener = status->DiedEvent.add([this] { DropGunOnDeath(); }, object());
  }
  rootTransform = &npc.transform();
  // Fresh timer: the first physics step of this life decides.
  SlowUpdateProc::Start(
      slowUpdateProc, [this] { SlowUpdate(); }, SlowUpdatePeriod);
  if (auto* anim = AnimationController.get()) anim->Init(npc);
  if (auto* weapons = WeaponController.get()) weapons->Init(npc);
  attackDistance = MeleeAttackDistance;
  SwitchOnComfortWeapon(RangeAttackDistance);
  if (vg::Collider* aim = AutoAimTrigger.get()) aim->setEnabled(true);
  if (vg::NavMeshAgent* agent = NavAgent.get()) {
    agent->setEnabled(true);
    // Puts the agent where the new body stands, since path searches start from the agent's own
    // position.
    agent->warp(npc.transform().position());
  }
  // If several weapons are ranged, the last one sets the range; with none, the brain's own
  // distance stands.
  if (const auto* weapons = WeaponController.get())
    for (const vg::Ref<Weapon>& w : weapons->Weapons)
      if (const auto* ranged = dynamic_cast<const RangedWeapon*>(w.get()))
        RangeAttackDistance = ranged->RangedFireDistanceNPC;
  // The new body must not start out steering by direction samples from the last one.
  velocityFilter.Reset(vg::Vec2::zero());
}

// Arms the return to the quiet brain: without this call SlowUpdate does not reach SearchForTarget.
// A second call does nothing, so the extra hit listener is added once and the wait is not
// restarted.
void SmartHumanoidController::InitBackToDummyLogic() {
  if (!IsInited || changeOnDummy) return;
  if (BaseStatusNPC* status = currentStatus.get())
    searchResetListener = status->OnHitEvent.add(
        [this](HitEntity* disturber) { ResetSearchTimer(disturber); }, object());
  changeOnDummy = true;
  BackToTargetSearching = BackToTargetSearchingTime;
}

void SmartHumanoidController::DeInit() {
  // The listeners must come off while currentStatus still points at this body; it is cleared a few
  // lines below.
  if (BaseStatusNPC* status = currentStatus.get()) {
    status->OnHitEvent.remove(hitListener);
    status->DiedEvent.remove(deathListener);
    if (changeOnDummy) status->OnHitEvent.remove(searchResetListener);
  }
  hitListener = deathListener = searchResetListener = 0;
  changeOnDummy = false;
  BackToTargetSearching = 0.0f;
  SearchingStartTime = 0.0f;
  currentStatus = nullptr;
  rootTransform = nullptr;
  previousAim = smoothAim = false;
  stashedMoveVector = vg::Vec3::zero();
  evadeTimer = strafeTimer = 0.0f;
  frontBlocked = rightBlocked = leftBlocked = false;
  targetInSightSensor.clear();
  secondaryTargetInSightSensor.clear();
  // A pooled brain given to another body must not go after this body's attackers.
  personalTargets.clear();
  personalTargetsToAttack.clear();
  targetsToAttack.clear();
  secondaryTargetsToAttack.clear();
  enemyTarget = nullptr;
  attackEnemy = moveToDestination = false;
  currentActionState = ActionState::None;
  smoothedSpeed = 0.0f;
  // A guard's or maniac's temper went with its body: the pooled brain starts as designed.
  IsFCKingManiac = templateManiac;
  // A negative time means no projection has been made, so the first refresh for the next body is
  // not skipped.
  targetUpdateTime = -1.0;
  if (auto* anim = AnimationController.get()) anim->DeInit();
  if (auto* weapons = WeaponController.get()) weapons->DeInit();
  if (vg::Collider* aim = AutoAimTrigger.get()) aim->setEnabled(false);
  if (vg::NavMeshAgent* agent = NavAgent.get()) {
    // The path is dropped while the agent is still enabled and on the mesh, before it is switched
    // off.
    if (agent->enabled() && agent->isOnNavMesh()) agent->resetPath();
    agent->setEnabled(false);
  }
  path.clear();
  BaseControllerNPC::DeInit();
}

// ---- targets -------------------------------------------------------------------

Relations SmartHumanoidController::RelationTo(const HitEntity& target) const {
  const BaseStatusNPC* status = currentStatus.get();
  const auto own = status ? status->Faction : Game::Factions::Faction::NoneFaction;
  return IFactionRelations::Resolve(own, target.Faction);
}

// Anyone who is not friendly may be fought once personal, including neutrals. The NPC itself is
// excluded, and without a status nobody passes.
bool SmartHumanoidController::PersonalFilter(const HitEntity* target) const {
  const BaseStatusNPC* status = currentStatus.get();
  return target && status && target != status && RelationTo(*target) != Relations::Friendly;
}

// Sight alone is a reason to fight hostiles; a maniac also goes for neutrals.
bool SmartHumanoidController::SightFilter(const HitEntity* target) const {
  if (!target) return false;
  const Relations r = RelationTo(*target);
  return IsFCKingManiac ? r != Relations::Friendly : r == Relations::Hostile;
}

void SmartHumanoidController::AddTarget(HitEntity& target, bool toSecondary) {
  if (!IsInited) return;
  if (RelationTo(target) == Relations::Friendly) return;
  if (&target == currentStatus.get()) return;
  // Hit entities below the body's own transform are parts of this NPC, so it must not target them.
  if (const BaseNPC* npc = CurrentControlledNpc.get())
    if (target.transform().isChildOf(npc->transform())) return;
  auto& list = toSecondary ? secondaryTargetInSightSensor : targetInSightSensor;
  if (!Contains(list, &target)) list.emplace_back(&target);
}

// Keeps a grudge apart from sight: RemoveTarget clears the two sight lists but not this one, so an
// attacker who gets out of view is still pursued.
void SmartHumanoidController::AddPersonalTarget(HitEntity& target) {
  if (!IsInited) return;
  if (RelationTo(target) == Relations::Friendly) return;
  if (!Contains(personalTargets, &target)) personalTargets.emplace_back(&target);
  AddTarget(target, false);
}

void SmartHumanoidController::RemoveTarget(HitEntity& target, bool fromSightLine) {
  if (!IsInited) return;
  // The hero stepping out of sight is still hunted.
  if (fromSightLine && dynamic_cast<const Player*>(&target)) return;
  // A fleeing NPC keeps its pursuer in the main sight list, so losing sight of it does not by
  // itself end the flight.
  if (currentActionState != ActionState::RunOut) Erase(targetInSightSensor, &target);
  Erase(secondaryTargetInSightSensor, &target);
}

void SmartHumanoidController::AggroOnHitEvent(HitEntity* disturber) {
  if (disturber) AddPersonalTarget(*disturber);
}

void SmartHumanoidController::ResetSearchTimer(HitEntity*) {
  BackToTargetSearching = BackToTargetSearchingTime;
}

// Touches the three source lists and not the working copies, which lets NearestOfGroup call it
// while looping over one of those.
void SmartHumanoidController::RemoveEverywhere(const HitEntity* target) {
  Erase(personalTargets, target);
  Erase(targetInSightSensor, target);
  Erase(secondaryTargetInSightSensor, target);
}

// The hero can appear as a player, a driver's seat or a ragdoll, and PlayerAsTarget names the form
// that counts now. Any other hero form is stale; with no current form, each of them is.
bool SmartHumanoidController::IsStaleHero(const HitEntity& candidate, const HitEntity* hero) const {
  if (&candidate == hero) return false;
  if (dynamic_cast<const Player*>(&candidate)) return true;
  // Only the hero's own seat and ragdoll: an NPC driver or a knocked-down NPC is itself.
  if (const auto* seat = dynamic_cast<const Game::Enemy::DriverStatus*>(&candidate))
    return seat->IsPlayer;
  if (const auto* ragdoll = dynamic_cast<const RagdollStatus*>(&candidate))
    return ragdoll->IsPlayer();
  return false;
}

// Measured to the nearest point of the collider's bounds, so a large target counts as close when
// its side is. The result is squared: a nearest point 3 m across and 4 m ahead gives 25.
float SmartHumanoidController::SqrDistanceTo(const HitEntity& target) const {
  const vg::Vec3 from = rootTransform ? rootTransform->position() : transform().position();
  const vg::Collider* collider = target.MainCollider.get();
  const vg::Vec3 to =
      collider ? collider->closestPointOnBounds(from) : target.transform().position();
  return (to - from).sqrLength();
}

// rangeSqr goes in as the distance to beat and comes out as the winner's squared distance; without
// a winner it is unchanged. The working copy exists because the loop adds to and removes from the
// source lists.
HitEntity* SmartHumanoidController::NearestOfGroup(Group group, float& rangeSqr) {
  std::vector<vg::Ref<HitEntity>>* source = &personalTargets;
  std::vector<vg::Ref<HitEntity>>* working = &personalTargetsToAttack;
  if (group == Group::Sight) {
    source = &targetInSightSensor;
    working = &targetsToAttack;
  } else if (group == Group::Secondary) {
    source = &secondaryTargetInSightSensor;
    working = &secondaryTargetsToAttack;
  }
  // Destroyed entries read empty: nothing to measure.
  std::erase_if(*source, [](const vg::Ref<HitEntity>& r) { return !r; });
  working->clear();
  for (const vg::Ref<HitEntity>& r : *source)
    if (group == Group::Personal ? PersonalFilter(r.get()) : SightFilter(r.get()))
      working->push_back(r);
  const PlayerManager* players = PlayerManager::Instance();
  HitEntity* hero = players ? players->PlayerAsTarget() : nullptr;
  HitEntity* best = nullptr;
  for (const vg::Ref<HitEntity>& r : *working) {
    HitEntity* candidate = r.get();
    if (!candidate) continue;
    if (IsStaleHero(*candidate, hero)) {
      // The current form joins the source list, not the copy being walked. If it was not listed
      // before, it is first measured in the next search.
      if (hero) {
        if (group == Group::Personal)
          AddPersonalTarget(*hero);
        else
          AddTarget(*hero, group == Group::Secondary);
      }
      // While the hero gets in or out both forms stay: either may be the one to hit next.
      if (!players || !players->IsGettingInOrOut()) RemoveEverywhere(candidate);
      continue;
    }
    if (Unusable(candidate)) {
      RemoveEverywhere(candidate);
      continue;
    }
    const float d = SqrDistanceTo(*candidate);
    // On equal distances the earlier entry wins.
    if (d < rangeSqr) {
      rangeSqr = d;
      best = candidate;
    }
  }
  return best;
}

// The groups rank before distance: an attacker 30 m away (900) is chosen over a hostile merely
// seen at 5 m (25), because the search ends at the first group with a usable target. With no
// target the range stays infinite.
HitEntity* SmartHumanoidController::FindNearesEnemyTarget(float& rangeSqr) {
  rangeSqr = std::numeric_limits<float>::infinity();
  if (personalTargets.empty() && targetInSightSensor.empty() &&
      secondaryTargetInSightSensor.empty())
    return nullptr;
  for (Group g : {Group::Personal, Group::Sight, Group::Secondary})
    if (HitEntity* t = NearestOfGroup(g, rangeSqr)) {
      if (DebugLog && GameManager::ShowDebugs)
        vg::log::info("SmartHumanoidController: target " + t->object().name(), &object());
      return t;
    }
  return nullptr;
}

// ---- slow decisions --------------------------------------------------------------

void SmartHumanoidController::fixedUpdate() {
  if (IsInited && slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

void SmartHumanoidController::SlowUpdate() {
  if (!IsInited) return;
  float range = 0.0f;
  HitEntity* target = FindNearesEnemyTarget(range);
  enemyTarget = target;
  rangeToNearestTarget = range;
  // Both orders are withdrawn before each decision, so a branch that wants to move or attack has
  // to raise them again.
  attackEnemy = false;
  moveToDestination = false;
  if (target) {
    // A target in hand refills the wait and cancels a running search.
    BackToTargetSearching = BackToTargetSearchingTime;
    SearchingStartTime = 0.0f;
    switch (NPCActionType) {
      case ActionType::Agressive:
        UpdateEnemyState(range);
        break;
      case ActionType::Neutral: {
        const BaseStatusNPC* status = currentStatus.get();
        // At exactly 30 % of the maximum a neutral NPC already runs.
        if (status && status->Health.Current > 0.3f * status->Health.Max)
          UpdateEnemyState(range);
        else
          RunAwayFromTarget(*target);
        break;
      }
      case ActionType::Coward:
        RunAwayFromTarget(*target);
        break;
    }
    return;
  }
  // A true result means the search has ended and this brain may already be released, so nothing
  // may follow it here.
  if (changeOnDummy && BackToTargetSearching <= 0.0f) {
    if (SearchForTarget()) return;
  } else if (BackToTargetSearching > 0.0f) {
    BackToTargetSearching -= vg::Time::fixedDeltaTime();
  }
  // enemyTargetPosition still holds the last known place, which lets a fighting NPC run there
  // after its target is gone.
  if (currentActionState == ActionState::Enemy)
    UpdateEnemyLostState();
  else
    currentActionState = ActionState::None;
}

// Finds the ground point to walk to for a target, at most once per frame; a repeat within the same
// frame keeps the earlier result.
void SmartHumanoidController::RefreshTargetGroundProjection() {
  const double now = vg::Time::unscaledTime();
  if (targetUpdateTime >= 0.0 && now - targetUpdateTime <= vg::Time::unscaledDeltaTime()) return;
  targetUpdateTime = now;
  const HitEntity* target = enemyTarget.get();
  if (!target) return;
  const vg::Vec3 top = target->transform().position() + vg::Vec3::up();
  const vg::Vec3 from = rootTransform ? rootTransform->position() : transform().position();
  vg::RaycastHit hit;
  // A missed cast (a target over nothing) keeps it where it stands, not at the world's origin.
  vg::Vec3 projection = target->transform().position();
  // The nearest point of the vehicle's bounds lies on the side facing the NPC, so the path ends
  // beside the vehicle rather than at its middle.
  if (vg::Physics::raycast(top, vg::Vec3::down(), hit, vg::Physics::kInfinity, VehicleLayerMask) &&
      hit.collider) {
    projection = hit.collider->closestPointOnBounds(from);
  } else {
    uint32_t mask = vg::Physics::kDefaultRaycastLayers;
    if (const PlayerManager* players = PlayerManager::Instance())
      if (const ::AnimationController* hero = players->DefaulAnimationController())
        mask = hero->ObstaclesLayerMask;
    if (vg::Physics::raycast(top, vg::Vec3::down(), hit, vg::Physics::kInfinity, mask))
      projection = hit.point;
  }
  targetGroundProjectionPosition = projection;
  enemyTargetPosition = projection;
}

// minRangeSqr is a squared distance. The steps depend on their order: the projection tells whether
// the target is raised, and the weapon choice may change attackDistance before the attack test
// uses it.
void SmartHumanoidController::UpdateEnemyState(float minRangeSqr) {
  HitEntity* target = enemyTarget.get();
  if (!target) return;
  RefreshTargetGroundProjection();
  const float h2 = (target->transform().position() - enemyTargetPosition).sqrLength();
  // Both sides are in square metres: a limit of 9 would mean 3 m above the ground point.
  const bool raised = h2 >= FlyingCheckHigh;
  SmartHumanoidWeaponController* weapons = WeaponController.get();
  // Worked out anew from RangeAttackDistance at each decision, so the extra reach against a raised
  // target ends when it comes down.
  if (weapons && weapons->CurrentWeapon() && weapons->CurrentArchetype() == WeaponArchetype::Ranged)
    attackDistance = RangeAttackDistance * (raised ? AirAttackDistanceCounter : 1);
  // A raised target is followed on the ground just when its height is within reach; otherwise no
  // path is even searched.
  if ((!raised || h2 <= attackDistance * attackDistance) && FollowPathTo(enemyTargetPosition)) {
    moveToDestination = true;
    moveSpeed = RunSpeed;
  } else {
    moveToDestination = false;
  }
  // This call expects plain metres, hence the root.
  SwitchOnComfortWeapon(std::sqrt(SqrDistanceTo(*target)));
  BaseNPC* npc = CurrentControlledNpc.get();
  if (attackDistance * attackDistance > minRangeSqr && TargetInSightLine(*target)) {
    // A target on the ground is attacked once the agent is on the last leg of its path; a raised
    // one is attacked at once, as no path leads up to it.
    attackEnemy = raised || AgentNearDestination();
    // The NPC walks on until it is 2 m inside its reach, so a small step back does not take the
    // target out of range. With a reach of 10 it halts below 8 m, that is when minRangeSqr is
    // under 64.
    const float follow = attackDistance - 2.0f;
    if (follow * follow > minRangeSqr && attackEnemy) moveToDestination = false;
    if (npc) npc->TryTalk(TalkingObject::PhraseType::Attack);
  } else if (npc) {
    npc->TryTalk(TalkingObject::PhraseType::Alarm);
  }
  currentActionState = ActionState::Enemy;
}

// Runs to the place the target was last known to be; within 1 m counts as arrived.
void SmartHumanoidController::UpdateEnemyLostState() {
  const vg::Vec3 at = rootTransform ? rootTransform->position() : transform().position();
  if ((enemyTargetPosition - at).sqrLength() > 1.0f) {
    const vg::NavMeshAgent* agent = NavAgent.get();
    // A path already in hand is used up before a new one is searched. Returning here leaves the
    // state at Enemy, so the next decision without a target comes back to this method.
    if ((agent && agent->hasPath()) || FollowPathTo(enemyTargetPosition)) {
      moveToDestination = true;
      moveSpeed = RunSpeed;
      return;
    }
  }
  // There, or no way there: the trail ends here.
  currentActionState = ActionState::None;
}

// Wanders for BackToDummyTime seconds, then hands the body to its quiet brain. True tells
// SlowUpdate to stop at once; false means the search goes on.
bool SmartHumanoidController::SearchForTarget() {
  const float now = vg::Time::time();
  // Zero stands for a search that has not begun.
  if (SearchingStartTime == 0.0f) SearchingStartTime = now;
  if (now - SearchingStartTime >= BackToDummyTime) {
    // Reset before the switch: if it throws and this brain stays, a full BackToDummyTime passes
    // before the next try.
    SearchingStartTime = 0.0f;
    BaseNPC* npc = CurrentControlledNpc.get();
    if (!npc) return true;
    // The switch de-initialises this brain and returns it to the pool: stop here.
    try {
      npc->ChangeController(npc->QuietControllerType);
    } catch (const std::exception& e) {
      vg::log::error(e.what(), &npc->object());
    }
    return true;
  }
  const vg::Vec3 at = rootTransform ? rootTransform->position() : transform().position();
  // Picks a spot up to 1 m away along x and along z, at the same height.
  const vg::Vec3 point{at.x + vg::Random::range(-1.0f, 1.0f), at.y,
                       at.z + vg::Random::range(-1.0f, 1.0f)};
  if (FollowPathTo(point)) {
    moveToDestination = true;
    moveSpeed = RunSpeed;
  }
  return false;
}

bool SmartHumanoidController::IsInActiveSector() const {
  // Without a sector manager everywhere counts as active.
  if (!SectorManager::Exists()) return true;
  const vg::Vec3 at = rootTransform ? rootTransform->position() : transform().position();
  return SectorManager::Instance().IsInActiveSector(at);
}

void SmartHumanoidController::RunAwayFromTarget(HitEntity& target) {
  const float now = vg::Time::time();
  // Runs once as a flight begins, so neither the sprint clock nor the cry restarts at later
  // decisions.
  if (currentActionState != ActionState::RunOut) {
    startRunTime = now;
    if (BaseNPC* npc = CurrentControlledNpc.get()) npc->TryTalk(TalkingObject::PhraseType::RunOut);
  }
  if (IsInActiveSector()) {
    previousAim = false;
    // No path is set for a flight. The flag keeps update out of its stand-and-face branch, and the
    // RunOut branch there steers away from the target.
    moveToDestination = true;
    // The faster speed lasts SprintDurationTime seconds from the start of the flight, then plain
    // RunSpeed takes over.
    moveSpeed = now - startRunTime <= SprintDurationTime ? RunSpeed * RunOutSpeedCounter : RunSpeed;
    currentActionState = ActionState::RunOut;
    return;
  }
  RemoveTarget(target, false);
  moveSpeed = WalkSpeed;
}

// Takes metres. If MeleeWeaponDistance were 4 and RangeAttackDistance 15, a target at 10 would
// call for the ranged weapon and one at 3 for melee, while 20 or exactly 4 would change nothing.
// attackDistance follows only a switch that succeeded, so it does not promise a reach the NPC
// lacks.
void SmartHumanoidController::SwitchOnComfortWeapon(float range) {
  SmartHumanoidWeaponController* weapons = WeaponController.get();
  if (!weapons) return;
  const WeaponArchetype inHand = weapons->CurrentArchetype();
  const bool armed = weapons->CurrentWeapon() != nullptr;
  if (MeleeWeaponDistance < range && range < RangeAttackDistance &&
      !(armed && inHand == WeaponArchetype::Ranged)) {
    if (weapons->ActivateWeaponByType(WeaponArchetype::Ranged))
      attackDistance = RangeAttackDistance;
  } else if (range < MeleeWeaponDistance && !(armed && inHand == WeaponArchetype::Melee)) {
    if (weapons->ActivateWeaponByType(WeaponArchetype::Melee)) attackDistance = MeleeAttackDistance;
  }
}

// Checks for obstacles between the two shooting points and not whether the NPC faces the target.
bool SmartHumanoidController::TargetInSightLine(const HitEntity& target) const {
  const SmartHumanoidAnimationController* anim = AnimationController.get();
  uint32_t mask = anim ? anim->GroundLayerMask : vg::Physics::kDefaultRaycastLayers;
  // A driver sits inside a vehicle, whose own body would otherwise block the line; the next test
  // does the same for ragdoll parts and small objects.
  if (dynamic_cast<const Game::Enemy::DriverStatus*>(&target)) mask &= ~bigDynamicLM;
  if (dynamic_cast<const RagdollDamageReciever*>(&target)) mask &= ~smallDynamicLM;
  const BaseStatusNPC* status = currentStatus.get();
  const vg::Vec3 from = (rootTransform ? rootTransform->position() : transform().position()) +
                        (status ? status->NPCShootVectorOffset() : vg::Vec3::zero());
  const vg::Vec3 to = target.transform().position() + target.NPCShootVectorOffset();
  return !vg::Physics::linecast(from, to, mask);
}

// ---- navigation ------------------------------------------------------------------

bool SmartHumanoidController::FollowPathTo(vg::Vec3 point) {
  vg::NavMeshAgent* agent = NavAgent.get();
  // No mesh (or not on it): no path, and the NPC turns where it stands.
  if (!agent || !agent->enabled() || !agent->isOnNavMesh()) return false;
  auto& nav = vg::engine().service<vg::NavMesh>();
  if (!nav.ready()) return false;
  // A search that fails or ends in PathInvalid is refused; a path with another status is walked.
  // The path member is reused, which keeps its reserved corner storage.
  if (!nav.calculatePath(agent->transform().position(), point, agent->areaMask, path) ||
      path.status == vg::NavMeshPathStatus::PathInvalid)
    return false;
  // StopAgent may have halted the agent earlier, so the halt is lifted before the new path is set.
  agent->setIsStopped(false);
  return agent->setPath(path);
}

bool SmartHumanoidController::AgentNearDestination() const {
  const vg::NavMeshAgent* agent = NavAgent.get();
  // An agent that cannot walk counts as arrived, so an NPC off the mesh or without a path may
  // still attack.
  if (!agent || !agent->enabled() || !agent->isOnNavMesh() || !agent->hasPath()) return true;
  // The steering target is the next corner. On the last leg it is the destination itself, so the
  // difference falls to zero and no corner is left between.
  return (agent->steeringTarget() - agent->destination()).sqrLength() < 1.0f;
}

// Halts the agent without resetting its path.
void SmartHumanoidController::StopAgent() {
  vg::NavMeshAgent* agent = NavAgent.get();
  if (agent && agent->enabled() && agent->isOnNavMesh()) agent->setIsStopped(true);
}

// Path walking and fleeing feed the same filter, so a change between them blends too. The flat
// direction travels as a Vec2, whose y holds the world z.
vg::Vec3 SmartHumanoidController::SmoothedDirection(vg::Vec3 raw) {
  velocityFilter.AddSample({raw.x, raw.z});
  const vg::Vec2 v = velocityFilter.GetValue();
  return NormalizedOrZero({v.x, 0.0f, v.y});
}

// ---- every frame -----------------------------------------------------------------

void SmartHumanoidController::UpdateSensorInfo(
    SmartHumanoidCollisionTrigger::HumanoidSensorType type) {
  using T = SmartHumanoidCollisionTrigger::HumanoidSensorType;
  // Flags add up between frames until update has used them and calls DropSensorStatus.
  if (type == T::Front) frontBlocked = true;
  if (type == T::Right) rightBlocked = true;
  if (type == T::Left) leftBlocked = true;
}

void SmartHumanoidController::DropSensorStatus() {
  frontBlocked = rightBlocked = leftBlocked = false;
}

// Returns the wanted direction, or a sidestep while the front is blocked and for evadeTime after
// it clears. The stash holds that sidestep, since turning away at once would lead back into the
// obstacle.
vg::Vec3 SmartHumanoidController::CalculateMoveVectorWithObstaclesAvoid(vg::Vec3 move,
                                                                        bool resetEvade,
                                                                        float evadeTime) {
  if (evadeTimer > 0.0f) {
    // A zero stash means none is held yet, so the present direction is kept for the rest of the
    // timer.
    if (stashedMoveVector.sqrLength() == 0.0f)
      stashedMoveVector = move;
    else
      move = stashedMoveVector;
    if (resetEvade) {
      evadeTimer -= vg::Time::deltaTime();
      if (evadeTimer <= 0.0f) {
        evadeTimer = 0.0f;
        stashedMoveVector = vg::Vec3::zero();
      }
    }
  }
  if (frontBlocked) {
    const vg::Vec3 right = rootTransform ? rootTransform->right() : transform().right();
    // The right side is the default and the left is taken just when right alone is blocked. Moving
    // along (0, 0, 1) with right at (1, 0, 0) gives about (0.71, 0, 0.71). If the front is still
    // blocked next frame, the stash bends further, to about (0.92, 0, 0.38) if the body has not
    // turned.
    move = (leftBlocked || !rightBlocked) ? NormalizedOrZero(move + right)
                                          : NormalizedOrZero(move - right);
    // Restarted on each blocked frame, so the time counts from the last contact.
    evadeTimer = evadeTime;
    stashedMoveVector = move;
  }
  return move;
}

// Adjusts the fresh attack state in place, so it must run before update copies that state into the
// input.
void SmartHumanoidController::UpdateAttack(AttackState& state) {
  const float now = vg::Time::time();
  if (state.Aim) {
    previousAim = true;
  } else if (previousAim) {
    // Notes the moment real aiming ended. The aim held below for AimDelay does not set
    // previousAim, so it cannot prolong itself.
    previousAim = false;
    lastAimTime = now;
    smoothAim = true;
  }
  if (smoothAim) {
    if (now - lastAimTime < AimDelay)
      state.Aim = true;
    else
      smoothAim = false;
  }
  SmartHumanoidWeaponController* weapons = WeaponController.get();
  // A friend in the line of fire starts a sidestep, to the other side than last time. A running
  // sidestep is left to finish.
  if (state.RangedAttackState == RangedAttackState::ShootInFriendly && strafeTimer <= 0.0f) {
    strafeTimer = StrafeTime;
    strafeSide = -strafeSide;
  }
  // With its ranged weapon out of ammunition the NPC changes to melee, and its reach shrinks only
  // if that switch works.
  if (weapons && weapons->CurrentWeapon() &&
      weapons->CurrentArchetype() == WeaponArchetype::Ranged &&
      !weapons->CheckCurrentWeaponAmmoExist() &&
      weapons->ActivateWeaponByType(WeaponArchetype::Melee))
    attackDistance = MeleeAttackDistance;
  if (state.CanAttack && weapons) weapons->Attack(enemyTarget.get());
}

// Builds one input from the latest slow decision. The branches run in rising priority: a path or a
// standing pose first, then flight, then a sidestep, each overwriting the direction set before it.
void SmartHumanoidController::update() {
  if (!IsInited) return;
  SmartHumanoidAnimationController* anim = AnimationController.get();
  vg::Transform* root = rootTransform;
  if (!anim || !root || anim->CantMove()) return;
  // The brain hangs under the body, so its own offset and turn are cleared to keep it from
  // drifting away.
  transform().setLocalPosition(vg::Vec3::zero());
  transform().setLocalRotation(vg::Quat::identity());
  const float dt = vg::Time::deltaTime();
  if (SmartHumanoidWeaponController* weapons = WeaponController.get())
    currentAttackState = weapons->UpdateAttackState(attackEnemy);
  else
    currentAttackState = AttackState{};
  UpdateAttack(currentAttackState);

  const vg::Vec3 position = root->position();
  const vg::Vec3 up = vg::Vec3::up() * TargetHeightOffset;
  // By default the NPC looks 1 m ahead of itself.
  vg::Vec3 look = position + root->forward() + up;
  vg::Vec3 direction = vg::Vec3::zero();
  vg::Vec3 strafe = vg::Vec3::zero();
  const vg::NavMeshAgent* agent = NavAgent.get();
  const HitEntity* target = enemyTarget.get();
  if (moveToDestination && agent && agent->enabled() && agent->hasPath()) {
    direction = SmoothedDirection(Flat(agent->steeringTarget() - position));
    // Obstacles are not dodged during an attack, as a sidestep would turn the body off its target.
    if (!attackEnemy) direction = CalculateMoveVectorWithObstaclesAvoid(direction, true, EvadeTime);
    strafe.y = moveSpeed;
    look = position + direction + up;
  }
  if (!moveToDestination) {
    StopAgent();
    look = enemyTargetPosition + up;
    if (target) {
      direction = NormalizedOrZero(Flat(enemyTargetPosition - position));
      // Almost no movement, but enough to carry a direction: the animation controller takes its
      // turn angle from CamMove, so the NPC faces its target on the spot. A zero speed would lose
      // that angle.
      moveSpeed = 0.01f;
    }
  }
  if (currentActionState == ActionState::RunOut && target) {
    // Points from the target to the NPC, straight away from the danger.
    direction = SmoothedDirection(Flat(position - target->transform().position()));
    direction =
        CalculateMoveVectorWithObstaclesAvoid(direction, true, static_cast<float>(RunOutEvadeTime));
    strafe.y = moveSpeed;
    look = position + direction + up;
  }
  if (strafeTimer > 0.0f) {
    // Out of a friend's line of fire: sideways while still facing the target.
    strafe.x = strafeSide;
    // The direction stays on the target so the body keeps facing it; the sideways slide comes from
    // InputMove while aiming.
    direction = NormalizedOrZero(Flat(enemyTargetPosition - position));
    strafeTimer = std::max(0.0f, strafeTimer - dt);
  }
  // Eases the forward input toward moveSpeed or zero. It matters while aiming, when the animation
  // controller reads InputMove.
  smoothedSpeed = vg::math::lerp(smoothedSpeed, strafe.y, LerpMult * dt);
  input.CamMove = direction * moveSpeed;
  input.InputMove = {strafe.x, smoothedSpeed, strafe.z};
  input.LookPos = look;
  input.SmoothAimRotation = true;
  input.AimTurn = true;
  input.State = currentAttackState;
  anim->Move(input);
  // Cleared after use, so a side stays blocked only if its trigger reports again. The early
  // returns above skip this and keep the flags.
  DropSensorStatus();
}

// ---- other calls -----------------------------------------------------------------

void SmartHumanoidController::Smash(HitEntity& owner, vg::SceneObject& ignored) {
  if (auto* anim = AnimationController.get()) anim->Smash(owner, ignored);
}

// Runs on the died event and needs the body's transform, so it does nothing after DeInit. A
// pick-up is left just for a ranged weapon in hand, with that weapon's ammunition type.
void SmartHumanoidController::DropGunOnDeath() {
  const vg::Transform* root = rootTransform;
  if (!root) return;
  const GameManager* game = GameManager::Instance();
  // Transformer games drop energy instead; the drop service has none yet.
  if (game && game->IsTransformersGame) return;
  const SmartHumanoidWeaponController* weapons = WeaponController.get();
  const auto* ranged =
      weapons ? dynamic_cast<const RangedWeapon*>(weapons->CurrentWeapon()) : nullptr;
  if (!ranged) return;
  // Lands 1 m to the left of the body.
  if (IPickUpDrops* drops = IPickUpDrops::Current())
    drops->DropBullets(root->position() - root->right(), static_cast<int>(ranged->AmmoType));
}
