/*
 * Decides which vehicle the hero can use and moves him into and out of its seat. Candidates
 * collect in nearestVehicles, and ChooseNearestVehicle(), run at intervals from fixedUpdate(),
 * picks lastVehicle_ and the button to show. Getting in goes from GetIntoVehicle() through
 * InteractionWithVehicle(); after that update() slides the hero to the door point and lateUpdate()
 * bends his bones onto the seat skeleton. LeaveVehicle() picks the exit for the vehicle type and
 * FinishExit() resets the shared state. inVehicle, outFromCar and MovePlayerToVehicle are that
 * state and gate what may happen next.
 */
#include "player/PlayerInteractionsManager.h"

#include <cmath>

#include "combat/IWeaponController.h"
#include "core/IInGameLog.h"
#include "controls_camera/CameraManager.h"
#include "controls_camera/CameraMode.h"
#include "controls_camera/Controls.h"
#include "controls_camera/ControlsPanelManager.h"
#include "core/RadioManager.h"
#include "core/SlowUpdateProc.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiImage.h"
#include "player/AnimationController.h"
#include "player/IDangerIndicator.h"
#include "player/IDrivableVehicle.h"
#include "player/IPlayerDieManager.h"
#include "player/Player.h"
#include "player/PlayerManager.h"
#include "vehicles/DriverStatus.h"

namespace {

using Game::Character::CameraManager;
using Game::GlobalComponent::ControlsPanelManager;
using Game::GlobalComponent::ControlsType;
using Game::Vehicle::VehicleType;
namespace Modes = Game::Character::Modes;

constexpr float kSlowUpdate = 0.1f;           // s between nearest-vehicle choices
// Compared with a squared length, so the snap happens at about 0.32 units from the goal.
constexpr float kSeatSnapSqrDistance = 0.1f;  // the final move ends this close

float Flat(const vg::Vec3& a, const vg::Vec3& b) {
  return vg::distance(a, b);
}

}  // namespace

void PlayerInteractionsManager::SpritesForGetInButton::describe(
    vg::TypeBuilder<SpritesForGetInButton>& b) {
  b.field("Car", &SpritesForGetInButton::Car)
      .field("Motorbike", &SpritesForGetInButton::Motorbike)
      .field("Bicycle", &SpritesForGetInButton::Bicycle)
      .field("Tank", &SpritesForGetInButton::Tank)
      .field("Copter", &SpritesForGetInButton::Copter)
      .field("Mech", &SpritesForGetInButton::Mech)
      .field("Boat", &SpritesForGetInButton::Boat);
}
VG_REGISTER(PlayerInteractionsManager::SpritesForGetInButton, "SpritesForGetInButton")

void PlayerInteractionsManager::describe(vg::TypeBuilder<PlayerInteractionsManager>& b) {
  using M = PlayerInteractionsManager;
  b.field("MovePlayerToVehicleSpeed", &M::MovePlayerToVehicleSpeed)
      .field("RotatePlayerToVehicleSpeed", &M::RotatePlayerToVehicleSpeed)
      .field("GetInVehicleButton", &M::GetInVehicleButton)
      .field("GetOutVehicleButton", &M::GetOutVehicleButton)
      .field("GetInMetroButton", &M::GetInMetroButton)
      .field("GetInButtonIcon", &M::GetInButtonIcon)
      .field("GetInSprites", &M::GetInSprites)
      .field("TweakingTic", &M::TweakingTic)
      .field("WaitingPanel", &M::WaitingPanel)
      .field("UseButtonName", &M::UseButtonName);
  b.method("GetIntoVehicle", &M::GetIntoVehicle)
      .method("GetOutFromVehicle", &M::GetOutFromVehicle)
      .method("ResetGetInOutButtons", &M::ResetGetInOutButtons);
}
VG_REGISTER(PlayerInteractionsManager, "PlayerInteractionsManager")

// ---- creation ----------------------------------------------------------------

PlayerInteractionsManager* PlayerInteractionsManager::Instance() {
  if (instance_) return instance_.get();
  if (!vg::Engine::hasCurrent()) return nullptr;
  instance_ = vg::engine().findObjectOfType<PlayerInteractionsManager>();
  return instance_.get();
}

void PlayerInteractionsManager::awake() {
  if (!instance_) instance_ = this;
  IPlayerInteractions::Register(this);
  INearestVehicles::Register(this);
  slowUpdateProc =
      std::make_unique<SlowUpdateProc>([this] { ChooseNearestVehicle(); }, kSlowUpdate);
  ApplyButtons(false, false);
}

void PlayerInteractionsManager::onDestroy() {
  IPlayerInteractions::Unregister(this);
  INearestVehicles::Unregister(this);
  if (instance_.get() == this) instance_.reset();
}

// ---- properties --------------------------------------------------------------

::Player* PlayerInteractionsManager::Player() const {
  // Looked up afresh on each call, so a change of hero in the manager is seen at once. Null is
  // possible and callers have to check.
  if (PlayerManager* manager = PlayerManager::Instance())
    if (::Player* hero = manager->Player()) return hero;
  return vg::engine().findObjectOfType<::Player>();
}

AnimationController* PlayerInteractionsManager::animationController() const {
  ::Player* hero = Player();
  return hero ? hero->GetAnimationController() : nullptr;
}

