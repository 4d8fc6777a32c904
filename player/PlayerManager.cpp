/*
 * Tracks one current hero as an instance plus references to its parts, next to a saved set for the
 * hero placed in the scene. Assembly fills both sets from that hero; SwitchPlayer fills the
 * current set from a new instance, and ResetPlayer puts the saved set back. Both swaps keep one
 * order: leave vehicle and ragdoll, retire the old instance, take parts, change ragdolls, wire
 * managers and UI, initialise, set the camera, then tell the listeners. The part and target
 * queries read the current set, so they follow a swap without further work.
 */
#include "player/PlayerManager.h"

#include <algorithm>
#include <string>

#include "combat/IWeaponController.h"
#include "controls_camera/CameraCollision.h"
#include "controls_camera/CameraManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "npc/RagdollStatus.h"
#include "npc/RagdollWakeUper.h"
#include "player/AnimationController.h"
#include "player/HitEntity.h"
#include "player/IPlayerInteractions.h"
#include "player/IPlayerSwapListener.h"
#include "player/IStuffHelper.h"
#include "player/Player.h"
#include "player/PlayerInitializer.h"
#include "player/PlayerSetuper.h"
#include "player/PlayerSetuperHelper.h"

using Game::Character::CameraManager;
using Game::Character::CollisionSystem::CameraCollision;
using Game::Character::Modes::CameraMode;

void PlayerManager::describe(vg::TypeBuilder<PlayerManager>& b) {
  b.field("PlayerSignlineMask", &PlayerManager::PlayerSignlineMask)
      .field("PlayerSignlineRadius", &PlayerManager::PlayerSignlineRadius);
  b.method("ResetPlayer", &PlayerManager::ResetPlayer);
}
VG_REGISTER(PlayerManager, "PlayerManager")

namespace {

// Parts are found by interface but held as vg::Component references, hence the cross-cast. When
// nothing is found the cast of a null pointer gives null, so callers just store an empty
// reference.
template <class I>
vg::Component* findPart(const vg::SceneObject& root) {
  return dynamic_cast<vg::Component*>(root.getComponentInChildren<I>(true));
}

// The way back from a stored component to its interface; an empty reference or a component of
// another kind gives null.
template <class I>
I* as(const vg::Ref<vg::Component>& c) {
  return dynamic_cast<I*>(c.get());
}

// The helper's own Initializer wins; the search below the instance serves heroes without a helper
// or with that field empty. A missing initialiser is only logged, so the swap around it still
// completes.
void initialise(PlayerSetuperHelper* helper, vg::SceneObject& instance) {
  PlayerInitializer* initializer = helper ? helper->Initializer.get() : nullptr;
  if (!initializer) initializer = instance.getComponentInChildren<PlayerInitializer>(true);
  if (!initializer) {
    vg::log::warning("PlayerManager: \"" + instance.name() +
                         "\" has no PlayerInitializer; its parts are not initialised",
                     &instance);
    return;
  }
  initializer->Initialaize();
}

}  // namespace

PlayerManager* PlayerManager::Instance() {
  // The search runs only while no manager is held. A failed search stores null, so the next call
  // searches again.
  if (instance_) return instance_.get();
  if (!vg::Engine::hasCurrent()) return nullptr;
  instance_ = vg::engine().findObjectOfType<PlayerManager>(true);
  return instance_.get();
}

void PlayerManager::awake() {
  // Set before the assembly, so code that calls Instance() during it gets this object instead of
  // starting a search.
  instance_ = this;
  SetDefualtPlayer();
}

void PlayerManager::onDestroy() {
  // The slot is cleared only if it still holds this object; a manager that registered later keeps
  // its place when an older one goes.
  if (instance_.get() == this) instance_.reset();
}

// ---- assembly --------------------------------------------------------------

