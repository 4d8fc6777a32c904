#pragma once
// The driving controller taken from the pool for one drive: switches the
// control panel and the camera to the vehicle, attaches the model part,
// starts the engine sound, keeps the hero's stats ticking and handles drowning.
#include <cstdint>
#include <functional>
#include <string>

#include "controls_camera/CameraMode.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vec3.h"
#include "vehicles/VehicleType.h"

class Player;
namespace vg {
class AudioSource;
class Rigidbody;
struct Collision;
}  // namespace vg

namespace Game::Vehicle {

class DrivableVehicle;
class VehicleSpecific;

class VehicleController : public vg::Component {
  VG_TYPE(VehicleController)
 public:
  static constexpr float MagicConstant = 0.083f;
  static constexpr const char* DrowningText = "You are drowning.";

  Game::Character::Modes::Type CameraModeType = Game::Character::Modes::Type::ThirdPersonVehicle;
  std::string ConfigName = "Default";
  Game::Vehicle::VehicleType VehicleType = Game::Vehicle::VehicleType::Car;
  vg::Ref<vg::AudioSource> EngineAudioSource;
  vg::Ref<vg::AudioSource> BrakeAudioSource;

  bool IsInitialized = false;

  void fixedUpdate() override;

  virtual Game::Vehicle::VehicleType GetVehicleType() const { return VehicleType; }
  virtual void Init(DrivableVehicle& vehicle);
  virtual void Animate(DrivableVehicle& /*vehicle*/) {}
  void DeInit() { DeInit([] {}); }
  // The callback runs once the exit is done: at once, or after a door animation.
  virtual void DeInit(std::function<void()> callbackAfterDeInit);
  // A deferred exit finishes now (the vehicle goes back to its pool); nothing when none waits.
  virtual void CompleteDeInit() {}
  virtual void StopVehicle(bool /*inMoment*/) {}
  virtual void Particles(const vg::Collision& /*collision*/) {}
  // Other owners' stop (a burning car): the water check never undoes it.
  virtual void EnableEngine();
  virtual void DisableEngine();
  virtual bool EnabledToExit() { return true; }
  virtual void DropFrom() {}
  virtual void Drowning();
  virtual void SetCameraFollowTarget(DrivableVehicle& vehicle);

  bool EngineEnabled() const { return engineEnabled; }
  DrivableVehicle* Vehicle() const { return drivableVehicle.get(); }
  VehicleSpecific* Specific() const { return vehicleSpecific.get(); }
  ::Player* DrivingPlayer() const { return player.get(); }

 protected:
  enum EngineStop : uint32_t { StoppedByOwner = 1, StoppedByWater = 2 };
  void setEngineStop(uint32_t reason, bool stop);
  // The base exit: forgets the vehicle, returns the given part, then the callback.
  void FinishDeInit(vg::Ref<VehicleSpecific> part, const std::function<void()>& callback);

  vg::Ref<::Player> player;
  vg::Ref<vg::Rigidbody> MainRigidbody;
  vg::Ref<DrivableVehicle> drivableVehicle;
  vg::Vec3 primordialCenterOfMass = vg::Vec3::zero();
  vg::Ref<VehicleSpecific> vehicleSpecific;
  bool engineEnabled = true;
  uint32_t engineStops = 0;
  bool warningShown = false;
};

}  // namespace Game::Vehicle