// Vehicles are held as scene object references and turned into the interface at the moment of use.
// Null means that the reference is empty or the object carries no drivable vehicle.
IDrivableVehicle* PlayerInteractionsManager::Resolve(const vg::Ref<vg::SceneObject>& object) {
  vg::SceneObject* o = object.get();
  return o ? o->getComponent<IDrivableVehicle>() : nullptr;
}

IDrivableVehicle* PlayerInteractionsManager::LastDrivableVehicle() const {
  return Resolve(lastVehicle_);
}

void PlayerInteractionsManager::SetLastDrivableVehicle(IDrivableVehicle* vehicle) {
  lastVehicle_ = vehicle ? vehicle->VehicleObject() : nullptr;
}

bool PlayerInteractionsManager::InteractionsAllowed() const {
  ::Player* hero = Player();
  IWeaponController* weapons = hero ? hero->GetWeaponController() : nullptr;
  // Just one state blocks the hero: a ranged weapon that is recharging. With no hero, no weapon
  // controller or another archetype the answer is yes.
  return !(weapons && weapons->CurrentArchetype() == WeaponArchetype::Ranged &&
           weapons->IsRecharging());
}

bool PlayerInteractionsManager::HasTargetVehicle() const {
  return LastDrivableVehicle() != nullptr;
}

vg::Vec3 PlayerInteractionsManager::TargetVehiclePosition() const {
  vg::SceneObject* o = lastVehicle_.get();
  return o ? o->transform().position() : vg::Vec3::zero();
}

float PlayerInteractionsManager::TargetVehicleSpeed() const {
  IDrivableVehicle* v = LastDrivableVehicle();
  return v ? std::fabs(v->SpeedMs()) : 0.0f;
}

bool PlayerInteractionsManager::IsDoorBlocked(uint32_t blockedLayerMask) const {
  IDrivableVehicle* v = LastDrivableVehicle();
  vg::Vec3 offset;
  return v && v->IsDoorBlockedOffset(blockedLayerMask, Player() ? &Player()->object() : nullptr,
                                     offset, false);
}

HitEntity* PlayerInteractionsManager::DriverStatus() {
  ::Player* hero = Player();
  return hero && inVehicle ? hero->InitiatedDriverStatus.get() : nullptr;
}

bool PlayerInteractionsManager::IsPlayerInRadioVehicle() const {
  IDrivableVehicle* v = LastDrivableVehicle();
  return inVehicle && v && v->VehicleHasRadio();
}

bool PlayerInteractionsManager::IsAbleToInteractWithVehicle() const {
  IDrivableVehicle* v = LastDrivableVehicle();
  return v && v->IsAbleToEnter();
}

// Refuses while the bend onto the seat or the slide to the door is still running, so an ordinary
// exit cannot cut an entry short. DieInCar() does not ask.
bool PlayerInteractionsManager::IsPossibleGetOut() const {
  AnimationController* anim = animationController();
  return LastDrivableVehicle() && !(anim && anim->TweakStarted()) && inVehicle &&
         !MovePlayerToVehicle;
}

bool PlayerInteractionsManager::IsDrivingAVehicle() const {
  return inVehicle && LastDrivableVehicle();
}

bool PlayerInteractionsManager::IsReplaceOnRagdollAfterAnimation() const {
  IDrivableVehicle* v = LastDrivableVehicle();
  return v && v->GetVehicleType() == VehicleType::Motorbike;
}

bool PlayerInteractionsManager::IsWalkingToVehicle() {
  ::Player* hero = Player();
  return hero && hero->MoveToCar;
}

vg::SceneObject* PlayerInteractionsManager::DoorPoint(IDrivableVehicle& vehicle, int index) {
  // Fewer door points than asked for: the first, else the vehicle itself.
  if (vg::SceneObject* p = vehicle.EnterFromPosition(index)) return p;
  if (vg::SceneObject* p = vehicle.EnterFromPosition(0)) return p;
  return vehicle.VehicleObject();
}

// ---- candidates --------------------------------------------------------------

void PlayerInteractionsManager::NewNearestVehicle(IDrivableVehicle& vehicle) {
  // Compared by scene object, so a vehicle that reports itself repeatedly stays in the list once
  // and keeps its place. The order matters: the first entry sets the distance limit in
  // ChooseNearestVehicle().
  vg::SceneObject* o = vehicle.VehicleObject();
  if (!o) return;
  for (const auto& r : nearestVehicles)
    if (r.get() == o) return;
  nearestVehicles.emplace_back(o);
}

void PlayerInteractionsManager::AddObstacle(IDrivableVehicle& vehicle) {
  vg::SceneObject* o = vehicle.VehicleObject();
  if (!o) return;
  for (const auto& r : vehiclesWithObstacles)
    if (r.get() == o) return;
  // Noted just when the vehicle really added one, so that RemoveObstacles() undoes no more than
  // was done.
  if (vehicle.AddObstacle()) vehiclesWithObstacles.emplace_back(o);
}

void PlayerInteractionsManager::RemoveObstacles() {
  for (const auto& r : vehiclesWithObstacles)
    if (IDrivableVehicle* v = Resolve(r)) v->RemoveObstacle();
  vehiclesWithObstacles.clear();
}

void PlayerInteractionsManager::ClearNearestVehicle() {
  nearestVehicles.clear();
}