void PlayerManager::SetDefualtPlayer() {
  ::Player* hero = vg::engine().findObjectOfType<::Player>();
  // The wider search is a fallback, so a hero found by the plain search is preferred.
  if (!hero) hero = vg::engine().findObjectOfType<::Player>(true);
  if (!hero) {
    vg::log::warning("PlayerManager: no Player in the loaded scenes", &object());
    return;
  }
  // Set only once a hero is found. Until then GetDefaultHelper and SwitchPlayer try the assembly
  // again; afterwards they do not, even if the hero has no helper.
  assembled_ = true;

  // The model root carries the setup component; a bare hero is its own instance.
  PlayerSetuperHelper* helper = hero->object().getComponentInParent<PlayerSetuperHelper>();
  vg::SceneObject& instance = helper ? helper->object() : hero->object();
  if (!helper) helper = instance.getComponentInChildren<PlayerSetuperHelper>(true);

  // From here on each part goes into the current and the default slot together, as the placed hero
  // is both until the first swap.
  player_ = defaultPlayer_ = hero;
  ::AnimationController* am = hero->object().getComponent<::AnimationController>();
  if (!am) am = instance.getComponentInChildren<::AnimationController>(true);
  animationController_ = defaultAnimationController_ = am;
  weaponController_ = defaultWeaponController_ = findPart<IWeaponController>(instance);
  currentStuffHelper_ = defaultStuffHelper_ = findPart<IStuffHelper>(instance);

  defaultInstance_ = currentInstance_ = &instance;

  // Assembling again while a ragdoll is held makes no second one.
  if (!currentRagdoll_) {
    currentRagdoll_ = defaultRagdoll_ = MakeHiddenRagdoll(*hero);
    if (vg::SceneObject* ragdoll = defaultRagdoll_.get()) {
      defaultRagdollStuffHelper_ = findPart<IStuffHelper>(*ragdoll);
      auto* ragdollStuff = as<IStuffHelper>(defaultRagdollStuffHelper_);
      auto* defaultStuff = as<IStuffHelper>(defaultStuffHelper_);
      // The transfer needs a clothes helper on both sides; without either one the ragdoll stays as
      // its template made it.
      if (ragdollStuff && defaultStuff) ragdollStuff->TakeDefaultClothes(*defaultStuff);
    }
  }

  defaultHelper_ = currentHelper_ = helper;
  // Resolving comes first because initialise reads the helper's Initializer, which may be filled
  // only here.
  if (helper) helper->ResolveParts();
  initialise(helper, instance);

  // Remembered now because a later SwitchPlayer may overwrite ActivateModeOnStart; ResetPlayer
  // hands this mode back.
  if (auto* camera = CameraManager::Instance()) defaultCameraMode_ = camera->ActivateModeOnStart;
}

PlayerSetuperHelper* PlayerManager::GetDefaultHelper() {
  if (!defaultHelper_ && !assembled_) SetDefualtPlayer();
  return defaultHelper_.get();
}

vg::SceneObject* PlayerManager::MakeHiddenRagdoll(::Player& hero) {
  vg::SceneObject* prototype = hero.Ragdoll.get();
  if (!prototype) {
    vg::log::warning(
        "PlayerManager: the hero \"" + hero.object().name() + "\" has no Ragdoll template",
        &hero.object());
    return nullptr;
  }
  vg::SceneObject* ragdoll = vg::engine().instantiate(*prototype);
  // Deactivated straight after creation, so the copy stays out of the scene until something
  // activates it. The caller owns the choice of which ragdoll slot it goes into.
  ragdoll->setActive(false);
  return ragdoll;
}

void PlayerManager::TakePartsFrom(PlayerSetuperHelper& helper) {
  // Must run before the copies below, as it fills the helper's empty fields. The clothes helper is
  // not among these parts, so both swaps set currentStuffHelper_ themselves.
  helper.ResolveParts();
  currentHelper_ = &helper;
  player_ = helper.PlayerScript;
  weaponController_ = helper.WeaponController;
  animationController_ = helper.AnimationController;
}

// ---- swaps -----------------------------------------------------------------

void PlayerManager::LeaveCurrentState() {
  // Listeners hear of the swap first, while the old hero, its vehicle and its ragdoll are still as
  // they were.
  for (auto* listener : IPlayerSwapListener::Listeners()) listener->BeforePlayerSwap();
  if (auto* interactions = IPlayerInteractions::Current();
      interactions && interactions->IsInVehicle())
    interactions->InstantExitVehicle(false);
  // A knocked-down hero gets up at once, so the swap starts from the standing body.
  if (::Player* hero = player_.get())
    if (vg::SceneObject* ragdoll = hero->CurrentRagdoll())
      if (auto* wakeUper = ragdoll->getComponentInChildren<RagdollWakeUper>(true))
        wakeUper->DeInitRagdoll(hero->Dead, false, true);
}

void PlayerManager::ApplyCameraAndCollision(CameraMode* startMode,
                                            const std::string& collisionConfig) {
  // A null startMode keeps the mode already set. The start mode is written before the reset, so a
  // reset that goes by it uses the new one.
  if (auto* camera = CameraManager::Instance()) {
    if (startMode) camera->ActivateModeOnStart = startMode;
    camera->ResetCameraMode();
  }
  if (auto* collision = CameraCollision::Instance()) collision->SetCollisionConfig(collisionConfig);
}

