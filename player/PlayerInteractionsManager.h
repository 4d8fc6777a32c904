#pragma once
// Brings the hero into and out of vehicles: keeps the vehicles next to him,
// picks the one the get-in button acts on, walks or snaps him to the door,
// bends his skeleton onto the seat, gives him a seat status that takes hits,
// shows the get-in and get-out buttons, and handles the exits (by the door,
// beside or above a blocked car, jumping out of a fast one, out of a sunk one,
// dying inside, and at once for model swaps). Also teleports the hero.
//
// Speeds are m/s, as the vehicles' own entry rule counts them.
#include <memory>
#include <string>
#include <vector>

#include "controls_camera/IPlayerGetOut.h"
#include "core/IPlayerVehicleState.h"
#include "core/IRadioVehicleState.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "player/INearestVehicles.h"
#include "player/IPlayerInteractions.h"
#include "vehicles/VehicleType.h"

namespace vg {
class SceneObject;
class Transform;
class UiImage;
}  // namespace vg
class AnimationController;
class IDrivableVehicle;
class Player;
class SlowUpdateProc;

class PlayerInteractionsManager : public vg::Component,
                                  public IPlayerInteractions,
                                  public INearestVehicles,
                                  public IPlayerVehicleState,
                                  public IRadioVehicleState,
                                  public IPlayerGetOut {
  VG_TYPE(PlayerInteractionsManager)
 public:
  // Get-in icon per vehicle kind (sprite names, resources/Sprites/<name>.png).
  struct SpritesForGetInButton {
    VG_TYPE(SpritesForGetInButton)
   public:
    std::string Car, Motorbike, Bicycle, Tank, Copter, Mech, Boat;
  };

  // Fixed constants.
  static constexpr float distanceForDisableGetIn = 6.0f;
  static constexpr float waitingTimeForVehicleButtons = 5.0f;  // s
  static constexpr float DropFromSpeedCar = 15.0f;             // m/s
  static constexpr float DropFromSpeedMoto = 7.0f;             // m/s
  static constexpr float DropFromSpeedFastMoto = 20.0f;        // m/s
  static constexpr float JumpOutFromCarAnimationLenght = 1.05f;
  static constexpr float JumpOutFromMotoAnimationLenght = 0.2f;
  static constexpr float JumpOutFromHelicopterAnimationLenght = 2.7f;
  static constexpr float GetInMotorcycleAnimationLength = 2.0f;
  static constexpr float TeleportWaitStep = 0.25f;
  static constexpr float BendingTimeOut = 3.0f;  // s, car, bike and motorbike

  // Designer fields.
  float MovePlayerToVehicleSpeed = 10.0f;   // per second
  float RotatePlayerToVehicleSpeed = 1.0f;  // fraction per frame
  vg::Ref<vg::SceneObject> GetInVehicleButton;
  vg::Ref<vg::SceneObject> GetOutVehicleButton;
  vg::Ref<vg::SceneObject> GetInMetroButton;
  vg::Ref<vg::UiImage> GetInButtonIcon;  // the get-in button's picture
  SpritesForGetInButton GetInSprites;
  float TweakingTic = 0.2f;  // blend per frame while bending onto the seat
  vg::Ref<vg::SceneObject> WaitingPanel;
  // The virtual button that gets in and out (the G key, the USE and EXIT buttons).
  std::string UseButtonName = "Action";

  // Run-time.
  bool MovePlayerToVehicle = false;

  static PlayerInteractionsManager* Instance();

  void awake() override;
  void onDestroy() override;
  void update() override;
  void lateUpdate() override;
  void fixedUpdate() override;

  // IPlayerInteractions.
  bool IsInVehicle() const override { return inVehicle; }
  bool HasTargetVehicle() const override;
  vg::Vec3 TargetVehiclePosition() const override;
  float TargetVehicleSpeed() const override;
  bool InteractionAllowed() const override { return InteractionsAllowed(); }
  bool IsDoorBlocked(uint32_t blockedLayerMask) const override;
  void InteractionWithVehicle() override;
  void RemoveObstacles() override;
  HitEntity* DriverStatus() override;
  void InstantExitVehicle(bool isTransformer) override { InstantExitVehicleAndGet(isTransformer); }
  void DieInCar() override;
  // INearestVehicles.
  bool IsWalkingToVehicle() override;
  void AddObstacle(IDrivableVehicle& vehicle) override;
  void NewNearestVehicle(IDrivableVehicle& vehicle) override;
  // IPlayerVehicleState, IRadioVehicleState, IPlayerGetOut.
  bool IsPlayerInVehicle() const override { return inVehicle; }
  bool IsPlayerInRadioVehicle() const override;
  bool IsPossibleGetOut() const override;

  // Operations.
  void ClearNearestVehicle();
  void GetIntoVehicle();
  void GetOutFromVehicle(bool isRaggdol);
  bool IsAbleToInteractWithVehicle() const;
  void InstantEnterVehicle(IDrivableVehicle& vehicle, bool isTransformer);
  // Leaves at once; the vehicle left, or null when the hero sat in none.
  IDrivableVehicle* InstantExitVehicleAndGet(bool isTransformer);
  void SwitchInOutVehicleButtons(bool vehicleIn, bool vehicleOut, bool wait) override;
  void ResetGetInOutButtons();
  void SwitchSkeletons(bool on, bool isAnimatorRebind);
  void ResetCharacterHipsPlace();
  void StopTweakingSkeleton();
  bool IsDrivingAVehicle() const;
  bool IsReplaceOnRagdollAfterAnimation() const;
  bool TeleportPlayerToPosition(vg::Vec3 position, vg::Quat rotation);
  bool TeleportPlayerToPosition(vg::Vec3 position);
  bool TeleportPlayerToPosition(const vg::Transform& target);
  vg::Vec3 GetPlayerPosition() const;
  // Bends a bone onto its namesake under the seat skeleton (tic >= 1: at once).
  static void MoveCharacterToSitPosition(vg::Transform& character, const vg::Transform& sample,
                                         float tic);
  static void TweakingSkeleton(vg::Transform& character, const vg::Transform& sample, float tic);

  // Properties.
  ::Player* Player() const;
  AnimationController* animationController() const;
  IDrivableVehicle* LastDrivableVehicle() const;
  void SetLastDrivableVehicle(IDrivableVehicle* vehicle);
  bool InteractionsAllowed() const;
  bool IsPlayerInMetro() const { return false; }
  vg::SceneObject* SkeletonOfCharacter() const { return skeletonOfCharacter.get(); }
  vg::SceneObject* CharacterHips() const { return characterHips.get(); }
  vg::SceneObject* SkeletonInVehicle() const { return skeletonInVehicle.get(); }
  vg::SceneObject* DriverHips() const { return driverHips.get(); }
  bool GetInButtonShown() const { return getInShown_; }
  bool GetOutButtonShown() const { return getOutShown_; }
  bool SitInVehicle() const { return sitInVehicle; }
  bool OutFromCar() const { return outFromCar; }
  size_t NearestCount() const { return nearestVehicles.size(); }
  float TweakTimeOut() const { return tweakTimeOut; }

 private:
  static IDrivableVehicle* Resolve(const vg::Ref<vg::SceneObject>& object);
  static vg::SceneObject* DoorPoint(IDrivableVehicle& vehicle, int index);
  void ChooseNearestVehicle();
  void MovePlayerToVehicleFunction();
  void BendOntoSeat();
  void FindSeatSkeleton(IDrivableVehicle& vehicle);
  // The feed line with the vehicle's name.
  void AnnounceVehicle(const IDrivableVehicle& vehicle);
  void LeaveVehicle(IDrivableVehicle& vehicle, bool isRaggdol, bool dying);
  void FinishExit(IDrivableVehicle& vehicle, bool isRaggdol);
  void ApplyButtons(bool vehicleIn, bool vehicleOut);
  void SwitchSpriteOnGetInButton(Game::Vehicle::VehicleType type);
  void PollUseButton();
  vg::Routine TeleportRoutine(vg::Vec3 position, vg::Quat rotation);

  vg::Ref<vg::SceneObject> lastVehicle_;
  std::vector<vg::Ref<vg::SceneObject>> nearestVehicles;
  std::vector<vg::Ref<vg::SceneObject>> vehiclesWithObstacles;
  vg::Ref<vg::SceneObject> skeletonOfCharacter, characterHips, skeletonInVehicle, driverHips;
  vg::Ref<vg::SceneObject> characterHipsParent_;  // where the hips belong
  vg::Vec3 hipsLocalPosition_ = vg::Vec3::zero();
  vg::Quat hipsLocalRotation_ = vg::Quat::identity();
  float tweakTimeOut = BendingTimeOut;
  float tweakTimer = 0.0f;
  bool forceEnter = false;
  bool outFromCar = false;
  bool inVehicle = false;
  bool sitInVehicle = false;
  bool approachedFromRight_ = false;
  bool getInShown_ = false;
  bool getOutShown_ = false;
  // The buttons wait before they change.
  bool buttonsPending_ = false;
  bool pendingIn_ = false, pendingOut_ = false;
  float buttonsAt_ = 0.0f;  // level time
  std::unique_ptr<SlowUpdateProc> slowUpdateProc;
  vg::RoutineHandle teleport_{};

  static inline vg::Ref<PlayerInteractionsManager> instance_;
};