// Works in two ways. A lone enterable candidate becomes the target if it is near enough, and is
// forgotten otherwise. Any other list is filtered by distance, and the target is picked on the
// way. While the hero drives nothing is changed.
void PlayerInteractionsManager::ChooseNearestVehicle() {
  if (inVehicle) return;
  // Dead entries go first, because the code below uses Resolve() and the reference without a null
  // check.
  std::erase_if(nearestVehicles, [](const auto& r) { return Resolve(r) == nullptr; });
  ::Player* hero = Player();
  if (nearestVehicles.empty() || !InteractionsAllowed() || !hero) {
    SwitchInOutVehicleButtons(false, false, false);
    return;
  }
  const vg::Vec3 at = hero->transform().position();
  auto distanceTo = [&](const vg::Ref<vg::SceneObject>& r) {
    return Flat(at, r->transform().position());
  };
  if (nearestVehicles.size() == 1 && Resolve(nearestVehicles[0])->IsAbleToEnter()) {
    if (distanceTo(nearestVehicles[0]) < distanceForDisableGetIn) {
      lastVehicle_ = nearestVehicles[0];
      SwitchSpriteOnGetInButton(Resolve(lastVehicle_)->GetVehicleType());
      SwitchInOutVehicleButtons(true, false, false);
    } else {
      nearestVehicles.clear();
      SwitchInOutVehicleButtons(false, false, false);
    }
    return;
  }
  if (hero->MoveToCar) return;
  const float d0 = distanceTo(nearestVehicles[0]);
  std::vector<vg::Ref<vg::SceneObject>> kept;
  kept.reserve(nearestVehicles.size());
  for (const auto& r : nearestVehicles) {
    // With 4, 2 and 3 as distances, all enterable and in range, the target is set three times and
    // ends as the third vehicle.
    const float d = distanceTo(r);
    if (d >= distanceForDisableGetIn) continue;
    kept.push_back(r);
    // The last enterable candidate, in list order, no farther than the first listed.
    if (d <= d0 && Resolve(r)->IsAbleToEnter()) {
      lastVehicle_ = r;
      SwitchSpriteOnGetInButton(Resolve(r)->GetVehicleType());
      SwitchInOutVehicleButtons(true, false, false);
    }
  }
  nearestVehicles.swap(kept);
  if (nearestVehicles.empty()) SwitchInOutVehicleButtons(false, false, false);
}

// ---- getting in ----------------------------------------------------------------

void PlayerInteractionsManager::GetIntoVehicle() {
  IDrivableVehicle* vehicle = LastDrivableVehicle();
  ::Player* hero = Player();
  AnimationController* anim = animationController();
  if (!vehicle || !hero || inVehicle || MovePlayerToVehicle) return;
  if (anim && anim->TweakStarted()) return;
  if (!vehicle->IsAbleToEnter() || !InteractionsAllowed()) return;
  // The hero must stand on the ground, be active and alive; without an animation controller the
  // ground test is waived.
  if ((anim && !anim->OnGround()) || !hero->object().activeInHierarchy() || hero->Dead) return;
  const vg::Vec3 heroAt = hero->transform().position();
  // Only sets the goal and starts the walk; the hero object does the walking. The timer starts at
  // zero, so time spent on an earlier walk is not counted.
  auto walkTo = [&](int door) {
    hero->CarToMove = DoorPoint(*vehicle, door);
    hero->MoveToCar = true;
    hero->SetWalkToVehicleTime(0.0f);
  };
  switch (vehicle->GetVehicleType()) {
    case VehicleType::Car:
      walkTo(0);
      tweakTimeOut = BendingTimeOut;
      break;
    case VehicleType::Motorbike:
      vehicle->PrepareForEntry();
      // The side is remembered because MovePlayerToVehicleFunction() must later aim at the same
      // door point: 1 from the right, 0 from the left.
      approachedFromRight_ = !vehicle->PointOnTheLeft(heroAt);
      walkTo(approachedFromRight_ ? 1 : 0);
      tweakTimeOut = BendingTimeOut;
      break;
    case VehicleType::Bicycle:
      vehicle->PrepareForEntry();
      walkTo(0);
      tweakTimeOut = BendingTimeOut;
      break;
    case VehicleType::Tank:
    case VehicleType::Mech:
      // These two are entered on the spot, with the body hidden instead of walked to a door;
      // LeaveVehicle() shows it again. No obstacle is needed, since nobody walks.
      if (vg::SceneObject* model = hero->rootModel.get()) model->setActive(false);
      InteractionWithVehicle();
      return;
    case VehicleType::Copter:
      if (vehicle->InWater()) return;
      walkTo(0);
      break;
    default:
      return;
  }
  AddObstacle(*vehicle);
}

void PlayerInteractionsManager::FindSeatSkeleton(IDrivableVehicle& vehicle) {
  ::Player* hero = Player();
  skeletonOfCharacter = hero ? hero->GetMetarig() : nullptr;
  characterHips = hero ? hero->GetHips() : nullptr;
  // The hips' home is recorded here, before bending moves them under the vehicle.
  // ResetCharacterHipsPlace() relies on it, so this must not run again while the hips are on the
  // seat.
  if (vg::SceneObject* hips = characterHips.get()) {
    vg::Transform* parent = hips->transform().parent();
    characterHipsParent_ = parent ? &parent->object() : nullptr;
    hipsLocalPosition_ = hips->transform().localPosition();
    hipsLocalRotation_ = hips->transform().localRotation();
  }
  // A bicycle carries the seat bones on its own object; other types supply a skeleton through
  // GetPlayerSkeleton(). The bones are then looked up by the names metarig and hips.
  vg::SceneObject* seatRoot = vehicle.GetVehicleType() == VehicleType::Bicycle
                                  ? vehicle.VehicleObject()
                                  : vehicle.GetPlayerSkeleton();
  vg::Transform* metarig = seatRoot ? seatRoot->transform().find("metarig") : nullptr;
  vg::Transform* hips = metarig ? metarig->find("hips") : nullptr;
  skeletonInVehicle = metarig ? &metarig->object() : nullptr;
  driverHips = hips ? &hips->object() : nullptr;
  if (!driverHips && !vehicle.IsControlsPlayerAnimations() && seatRoot)
    vg::log::warning("Vehicle seat without \"metarig\"/\"hips\": the hero sits unbent",
                     vehicle.VehicleObject());
}

