#pragma once
// Base of every camera behaviour. The camera manager keeps one mode per Type,
// makes one current and drives it: GameUpdate every frame, FixedStepUpdate
// every physics step, PostUpdate after all per-frame work to place the camera.
// A mode's tuning comes from the Config component on its own object.
// Angles inside the modes are radians (yaw 0 along +z, pitch positive up).
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace vg {
class Camera;
}
namespace Game::Character::Config {
class Config;
}
namespace Game::Character::Input {
class InputManager;
}
namespace Game::Character::CollisionSystem {
class CameraCollision;
}

namespace Game::Character::Modes {

enum class Type : int32_t {
  ThirdPerson = 0,
  ThirdPersonVehicle = 1,
  RTS = 2,
  RPG = 3,
  LookAt = 4,
  Orbit = 5,
  Dead = 6,
  FPS = 7,
  Debug = 8,
  None = 9,
  Shop = 10,
  Fly = 11,
  ThirdPersonBig = 12,
};

class CameraMode : public vg::Component {
  VG_TYPE(CameraMode)
 public:
  // Designer fields.
  vg::Ref<vg::SceneObject> Target;  // followed; the manager's CameraTarget when empty at Init
  bool EnableLiveGUI = false;       // show the parameter window of the Config
  std::string DefaultConfiguration = "Default";  // the set some modes select when activated

  // Virtual operations; overrides call the base first.
  virtual Game::Character::Modes::Type Type() const = 0;
  virtual void Init();
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  virtual void SetCameraTarget(vg::SceneObject* target);
  virtual void SetCameraConfigMode(const std::string& modeName);
  virtual void Reset() {}
  virtual void GameUpdate();
  virtual void FixedStepUpdate() {}
  virtual void PostUpdate() {}

  void EnableOrthoCamera(bool status);
  // Target (or cameraTarget) + up x head offset; 1.2 m while crouching.
  vg::Vec3 GetTargetHeadPos() const;
  float GetZoomFactor() const;

  Game::Character::Config::Config* Configuration() const { return config; }
  vg::Vec3 CameraTargetPos() const { return cameraTarget; }
  float TargetDistance() const { return targetDistance; }

 protected:
  // The configured "TargetOffset" turned with the view (flat forward and right, world up); zero
  // without one.
  vg::Vec3 GetOffsetPos() const;
  // Keeps a pitch (radians, positive up) within "RotationYMin".."RotationYMax" (degrees, down).
  void ClampPitch(float& rotY) const;
  // Pulls the camera in front of what blocks the view of pivot from distance away (the collision
  // component's speeds, per call), and eases the look point toward the head while pulled in.
  void UpdateViewCollision(vg::Vec3 pivot, float distance);
  // Where a follow point at from must go for to to sit on the edge of the dead-zone ellipse
  // (half sizes dz across and along the view); false while to is inside it.
  bool DeadZoneGoal(vg::Vec3 from, vg::Vec3 to, vg::Vec2 dz, vg::Vec3& goal) const;

  Game::Character::CollisionSystem::CameraCollision* collision = nullptr;
  Game::Character::Input::InputManager* InputManager = nullptr;
  vg::Camera* ViewCamera = nullptr;
  Game::Character::Config::Config* config = nullptr;
  vg::Vec3 cameraTarget;     // the point looked at, world
  float targetDistance = 0;  // camera distance from cameraTarget
  float collisionDistance = 0;       // how far the view is free
  float collisionTargetDist = 1;     // the look point's share of the way to the head, 1: none
  float currCollisionTargetDist = 1;
  float collisionTargetVelocity = 0;
};

}  // namespace Game::Character::Modes

VG_ENUM(Game::Character::Modes::Type, {"ThirdPerson", Game::Character::Modes::Type::ThirdPerson},
        {"ThirdPersonVehicle", Game::Character::Modes::Type::ThirdPersonVehicle},
        {"RTS", Game::Character::Modes::Type::RTS}, {"RPG", Game::Character::Modes::Type::RPG},
        {"LookAt", Game::Character::Modes::Type::LookAt},
        {"Orbit", Game::Character::Modes::Type::Orbit},
        {"Dead", Game::Character::Modes::Type::Dead}, {"FPS", Game::Character::Modes::Type::FPS},
        {"Debug", Game::Character::Modes::Type::Debug},
        {"None", Game::Character::Modes::Type::None}, {"Shop", Game::Character::Modes::Type::Shop},
        {"Fly", Game::Character::Modes::Type::Fly},
        {"ThirdPersonBig", Game::Character::Modes::Type::ThirdPersonBig})
