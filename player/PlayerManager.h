#pragma once
// How every part of the game reaches the hero: finds the hero placed in the
// scene, prepares its hidden ragdoll, initialises its parts in order, answers
// which object stands for the hero now (also while driving or lying as a
// ragdoll) and whether the hero can see a target, and swaps the whole hero for
// another model (a shop skin) and back.
#include <cstdint>

#include "controls_camera/CameraMode.h"
#include "core/IPlayerLocator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "player/IPlayerRagdollSource.h"

namespace vg {
class SceneObject;
class Transform;
}  // namespace vg
class AnimationController;
class HitEntity;
class IStuffHelper;
class IWeaponController;
class Player;
class PlayerSetuperHelper;

class PlayerManager : public vg::Component, public IPlayerLocator, public IPlayerRagdollSource {
  VG_TYPE(PlayerManager)
 public:
  // Designer fields.
  uint32_t PlayerSignlineMask = vg::Physics::kDefaultRaycastLayers;  // what blocks the hero's sight
  float PlayerSignlineRadius = 50.0f;  // metres; the default sight range

  // The registered manager, else the first one in the loaded scenes (kept).
  static PlayerManager* Instance();

  // Registers as the instance and assembles the hero.
  void awake() override;
  void onDestroy() override;

  // Assembly of the hero placed in the scene; run at creation.
  void SetDefualtPlayer();
  // The default model's setup component, assembling first when missing.
  PlayerSetuperHelper* GetDefaultHelper();

  // Swaps the hero for a new instance of a hero template, and back.
  void SwitchPlayer(const vg::SceneObject& newPlayerPrefab);
  void ResetPlayer();

  // A line from the hero to the target is not blocked by PlayerSignlineMask.
  bool OnPlayerSignline(const vg::Transform& target) const;
  bool OnPlayerSignline(const HitEntity& target) const;
  // Aim point to aim point, over at most maxDistance.
  bool OnPlayerSignline(const HitEntity& target, float maxDistance) const;

  // The current hero's parts.
  ::Player* Player() const { return player_.get(); }
  IWeaponController* WeaponController() const;
  ::AnimationController* AnimationController() const { return animationController_.get(); }
  IStuffHelper* CurrentStuffHelper() const;
  // The default hero's parts.
  ::Player* DefaulPlayer() const { return defaultPlayer_.get(); }
  IWeaponController* DefaultWeaponController() const;
  ::AnimationController* DefaulAnimationController() const {
    return defaultAnimationController_.get();
  }
  IStuffHelper* DefaultStuffHelper() const;
  IStuffHelper* DefaultRagdollStuffHelper() const;

  vg::SceneObject* CurrentInstance() const { return currentInstance_.get(); }
  vg::SceneObject* DefaultInstance() const { return defaultInstance_.get(); }
  vg::SceneObject* DefaultRagdoll() const { return defaultRagdoll_.get(); }
  Game::Character::Modes::CameraMode* DefaultCameraMode() const { return defaultCameraMode_.get(); }

  // The current ragdoll instance, made from the hero's Ragdoll template when missing.
  vg::SceneObject* PlayerRagdoll() override;
  // What NPCs aim at: the driver's seat while driving, the ragdoll's status
  // while lying as a ragdoll, else the hero.
  HitEntity* PlayerAsTarget() const;
  bool IsGettingInOrOut() const;
  bool PlayerIsDefault() const;
  bool IsOriginalPlayer() const;
  bool WeaponIsRecharging() const;

  // IPlayerLocator: the current hero object.
  vg::SceneObject* PlayerObject() override;

 private:
  void TakePartsFrom(PlayerSetuperHelper& helper);
  // What every swap does first: leave car form and the vehicle, drop the ragdoll.
  void LeaveCurrentState();
  vg::SceneObject* MakeHiddenRagdoll(::Player& player);
  // The ragdoll of a swapped-in model goes; the default one stays, hidden.
  void DropSwappedRagdoll();
  void ApplyCameraAndCollision(Game::Character::Modes::CameraMode* startMode,
                               const std::string& collisionConfig);

  vg::Ref<::Player> player_;
  vg::Ref<vg::Component> weaponController_;
  vg::Ref<::AnimationController> animationController_;
  vg::Ref<vg::Component> currentStuffHelper_;
  vg::Ref<vg::SceneObject> defaultInstance_;
  vg::Ref<PlayerSetuperHelper> defaultHelper_;
  vg::Ref<vg::SceneObject> defaultRagdoll_;
  vg::Ref<Game::Character::Modes::CameraMode> defaultCameraMode_;
  vg::Ref<vg::SceneObject> currentInstance_;
  vg::Ref<PlayerSetuperHelper> currentHelper_;
  vg::Ref<vg::SceneObject> currentRagdoll_;
  vg::Ref<vg::Component> defaultStuffHelper_;
  vg::Ref<vg::Component> defaultRagdollStuffHelper_;
  vg::Ref<vg::Component> defaultWeaponController_;
  vg::Ref<::AnimationController> defaultAnimationController_;
  vg::Ref<::Player> defaultPlayer_;
  bool assembled_ = false;

  static inline vg::Ref<PlayerManager> instance_;
};