// Performs the entry itself. The seat is looked for only after Drive(), and the sliding and
// bending that follow are left to update() and lateUpdate().
void PlayerInteractionsManager::InteractionWithVehicle() {
  if (!InteractionsAllowed()) return;
  IDrivableVehicle* vehicle = LastDrivableVehicle();
  ::Player* hero = Player();
  if (!vehicle || !hero || inVehicle) return;
  RemoveObstacles();
  // Taken while the dummy driver is still aboard: the door choice made in later frames needs to
  // know, after the driver has been thrown out.
  forceEnter = vehicle->HasLiveDummyDriver();
  if (vehicle->VehicleHasRadio())
    if (RadioManager* radio = RadioManager::Instance()) radio->EnableRadio();
  MovePlayerToVehicle = true;
  // In before the car's get-in event: its listeners ask whether the hero drives.
  inVehicle = true;
  outFromCar = false;
  vehicle->Drive(hero);
  FindSeatSkeleton(*vehicle);
  if (vg::SceneObject* body = vehicle->VehicleObject())
    hero->transform().setParent(&body->transform(), true);
  hero->GetInOutVehicle(true, forceEnter, *vehicle, false);
  vehicle->AnimateController();
  const bool moto = vehicle->GetVehicleType() == VehicleType::Motorbike;
  // On a motorbike with a dummy driver the seat status is asked to start
  // GetInMotorcycleAnimationLength later; in other cases it starts at once.
  const float delay = moto && vehicle->HasLiveDummyDriver() ? GetInMotorcycleAnimationLength : 0.0f;
  hero->ProceedDriverStatus(*vehicle, true, delay);
  ClearNearestVehicle();
  SwitchInOutVehicleButtons(false, true, true);
  if (vehicle->HasLiveDummyDriver()) vehicle->ThrowOutDummyDriver(forceEnter, *hero, moto);
  AnnounceVehicle(*vehicle);
  inVehicle = true;
  outFromCar = false;
}

// Skips the walk, the weapon check and the handling of a dummy driver. lastVehicle_ is set first,
// since the helpers and the later frames read it.
void PlayerInteractionsManager::InstantEnterVehicle(IDrivableVehicle& vehicle, bool isTransformer) {
  ::Player* hero = Player();
  if (!hero || inVehicle) return;
  SetLastDrivableVehicle(&vehicle);
  forceEnter = false;
  if (vehicle.VehicleHasRadio())
    if (RadioManager* radio = RadioManager::Instance()) radio->EnableRadio();
  inVehicle = true;
  outFromCar = false;
  // Driving first: a car's seat skeleton comes with the model part its controller takes.
  vehicle.Drive(hero);
  FindSeatSkeleton(vehicle);
  if (!isTransformer) {
    if (vg::SceneObject* body = vehicle.VehicleObject())
      hero->transform().setParent(&body->transform(), true);
    if (vg::SceneObject* hips = characterHips.get(); hips && skeletonInVehicle)
      hips->transform().setParent(&skeletonInVehicle->transform(), true);
    MovePlayerToVehicle = true;
  }
  hero->SetWalkToVehicleTime(0.0f);
  hero->GetInOutVehicle(true, false, vehicle, false);
  hero->ProceedDriverStatus(vehicle, true, 0.0f);
  ClearNearestVehicle();
  SwitchInOutVehicleButtons(false, true, true);
  AnnounceVehicle(vehicle);
  inVehicle = true;
  outFromCar = false;
}

void PlayerInteractionsManager::AnnounceVehicle(const IDrivableVehicle& vehicle) {
  const std::string name = vehicle.VehicleName();
  if (name.empty()) return;
  if (IInGameLog* feed = IInGameLog::Current()) feed->RegisterNewMessage(MessageType::SitInCar, name);
}

// ---- seating -----------------------------------------------------------------

void PlayerInteractionsManager::MoveCharacterToSitPosition(vg::Transform& character,
                                                           const vg::Transform& sample, float tic) {
  // Character and sample must share a parent, so that both ride along with the vehicle while the
  // gap between them closes.
  if (character.parent() != sample.parent()) character.setParent(sample.parent(), true);
  // tic is the share of the remaining gap closed per call: 0.5 leaves a half, then a quarter. From
  // 1 up the pose is copied, because the unclamped lerp would overshoot: 1.5 would end half the
  // gap beyond the seat.
  if (tic >= 1.0f) {
    character.setPosition(sample.position());
    character.setRotation(sample.rotation());
    return;
  }
  character.setPosition(vg::lerpUnclamped(character.position(), sample.position(), tic));
  character.setRotation(vg::Quat::slerp(character.rotation(), sample.rotation(), tic));
}

