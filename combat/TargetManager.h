#pragma once
// The scene's aiming service: it owns the hero's crosshair, looks for an
// auto-aim target a few times a second, moves and colours the crosshair, and
// answers every shot with a CastResult (what the shot hits and whether that is
// an enemy). Hero weapons aim through the camera and the crosshair; NPCs and
// vehicle guns shoot from a point along a direction.
#include <cstdint>
#include <vector>

#include "controls_camera/IAutoAim.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Physics.h"
#include "player/CastResult.h"
#include "player/IHeroCrosshair.h"

namespace vg {
class Camera;
class RectTransform;
class Toggle;
class Transform;
class UiImage;
}  // namespace vg
class HitEntity;

class TargetManager : public vg::Component,
                      public IHeroCrosshair,
                      public Game::Character::Modes::IAutoAim {
  VG_TYPE(TargetManager)
 public:
  static constexpr float VehiclePierceRange = 4.0f;  // metres behind a vehicle's skin
  static constexpr const char* AutoAimKey = "AutoAim";

  // Designer fields (their data names in quotes where the member differs).
  uint32_t AimingLayerMask = vg::Physics::kDefaultRaycastLayers;    // what the auto-aim ray sees
  uint32_t shootingLayerMask = vg::Physics::kDefaultRaycastLayers;  // "ShootingLayerMask"
  std::vector<int> weaponsWithoutAim;  // weapon names other aiming rules read
  bool HideCrosshair = false;          // set while a melee strike runs
  vg::Ref<vg::UiImage> CrosshairImage;
  vg::Color CrosshairColor = vg::Color::white();
  vg::Ref<vg::RectTransform> CrosshairStart;  // the crosshair's screen point at rest
  float autoAimPositioningSpeed = 1.0f;
  float aimingUpdateRate = 0.5f;  // seconds between auto-aim searches; 0.1 when not above 0
  bool useAutoAim = false;        // "UseAutoAim"; loaded from the profile at start
  vg::Ref<vg::Toggle> AutoAimToggle;
  bool moveCrosshair = true;   // "MoveCrosshair": the crosshair glides to the target
  bool colorCrosshair = true;  // "ColorCrosshair": and turns red on it
  vg::Ref<vg::Camera> camera;  // "Camera"; the camera manager's when unset
  vg::Vec3 HumanoidWeaponHoldPosition{0.0f, 1.0f, 0.0f};

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  // The registered manager; null while there is none.
  static TargetManager* Instance();

  // A hero shot through the crosshair, from the muzzle (or, with
  // humanoidShoot, from the body's centre line at hand height beside it).
  // maxShotDistance <= 0 is the camera's far clip distance.
  CastResult& ShootFromCamera(HitEntity* owner, vg::Vec3 scatterVector, vg::Vec3& shotDirVector,
                              float maxShotDistance, const vg::Transform* muzzle,
                              bool humanoidShoot);
  CastResult& ShootFromCamera(HitEntity* owner, vg::Vec3 scatterVector,
                              const vg::Transform* muzzle);
  // From the owner's position plus HumanoidWeaponHoldPosition (world axes).
  CastResult& ShootAt(HitEntity* owner, vg::Vec3 direction, float maxShootDistance);
  CastResult& ShootFromAt(HitEntity* owner, vg::Vec3 fromPos, vg::Vec3 direction,
                          float maxShootDistance);
  // Every shot ends here. The result is one object shared by all casts: read
  // it before the next one.
  CastResult& CastWithRay(HitEntity* owner, const vg::Ray& ray, float maxDistance);

  // Whether the first character on the ray other than the owner is friendly
  // with it (the weapons' shoot-in-friendly check; the owner's own capsule
  // never counts).
  bool IsFriendlyOnRay(const HitEntity* owner, const vg::Ray& ray, float maxDistance);

  // The camera's ray through the crosshair's rest point.
  vg::Ray GetCameraScreenPointToRay();
  vg::Vec3 CurrCrosshairPosition() const;  // screen pixels
  vg::Vec3 CrosshairStartPosition() const;
  vg::Vec3 RopeAimPosition() const { return ropeAimPosition; }

  void ChangeAutoAim();
  void LoadAutoAim();
  void SaveAutoAim();
  // The auto-aim search, every aimingUpdateRate seconds.
  void SlowUpdate();

  // The hero the auto-aim never picks; the player manager's at start.
  void SetPlayer(HitEntity* hero);
  const CastResult& LastCast() const { return castResult; }

  // IHeroCrosshair
  void ShowCrosshair(bool show) override { HideCrosshair = !show; }
  uint32_t ShootingLayerMask() const override { return shootingLayerMask; }
  bool UseAutoAim() const override { return useAutoAim; }
  bool HasAutoAimTarget() const override;
  void MoveCrosshair() override;
  void ColorCrosshair() override;

  // IAutoAim
  vg::SceneObject* AutoAimTarget() const override;
  vg::Vec3 TargetLocalOffset() const override;

  static int CharacterLayer() { return chatacterLayerNumber; }

 private:
  vg::Camera* ResolveCamera();
  void ResetResult(const vg::Ray& ray, float distance);
  // The nearest hit on the ray whose entity is not skip; false when none.
  bool RaycastSkipping(const vg::Ray& ray, float distance, uint32_t mask, const HitEntity* skip,
                       vg::RaycastHit& out);
  // Alive, not the owner and not friendly with it.
  static bool IsEnemyOf(const HitEntity* owner, const HitEntity& entity);
  void PierceVehicle(const HitEntity* owner, const vg::Ray& ray, vg::Vec3 from);
  // The target's screen point; false (and the target dropped) when it is behind the camera.
  bool TargetScreenPoint(vg::Vec3& screen);
  void UpdateCrosshair();
  void PlaceCrosshair(vg::Vec3 screen);

  CastResult castResult;
  vg::Vec3 crosshairImagePosition = vg::Vec3::zero();
  vg::Ref<vg::SceneObject> autoAimTarget;
  vg::Vec3 ropeAimPosition = vg::Vec3::zero();
  vg::Ref<HitEntity> player;
  vg::Vec3 autoAimOffset = vg::Vec3::zero();
  bool reportedNoCamera_ = false;

  static inline int chatacterLayerNumber = -1;
  static inline vg::Ref<TargetManager> instance_;
};
