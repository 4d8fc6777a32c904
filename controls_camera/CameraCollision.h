#pragma once
// The camera's view collision, on the camera object. For the orbiting modes
// it answers each frame how far toward the camera the orbit point may stay
// (the target factor, 0 = on the head) and how far behind it the camera may
// stand; see-through props met on the way are faded, and the near clip
// shrinks while the camera is pressed close.
#include <memory>
#include <optional>
#include <string>

#include "controls_camera/SimpleCollision.h"
#include "controls_camera/SphericalCollision.h"
#include "controls_camera/TargetCollision.h"
#include "controls_camera/ViewCollision.h"
#include "controls_camera/VolumetricCollision.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace Game::Character::Config {
class CollisionConfig;
}

namespace Game::Character::CollisionSystem {

class CameraCollision : public vg::Component {
  VG_TYPE(CameraCollision)
 public:
  bool Enabled = true;

  void awake() override;
  void start() override;
  // Blends the collision set once per frame, before the camera modes read it
  // (they run from the camera manager, which updates after every other component).
  void update() override;
  void onDestroy() override;

  static CameraCollision* Instance() { return instance.get(); }

  void ProcessCollision(vg::Vec3 cameraTarget, vg::Vec3 targetHead, vg::Vec3 dir, float distance,
                        float& collisionTarget, float& collisionDistance);

  float GetClipSpeed() const;
  float GetReturnSpeed() const;
  float GetTargetClipSpeed() const;
  float GetReturnTargetSpeed() const;
  float GetHeadOffset() const;
  float GetRaycastTolerance() const;

  ViewCollision::CollisionClass GetCollisionClass(const vg::Collider& collider) const;
  // A set name the configuration does not hold is ignored; the numbers glide
  // to the new set over its transition time.
  void SetCollisionConfig(const std::string& modeName);
  void Enable(bool status) { Enabled = status; }

  Config::CollisionConfig* Configuration() const { return config; }

 private:
  float Param(const char* key) const;

  static inline vg::Ref<CameraCollision> instance;
  vg::Ref<vg::Camera> camera;
  Config::CollisionConfig* config = nullptr;
  std::unique_ptr<TargetCollision> targetCollision;
  std::unique_ptr<SimpleCollision> simpleCollision;
  std::unique_ptr<SphericalCollision> sphericalCollision;
  std::unique_ptr<VolumetricCollision> volumetricCollision;
  float standartNeapClipPlane = 0.01f;
  float cameraNearClipPlanes = 0.0f;
  std::optional<std::string> reportedAlgorithm;
};

}  // namespace Game::Character::CollisionSystem