void PlayerInteractionsManager::TweakingSkeleton(vg::Transform& character,
                                                 const vg::Transform& sample, float tic) {
  // Bones are only turned, not moved, so the hero keeps his own proportions. The parent is turned
  // before its children, because turning it afterwards would swing them away again.
  character.setRotation(tic >= 1.0f
                            ? sample.rotation()
                            : vg::Quat::slerp(character.rotation(), sample.rotation(), tic));
  for (int i = 0; i < character.childCount(); ++i) {
    vg::Transform* child = character.child(i);
    for (int j = 0; j < sample.childCount(); ++j) {
      const vg::Transform* namesake = sample.child(j);
      // Bones are paired by name, and the first match is used. A bone without a namesake keeps its
      // own local pose, as do the bones below it.
      if (namesake->object().name() == child->object().name()) {
        TweakingSkeleton(*child, *namesake, tic);
        break;
      }
    }
  }
}

void PlayerInteractionsManager::MovePlayerToVehicleFunction() {
  IDrivableVehicle* vehicle = LastDrivableVehicle();
  ::Player* hero = Player();
  if (!vehicle || !hero) {
    MovePlayerToVehicle = false;
    return;
  }
  const bool moto = vehicle->GetVehicleType() == VehicleType::Motorbike;
  // A forced entry uses door point 3, except on a motorbike, which uses the side chosen in
  // GetIntoVehicle(). If the vehicle has no point 3, DoorPoint() falls back to 0.
  const int door = forceEnter && !moto ? 3 : (moto && approachedFromRight_ ? 1 : 0);
  vg::SceneObject* target = DoorPoint(*vehicle, door);
  if (!target) {
    MovePlayerToVehicle = false;
    return;
  }
  vg::Transform& t = hero->transform();
  const vg::Vec3 goal = target->transform().position();
  // With a speed of 5 and a frame of 0.02 s, k is 0.1, a tenth of the way. The cap makes a long
  // frame land on the goal instead of passing it.
  const float k = std::min(1.0f, vg::Time::deltaTime() * MovePlayerToVehicleSpeed);
  t.setPosition(vg::lerpUnclamped(t.position(), goal, k));
  t.setRotation(vg::Quat::slerp(t.rotation(), target->transform().rotation(),
                                std::min(1.0f, RotatePlayerToVehicleSpeed)));
  // Closing a share of the gap per frame would not reach the goal exactly, so the last bit is a
  // jump. Clearing the flag also lets IsPossibleGetOut() agree to an exit.
  if ((t.position() - goal).sqrLength() <= kSeatSnapSqrDistance) {
    t.setPosition(goal);
    MovePlayerToVehicle = false;
    if (auto* agent = hero->getComponent<vg::NavMeshAgent>()) agent->setEnabled(false);
  }
}

// Does its work while the animation controller reports the tweak as started. Without seat bones
// the pose is left alone, but the timer still runs, so that the tweak ends and the hero can get
// out.
void PlayerInteractionsManager::BendOntoSeat() {
  AnimationController* anim = animationController();
  IDrivableVehicle* vehicle = LastDrivableVehicle();
  if (!anim || !anim->TweakStarted() || !vehicle || !inVehicle) return;
  // A running animator would write its own pose over the bones set here.
  if (vg::Animator* animator = anim->Animator()) animator->setEnabled(false);
  tweakTimer += vg::Time::deltaTime();
  // Decided before the pose is applied, so the frame that passes the limit still bends the
  // skeleton once more before the tweak stops.
  const bool last = tweakTimer > tweakTimeOut;
  TweakingTic = vehicle->SitPositionLerpTic();
  vg::SceneObject* hips = characterHips.get();
  vg::SceneObject* seat = driverHips.get();
  if (hips && seat) {
    MoveCharacterToSitPosition(hips->transform(), seat->transform(), TweakingTic);
    TweakingSkeleton(hips->transform(), seat->transform(), TweakingTic);
    const VehicleType type = vehicle->GetVehicleType();
    if (type != VehicleType::Bicycle && type != VehicleType::Motorbike) sitInVehicle = true;
  }
  if (last) {
    anim->StopTweak();
    tweakTimer = 0.0f;
  }
}

// Ends both halves of an unfinished entry; otherwise update() and lateUpdate() would go on pulling
// a leaving hero towards the seat.
void PlayerInteractionsManager::StopTweakingSkeleton() {
  if (AnimationController* anim = animationController()) anim->StopTweak();
  tweakTimer = 0.0f;
  MovePlayerToVehicle = false;
}

void PlayerInteractionsManager::ResetCharacterHipsPlace() {
  vg::SceneObject* hips = characterHips.get();
  vg::Transform* home = characterHipsParent_ ? &characterHipsParent_->transform() : nullptr;
  if (!home && skeletonOfCharacter) home = &skeletonOfCharacter->transform();
  if (!hips || !home) return;
  // The parent comes first: the saved position and rotation are local and have meaning just under
  // it.
  if (hips->transform().parent() != home) hips->transform().setParent(home, false);
  hips->transform().setLocalPosition(hipsLocalPosition_);
  hips->transform().setLocalRotation(hipsLocalRotation_);
}