void PlayerManager::SwitchPlayer(const vg::SceneObject& newPlayerPrefab) {
  if (!assembled_) SetDefualtPlayer();
  vg::SceneObject* current = currentInstance_.get();
  if (!current) {
    vg::log::error("PlayerManager: no hero to switch", &object());
    return;
  }
  // Both refusals come before LeaveCurrentState, so a rejected template leaves the hero, vehicle
  // and ragdoll untouched.
  if (!newPlayerPrefab.getComponentInChildren<PlayerSetuperHelper>(true)) {
    vg::log::error("PlayerManager: the hero template \"" + newPlayerPrefab.name() +
                       "\" has no PlayerSetuperHelper; the hero stays as it is",
                   &object());
    return;
  }

  LeaveCurrentState();
  // Read only after LeaveCurrentState, since leaving a vehicle or standing up can move the hero.
  const vg::Vec3 position = current->transform().position();
  const vg::Quat rotation = current->transform().rotation();
  // The placed hero is only hidden, because ResetPlayer needs it again. Swapping from the default
  // to A hides the default; swapping on to B destroys A and leaves the default hidden. Listeners
  // are told before the destroy call, so they can still let go of the model.
  if (current != defaultInstance_.get()) {
    for (auto* listener : IPlayerSwapListener::Listeners()) listener->OnPlayerModelRemoved();
    vg::engine().destroy(current);
  } else {
    current->setActive(false);
  }

  vg::SceneObject* instance = vg::engine().instantiate(newPlayerPrefab, position, rotation);
  currentInstance_ = instance;
  currentStuffHelper_ = findPart<IStuffHelper>(*instance);
  // The template was checked for this component above, which is why the result is dereferenced
  // without a test.
  PlayerSetuperHelper& helper = *instance->getComponentInChildren<PlayerSetuperHelper>(true);
  TakePartsFrom(helper);

  // Has to precede the assignment below, as it decides by the old value of currentRagdoll_.
  DropSwappedRagdoll();
  currentRagdoll_ = player_ ? MakeHiddenRagdoll(*player_) : nullptr;

  PlayerSetuper::SetUpManagers(helper, nullptr);
  // SetUpUI copies button and display references from the default hero, so it is skipped when
  // there is no default helper.
  if (PlayerSetuperHelper* defaults = defaultHelper_.get())
    PlayerSetuper::SetUpUI(helper, *defaults, nullptr);
  initialise(&helper, *instance);

  // Stays null when the start mode already has the wanted type or the camera has no such mode;
  // either way the present start mode is kept.
  CameraMode* startMode = nullptr;
  if (auto* camera = CameraManager::Instance()) {
    CameraMode* start = camera->ActivateModeOnStart.get();
    if ((!start || start->Type() != helper.CameraModeType) &&
        camera->HasCameraMode(helper.CameraModeType))
      startMode = camera->GetCameraModeByType(helper.CameraModeType);
  }
  ApplyCameraAndCollision(startMode, helper.CollisionConfigName);
  for (auto* listener : IPlayerSwapListener::Listeners()) listener->AfterPlayerSwap(helper);
}

void PlayerManager::DropSwappedRagdoll() {
  // On the first swap the current ragdoll is the default one and is only hidden. On the next it
  // belongs to the swapped-in model and is destroyed.
  if (currentRagdoll_ && currentRagdoll_.get() != defaultRagdoll_.get())
    vg::engine().destroy(currentRagdoll_.get());
  if (defaultRagdoll_) defaultRagdoll_->setActive(false);
}

void PlayerManager::ResetPlayer() {
  vg::SceneObject* current = currentInstance_.get();
  vg::SceneObject* defaults = defaultInstance_.get();
  // A null current instance differs from the default, so the reset goes on and brings the placed
  // hero back where it stands.
  if (!defaults || current == defaults) return;

  LeaveCurrentState();
  if (current) {
    defaults->transform().setPosition(current->transform().position());
    // Only the facing direction is carried over, unlike SwitchPlayer, which passes on the full
    // rotation.
    defaults->transform().setForward(current->transform().forward());
    for (auto* listener : IPlayerSwapListener::Listeners()) listener->OnPlayerModelRemoved();
    vg::engine().destroy(current);
  }
  currentInstance_ = defaults;
  defaults->setActive(true);
  currentStuffHelper_ = defaultStuffHelper_;
  // A bare hero has no helper to take parts from, so the references saved at assembly are used.
  if (PlayerSetuperHelper* helper = defaultHelper_.get()) {
    TakePartsFrom(*helper);
  } else {
    player_ = defaultPlayer_;
    weaponController_ = defaultWeaponController_;
    animationController_ = defaultAnimationController_;
  }

  DropSwappedRagdoll();
  currentRagdoll_ = defaultRagdoll_;

  if (PlayerSetuperHelper* helper = defaultHelper_.get()) {
    PlayerSetuper::SetUpManagers(*helper, nullptr);
    // The helper stands for both sides here, so nothing is copied and only the visibility of
    // buttons is refreshed.
    PlayerSetuper::SetUpUI(*helper, *helper, nullptr);
  }
  initialise(defaultHelper_.get(), *defaults);
  ApplyCameraAndCollision(defaultCameraMode_.get(), "Default");
  if (PlayerSetuperHelper* helper = defaultHelper_.get())
    for (auto* listener : IPlayerSwapListener::Listeners()) listener->AfterPlayerSwap(*helper);
}