// on puts the hero's skeleton beside the seat skeleton in the vehicle, off brings it back under
// his model, or under the hero when there is no model. Without a hero or a recorded skeleton
// nothing happens.
void PlayerInteractionsManager::SwitchSkeletons(bool on, bool isAnimatorRebind) {
  ::Player* hero = Player();
  vg::SceneObject* skeleton = skeletonOfCharacter.get();
  if (!hero || !skeleton) return;
  if (on) {
    vg::SceneObject* seat = skeletonInVehicle.get();
    if (!seat) return;
    skeleton->transform().setParent(seat->transform().parent(), true);
    if (isAnimatorRebind)
      if (IDrivableVehicle* v = LastDrivableVehicle(); v && v->VehicleObject())
        if (auto* animator = v->VehicleObject()->getComponentInChildren<vg::Animator>())
          animator->rebind();
    return;
  }
  vg::SceneObject* model = hero->rootModel.get();
  skeleton->transform().setParent(model ? &model->transform() : &hero->transform(), true);
  // The animator's bindings belong to the hierarchy it was bound to, so it is rebound after the
  // move. The skeleton root is then put at its parent's origin, without any offset left from the
  // vehicle.
  if (isAnimatorRebind) {
    if (AnimationController* anim = hero->GetAnimationController())
      if (vg::Animator* animator = anim->Animator()) animator->rebind();
    skeleton->transform().setLocalPosition(vg::Vec3::zero());
    skeleton->transform().setLocalRotation(vg::Quat::identity());
  }
}

// ---- getting out -------------------------------------------------------------

void PlayerInteractionsManager::GetOutFromVehicle(bool isRaggdol) {
  if (!IsPossibleGetOut()) return;
  LeaveVehicle(*LastDrivableVehicle(), isRaggdol, false);
}

// Chooses between stepping out, jumping and falling out, from the type, the speed and whether the
// hero is dying, then lets FinishExit() reset what the exits share. The hips are put back in every
// branch before the hero leaves, so the body is whole when it moves on its own.
void PlayerInteractionsManager::LeaveVehicle(IDrivableVehicle& vehicle, bool isRaggdol,
                                             bool dying) {
  ::Player* hero = Player();
  if (!hero) return;
  // Absolute, so a vehicle rolling backwards meets the same jump thresholds.
  const float speed = std::fabs(vehicle.SpeedMs());
  auto unparent = [&] { hero->transform().setParent(nullptr, true); };
  auto showModel = [&] {
    if (vg::SceneObject* model = hero->rootModel.get()) model->setActive(true);
  };
  // Deep water overrides the type: no jump is tried, and the hero is detached and his model shown
  // whatever he sat in.
  if (vehicle.IsDeepInWater()) {
    unparent();
    ResetCharacterHipsPlace();
    showModel();
    hero->GetInOutVehicle(false, false, vehicle, true);
    hero->ResetRotation();
  } else {
    switch (vehicle.GetVehicleType()) {
      case VehicleType::Car: {
        const bool crash = !vehicle.EnabledToExit();
        ResetCharacterHipsPlace();
        if (dying) {
          // A dead driver falls out beside the door at once: no jump to get up from.
          vehicle.StopVehicle();
          hero->GetInOutVehicle(false, false, vehicle, true);
        } else if (speed >= DropFromSpeedCar && vehicle.HasExitAnimation()) {
          hero->JumpOutFromVehicle(true, JumpOutFromCarAnimationLenght, true, true, false, false,
                                   vehicle);
        } else {
          vehicle.StopVehicle();
          hero->GetInOutVehicle(false, false, vehicle, crash);
          hero->ResetRotation();
        }
        break;
      }
      case VehicleType::Motorbike:
        ResetCharacterHipsPlace();
        hero->ResetRotation();
        // Three bands of speed apply when nothing else forces the exit. Below DropFromSpeedMoto
        // the hero gets off a stopped bike, from there he jumps, and from DropFromSpeedFastMoto
        // the jump also asks for a ragdoll.
        if (dying || speed < DropFromSpeedMoto || isRaggdol) {
          vehicle.StopVehicle();
          if (dying) unparent();
          hero->GetInOutVehicle(false, false, vehicle, isRaggdol || dying);
        } else {
          hero->JumpOutFromVehicle(true, JumpOutFromMotoAnimationLenght,
                                   speed >= DropFromSpeedFastMoto, true, false, false, vehicle);
          vehicle.ReleaseRotationConstraints();
        }
        break;
      case VehicleType::Bicycle:
        ResetCharacterHipsPlace();
        SwitchSkeletons(false, true);
        hero->GetInOutVehicle(false, false, vehicle, dying);
        break;
      case VehicleType::Tank:
      case VehicleType::Mech:
        ResetCharacterHipsPlace();
        showModel();
        hero->GetInOutVehicle(false, false, vehicle, dying);
        break;
      case VehicleType::Copter:
        ResetCharacterHipsPlace();
        if (dying) unparent();
        // On the ground or dying he simply leaves; in the air he jumps, with jumpInAir and
        // revertYRotateOnFinish set and no ragdoll.
        if (dying || vehicle.IsGrounded())
          hero->GetInOutVehicle(false, false, vehicle, dying);
        else
          hero->JumpOutFromVehicle(true, JumpOutFromHelicopterAnimationLenght, false, false, true,
                                   true, vehicle);
        break;
      default:
        unparent();
        ResetCharacterHipsPlace();
        hero->GetInOutVehicle(false, false, vehicle, true);
        break;
    }
  }
  FinishExit(vehicle, isRaggdol);
  if (vehicle.GetVehicleType() == VehicleType::Mech)
    if (CameraManager* camera = CameraManager::Instance())
      if (auto* mode = camera->GetCurrentCameraMode()) mode->SetCameraConfigMode("Default");
}

void PlayerInteractionsManager::FinishExit(IDrivableVehicle& vehicle, bool isRaggdol) {
  ::Player* hero = Player();
  if (vehicle.VehicleHasRadio())
    if (RadioManager* radio = RadioManager::Instance()) radio->DisableRadio();
  if (CameraManager* camera = CameraManager::Instance()) {
    camera->ResetCameraMode();
    if (auto* mode = camera->GetCurrentCameraMode()) mode->SetCameraConfigMode("Default");
    if (!isRaggdol && hero) camera->SetCameraTarget(&hero->object());
  }
  if (ControlsPanelManager* controls = ControlsPanelManager::Instance()) {
    controls->SwitchPanel(ControlsType::Character);
    controls->SwitchSubPanel(ControlsType::Character, 0);
  }
  if (auto* danger = IDangerIndicator::Current()) danger->Hide();
  vehicle.GetOut();
  if (hero) hero->ProceedDriverStatus(vehicle, false, 0.0f);
  // A vehicle that cannot be entered again (sunk) takes both buttons away.
  SwitchInOutVehicleButtons(vehicle.IsAbleToEnter(), false, true);
  // outFromCar holds back button changes from the candidate checks until update() applies the pair
  // scheduled above and lowers it again.
  outFromCar = true;
  inVehicle = false;
  sitInVehicle = false;
  tweakTimer = 0.0f;
}

// The exit without animation, jump or type cases. Returns the vehicle that was left, or null if
// the hero was not driving, in which case nothing has changed. The buttons are not switched here.
IDrivableVehicle* PlayerInteractionsManager::InstantExitVehicleAndGet(bool isTransformer) {
  IDrivableVehicle* vehicle = LastDrivableVehicle();
  ::Player* hero = Player();
  if (!vehicle || !hero || !inVehicle) return nullptr;
  (void)isTransformer;
  StopTweakingSkeleton();
  vehicle->StopVehicle();
  ResetCharacterHipsPlace();
  hero->transform().setParent(nullptr, true);
  SwitchSkeletons(false, true);
  hero->GetInOutVehicle(false, false, *vehicle, false);
  hero->ResetRotation();
  if (vehicle->VehicleHasRadio())
    if (RadioManager* radio = RadioManager::Instance()) radio->DisableRadio();
  if (CameraManager* camera = CameraManager::Instance()) {
    camera->ResetCameraMode();
    camera->SetCameraTarget(&hero->object());
  }
  if (ControlsPanelManager* controls = ControlsPanelManager::Instance())
    controls->SwitchPanel(ControlsType::Character);
  vehicle->GetOut();
  hero->ProceedDriverStatus(*vehicle, false, 0.0f);
  outFromCar = true;
  inVehicle = false;
  sitInVehicle = false;
  return vehicle;
}

void PlayerInteractionsManager::DieInCar() {
  IDrivableVehicle* vehicle = LastDrivableVehicle();
  ::Player* hero = Player();
  if (!inVehicle || !vehicle || !hero) return;
  // Out of the seat, a final ragdoll and the dead camera first; the death
  // flow hears of it last, so a resurrection it starts is never undone here.
  StopTweakingSkeleton();
  if (hero->IsTransformer) {
    InstantExitVehicleAndGet(true);
  } else {
    const VehicleType type = vehicle->GetVehicleType();
    LeaveVehicle(*vehicle, false, true);
    if (type == VehicleType::Bicycle) SwitchSkeletons(false, false);
    // Leaving may already have produced a ragdoll, and a second is not made. The first argument,
    // false, makes it one that does not get up.
    if (!hero->CurrentRagdoll()) {
      vg::SceneObject* ragdoll = nullptr;
      hero->ReplaceOnRagdoll(false, ragdoll, false);
    }
  }
  // Comes after LeaveVehicle(), whose FinishExit() resets the camera mode and would undo this.
  if (CameraManager* camera = CameraManager::Instance())
    if (camera->HasCameraMode(Modes::Type::Dead)) camera->SetMode(Modes::Type::Dead, false);
  if (auto* dieManager = IPlayerDieManager::Current()) dieManager->PlayerDied(*hero, true);
}

// ---- buttons -----------------------------------------------------------------

void PlayerInteractionsManager::SwitchSpriteOnGetInButton(VehicleType type) {
  vg::UiImage* icon = GetInButtonIcon.get();
  if (!icon) return;
  const std::string* sprite = nullptr;
  switch (type) {
    case VehicleType::Car:
      sprite = &GetInSprites.Car;
      break;
    case VehicleType::Motorbike:
      sprite = &GetInSprites.Motorbike;
      break;
    case VehicleType::Bicycle:
      sprite = &GetInSprites.Bicycle;
      break;
    case VehicleType::Tank:
      sprite = &GetInSprites.Tank;
      break;
    case VehicleType::Copter:
      sprite = &GetInSprites.Copter;
      break;
    case VehicleType::Boat:
      sprite = &GetInSprites.Boat;
      break;
    case VehicleType::Mech:
      sprite = &GetInSprites.Mech;
      break;
    default:
      return;
  }
  if (!sprite->empty()) icon->spriteName = *sprite;
}