// ---- queries ---------------------------------------------------------------

bool PlayerManager::OnPlayerSignline(const vg::Transform& target) const {
  const ::Player* hero = player_.get();
  if (!hero) return false;
  return !vg::Physics::linecast(hero->transform().position(), target.position(),
                                PlayerSignlineMask);
}

bool PlayerManager::OnPlayerSignline(const HitEntity& target) const {
  return OnPlayerSignline(target, PlayerSignlineRadius);
}

bool PlayerManager::OnPlayerSignline(const HitEntity& target, float maxDistance) const {
  const ::Player* hero = player_.get();
  if (!hero) return false;
  // Both ends are aim points, position plus offset, not the bare positions used by the Transform
  // overload.
  const vg::Vec3 from = hero->transform().position() + hero->NPCShootVectorOffset();
  const vg::Vec3 to = target.transform().position() + target.NPCShootVectorOffset();
  const vg::Vec3 line = to - from;
  const float distance = line.length();
  // Returns before the division by distance below. Otherwise the ray stops at the target: at 30
  // metres with a limit of 50 it runs 30, so a wall behind the target does not count.
  if (distance <= 0.0f) return true;
  // A target beyond maxDistance counts as seen when nothing blocks the first maxDistance metres.
  return !vg::Physics::raycast(from, line / distance, std::min(distance, maxDistance),
                               PlayerSignlineMask);
}

IWeaponController* PlayerManager::WeaponController() const {
  return as<IWeaponController>(weaponController_);
}

IWeaponController* PlayerManager::DefaultWeaponController() const {
  return as<IWeaponController>(defaultWeaponController_);
}

IStuffHelper* PlayerManager::CurrentStuffHelper() const {
  return as<IStuffHelper>(currentStuffHelper_);
}

IStuffHelper* PlayerManager::DefaultStuffHelper() const {
  return as<IStuffHelper>(defaultStuffHelper_);
}

IStuffHelper* PlayerManager::DefaultRagdollStuffHelper() const {
  return as<IStuffHelper>(defaultRagdollStuffHelper_);
}

vg::SceneObject* PlayerManager::PlayerRagdoll() {
  if (!currentRagdoll_ && player_) {
    currentRagdoll_ = MakeHiddenRagdoll(*player_);
    // A ragdoll made late for the default hero is saved as the default too; DropSwappedRagdoll
    // then hides it instead of destroying it.
    if (!defaultRagdoll_ && player_.get() == defaultPlayer_.get())
      defaultRagdoll_ = currentRagdoll_;
  }
  return currentRagdoll_.get();
}

// The vehicle is asked first. Without a driver status the search falls through to the ragdoll,
// which counts only while active, and then to the hero.
HitEntity* PlayerManager::PlayerAsTarget() const {
  if (auto* interactions = IPlayerInteractions::Current();
      interactions && interactions->IsInVehicle())
    if (HitEntity* seat = interactions->DriverStatus()) return seat;
  ::Player* hero = player_.get();
  if (!hero) return nullptr;
  if (vg::SceneObject* ragdoll = hero->CurrentRagdoll(); ragdoll && ragdoll->activeInHierarchy())
    if (auto* status = ragdoll->getComponentInChildren<RagdollStatus>()) return status;
  return hero;
}

bool PlayerManager::IsGettingInOrOut() const {
  const ::AnimationController* am = animationController_.get();
  return am && am->IsGettingInOrOut();
}

// Compares the Player components, while IsOriginalPlayer compares the instance roots. Both are
// true while nothing is assembled, as null equals null.
bool PlayerManager::PlayerIsDefault() const {
  return player_.get() == defaultPlayer_.get();
}

bool PlayerManager::IsOriginalPlayer() const {
  return currentInstance_.get() == defaultInstance_.get();
}

bool PlayerManager::WeaponIsRecharging() const {
  const IWeaponController* wc = WeaponController();
  return wc && wc->CurrentArchetype() == WeaponArchetype::Ranged && wc->IsRecharging();
}

vg::SceneObject* PlayerManager::PlayerObject() {
  // The Player may sit below the instance root, so this can be a child of CurrentInstance(); the
  // root is returned only when there is no Player.
  if (::Player* hero = player_.get()) return &hero->object();
  return currentInstance_.get();
}