// The shown flags are stored even when a button object is missing, because PollUseButton() goes by
// them.
void PlayerInteractionsManager::ApplyButtons(bool vehicleIn, bool vehicleOut) {
  getInShown_ = vehicleIn;
  getOutShown_ = vehicleOut;
  if (vg::SceneObject* b = GetInVehicleButton.get()) b->setActive(vehicleIn);
  if (vg::SceneObject* b = GetOutVehicleButton.get()) b->setActive(vehicleOut);
}

// Applies a pair of button states now or after a wait. Example: an exit calls this with wait set
// and outFromCar is raised; 0.1 s later a candidate check calls it without wait, finds a pair
// pending and returns. A call with wait set replaces the pending pair and restarts the clock.
void PlayerInteractionsManager::SwitchInOutVehicleButtons(bool vehicleIn, bool vehicleOut,
                                                          bool wait) {
  ::Player* hero = Player();
  if (hero && hero->IsTransformer) return;
  if (!GetInVehicleButton || !GetOutVehicleButton)
    vg::log::warning("GetOutButton or GetInButton is not set", &object());
  if (wait || outFromCar) {
    // The wait started by getting in or out is not cut short by the candidate checks.
    if (buttonsPending_ && !wait) return;
    buttonsPending_ = true;
    pendingIn_ = vehicleIn;
    pendingOut_ = vehicleOut;
    buttonsAt_ = vg::Time::timeSinceLevelLoad() + waitingTimeForVehicleButtons;
    return;
  }
  buttonsPending_ = false;
  ApplyButtons(vehicleIn, vehicleOut);
}

// Offers the get-in button after the usual wait and forgets the ride, without moving the hero or
// telling the vehicle.
void PlayerInteractionsManager::ResetGetInOutButtons() {
  outFromCar = true;
  SwitchInOutVehicleButtons(true, false, true);
  inVehicle = false;
  sitInVehicle = false;
}

void PlayerInteractionsManager::PollUseButton() {
  if (UseButtonName.empty() || !vg::Engine::hasCurrent()) return;
  if (!Game::GlobalComponent::Controls::GetButtonDown(UseButtonName)) return;
  if (inVehicle) {
    // The key obeys the buttons: while the matching one is hidden, or still waiting to appear, the
    // key does nothing.
    if (getOutShown_) GetOutFromVehicle(false);
  } else if (getInShown_) {
    GetIntoVehicle();
  }
}

// ---- frame and physics step --------------------------------------------------

void PlayerInteractionsManager::update() {
  if (buttonsPending_ && vg::Time::timeSinceLevelLoad() >= buttonsAt_) {
    buttonsPending_ = false;
    // The get-out change ends the after-exit wait.
    outFromCar = false;
    ApplyButtons(pendingIn_, pendingOut_);
  }
  PollUseButton();
  if (MovePlayerToVehicle) MovePlayerToVehicleFunction();
}

void PlayerInteractionsManager::lateUpdate() {
  // After the animator has posed the bones this frame.
  BendOntoSeat();
}

void PlayerInteractionsManager::fixedUpdate() {
  if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

// ---- teleport and position ---------------------------------------------------

bool PlayerInteractionsManager::TeleportPlayerToPosition(vg::Vec3 position, vg::Quat rotation) {
  if (!Player()) return false;
  // A newer request replaces one that is still waiting, so the last destination wins. True means
  // that the teleport was accepted, not that it has happened.
  if (teleport_) stopRoutine(teleport_);
  teleport_ = startRoutine(TeleportRoutine(position, rotation));
  return true;
}

bool PlayerInteractionsManager::TeleportPlayerToPosition(vg::Vec3 position) {
  return TeleportPlayerToPosition(position, vg::Quat::identity());
}

bool PlayerInteractionsManager::TeleportPlayerToPosition(const vg::Transform& target) {
  return TeleportPlayerToPosition(target.position(), target.rotation());
}

vg::Routine PlayerInteractionsManager::TeleportRoutine(vg::Vec3 position, vg::Quat rotation) {
  // Entries, rides, jumps and ragdolls all control the body, so the move waits for them to end,
  // looking again every TeleportWaitStep seconds. A missing hero counts as not busy, which lets
  // the routine finish.
  auto busy = [this] {
    ::Player* hero = Player();
    if (!hero) return false;
    AnimationController* anim = hero->GetAnimationController();
    return inVehicle || MovePlayerToVehicle || hero->IsJumpingOut() ||
           (anim && anim->IsGettingInOrOut()) || hero->CurrentRagdoll() != nullptr;
  };
  while (busy()) co_await vg::wait::seconds(TeleportWaitStep);
  teleport_ = {};
  ::Player* hero = Player();
  if (!hero) co_return;
  vg::SceneObject& o = hero->object();
  // Switched off during the move, so he is not active while half placed; the rigidbody gets the
  // position too, to agree with the transform.
  o.setActive(false);
  o.transform().setPosition(position);
  o.transform().setRotation(rotation);
  if (vg::Rigidbody* rb = hero->MainRigidbody()) rb->setPosition(position);
  o.setActive(true);
}

// Follows whatever stands for the hero: the vehicle while he rides, then the ragdoll's hips, then
// his own body. If the vehicle's object is gone, the later choices apply. With no hero it is zero.
vg::Vec3 PlayerInteractionsManager::GetPlayerPosition() const {
  if (inVehicle)
    if (vg::SceneObject* v = lastVehicle_.get()) return v->transform().position();
  ::Player* hero = Player();
  if (!hero) return vg::Vec3::zero();
  if (vg::SceneObject* hips = hero->GetRagdollHips()) return hips->transform().position();
  return hero->transform().position();
}
