/*
 * Finds what the crosshair points at and resolves shots into one shared CastResult. A repeating
 * search casts through the crosshair's rest position and stores a target; update turns that target
 * into a screen point and glides the crosshair image there. Camera shots start from wherever the
 * image then stands, which is how auto-aim bends them. Every shot ends in CastWithRay, which
 * overwrites the same result, so a caller has to read it before the next shot.
 */
#include "combat/TargetManager.h"

#include <string>

#include "controls_camera/CameraManager.h"
#include "core/BaseProfile.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "player/HitEntity.h"
#include "player/IFactionRelations.h"
#include "player/IVehicleDriverSource.h"
#include "player/Player.h"
#include "player/PlayerManager.h"

namespace {

constexpr float kFallbackAimingRate = 0.1f;
constexpr int kSkipCasts = 4;        // colliders of the skipped entity looked past
constexpr float kSkipStep = 0.001f;  // metres into the skipped collider

// Searches up from the collider's object, so a hit on a child collider resolves to the entity that
// owns it.
HitEntity* EntityOf(const vg::RaycastHit& hit) {
  vg::SceneObject* o = hit.object();
  return o ? o->getComponentInParent<HitEntity>() : nullptr;
}

}  // namespace

void TargetManager::describe(vg::TypeBuilder<TargetManager>& b) {
  b.field("AimingLayerMask", &TargetManager::AimingLayerMask)
      .field("ShootingLayerMask", &TargetManager::shootingLayerMask)
      .field("weaponsWithoutAim", &TargetManager::weaponsWithoutAim)
      .field("HideCrosshair", &TargetManager::HideCrosshair)
      .field("CrosshairImage", &TargetManager::CrosshairImage)
      .field("CrosshairColor", &TargetManager::CrosshairColor)
      .field("CrosshairStart", &TargetManager::CrosshairStart)
      .field("autoAimPositioningSpeed", &TargetManager::autoAimPositioningSpeed)
      .field("aimingUpdateRate", &TargetManager::aimingUpdateRate)
      .field("UseAutoAim", &TargetManager::useAutoAim)
      .field("AutoAimToggle", &TargetManager::AutoAimToggle)
      .field("MoveCrosshair", &TargetManager::moveCrosshair)
      .field("ColorCrosshair", &TargetManager::colorCrosshair)
      .field("Camera", &TargetManager::camera)
      .field("HumanoidWeaponHoldPosition", &TargetManager::HumanoidWeaponHoldPosition);
  b.method("SlowUpdate", &TargetManager::SlowUpdate);
  b.method("ChangeAutoAim", &TargetManager::ChangeAutoAim);
}
VG_REGISTER(TargetManager, "TargetManager")

TargetManager* TargetManager::Instance() {
  return instance_.get();
}

void TargetManager::awake() {
  instance_ = this;
  IHeroCrosshair::Register(this);
  // A negative number means the layer does not exist; the casts that shift by it test for that
  // first.
  chatacterLayerNumber = vg::layers::nameToLayer("Character");
}

void TargetManager::onDestroy() {
  IHeroCrosshair::Unregister(this);
  if (instance_.get() == this) instance_.reset();
}

void TargetManager::start() {
  // A hero assigned through SetPlayer before start is kept.
  if (!player)
    if (PlayerManager* players = PlayerManager::Instance()) SetPlayer(players->Player());
  castResult = CastResult{};
  ResolveCamera();
  if (!CrosshairImage) vg::log::warning("Crosshair Image is not set!", &object());
  // The search and the saved auto-aim setting need both the image and its rest position. Without
  // them auto-aim is off, while shots still work through the fallbacks in the position getters.
  if (CrosshairImage && CrosshairStart) {
    crosshairImagePosition = ropeAimPosition = CrosshairStartPosition();
    if (aimingUpdateRate <= 0.0f) {
      vg::log::warning("TargetManager: aimingUpdateRate must be above 0 s, found " +
                           std::to_string(aimingUpdateRate) + "; searching every 0.1 s",
                       &object());
      aimingUpdateRate = kFallbackAimingRate;
    }
    invokeRepeating("SlowUpdate", 0.0f, aimingUpdateRate);
    LoadAutoAim();
  } else {
    useAutoAim = false;
  }
}

void TargetManager::SetPlayer(HitEntity* hero) {
  player = hero;
}

vg::Camera* TargetManager::ResolveCamera() {
  // The camera is looked up only while the reference is empty, and its absence is logged once
  // although this runs for every search and shot.
  if (!camera) camera = Game::Character::CameraManager::CurrentViewCamera();
  if (!camera && !reportedNoCamera_) {
    reportedNoCamera_ = true;
    vg::log::error(
        "TargetManager: no camera to aim with (Camera unset, no camera manager); "
        "shots hit nothing",
        &object());
  }
  return camera.get();
}

// ---------------------------------------------------------------------------
// Crosshair

vg::Vec3 TargetManager::CrosshairStartPosition() const {
  if (CrosshairStart) {
    // The transform's x and y are used directly as screen pixels; depth is dropped.
    const vg::Vec3 p = CrosshairStart->transform().position();
    return {p.x, p.y, 0.0f};
  }
  if (const vg::Camera* cam = camera.get()) {
    // The rectangle's own offset counts: x = 100 and width = 800 give a centre of 500.
    const vg::Rect r = cam->pixelRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f};
  }
  return vg::Vec3::zero();
}

vg::Vec3 TargetManager::CurrCrosshairPosition() const {
  if (!CrosshairImage) return CrosshairStartPosition();
  const vg::Vec3 p = CrosshairImage->transform().position();
  return {p.x, p.y, 0.0f};
}

void TargetManager::PlaceCrosshair(vg::Vec3 screen) {
  if (CrosshairImage) CrosshairImage->transform().setPosition({screen.x, screen.y, 0.0f});
}

bool TargetManager::HasAutoAimTarget() const {
  return static_cast<bool>(autoAimTarget);
}

vg::SceneObject* TargetManager::AutoAimTarget() const {
  return autoAimTarget.get();
}

vg::Vec3 TargetManager::TargetLocalOffset() const {
  const vg::SceneObject* target = autoAimTarget.get();
  if (!target) return vg::Vec3::zero();
  const vg::Transform& t = target->transform();
  // The offset turns with the target but ignores its scale: an offset of (0, 1, 0) is one unit
  // along the target's up axis, whatever its size.
  return t.right() * autoAimOffset.x + t.up() * autoAimOffset.y + t.forward() * autoAimOffset.z;
}

bool TargetManager::TargetScreenPoint(vg::Vec3& screen) {
  vg::SceneObject* target = autoAimTarget.get();
  vg::Camera* cam = camera.get();
  if (!target || !cam) return false;
  // The z that comes back is the depth in front of the camera; it is needed for the test below and
  // cleared afterwards, as the crosshair is placed in two dimensions.
  screen = cam->worldToScreenPoint(target->transform().position() + TargetLocalOffset());
  // Behind the camera the projection mirrors the point: such a target is no target.
  if (screen.z <= 0.0f) {
    autoAimTarget.reset();
    return false;
  }
  screen.z = 0.0f;
  return true;
}

void TargetManager::MoveCrosshair() {
  vg::Vec3 screen;
  // Asked even when moveCrosshair is off, because the call also drops a target that has gone
  // behind the camera.
  if (!TargetScreenPoint(screen)) {
    crosshairImagePosition = CrosshairStartPosition();
    return;
  }
  crosshairImagePosition = moveCrosshair ? screen : CrosshairStartPosition();
}

void TargetManager::ColorCrosshair() {
  if (!CrosshairImage) return;
  CrosshairImage->color =
      autoAimTarget && colorCrosshair && useAutoAim ? vg::Color::red() : CrosshairColor;
}

void TargetManager::UpdateCrosshair() {
  if (!CrosshairImage) return;
  // While hidden, the image keeps its position and the wanted position is not refreshed.
  if (HideCrosshair) {
    CrosshairImage->setEnabled(false);
    return;
  }
  CrosshairImage->setEnabled(true);
  // Has to come before the colouring, which would otherwise show red for a target this call is
  // about to drop.
  MoveCrosshair();
  ColorCrosshair();
}

void TargetManager::update() {
  if (!CrosshairImage || !CrosshairStart) return;
  // Moves by a share of the remaining distance: a speed of 5 and a frame of 0.02 s cover a tenth
  // of it. The goal is the one UpdateCrosshair stored on an earlier frame, since that runs last.
  ropeAimPosition = vg::lerp(ropeAimPosition, crosshairImagePosition,
                             autoAimPositioningSpeed * vg::Time::deltaTime());
  // With auto-aim off the image is not moved here, which is why ChangeAutoAim puts it back itself.
  if (useAutoAim) PlaceCrosshair(ropeAimPosition);
  UpdateCrosshair();
}

// ---------------------------------------------------------------------------
// Auto-aim

void TargetManager::SlowUpdate() {
  // Cleared first, so each early return below leaves no target.
  autoAimTarget.reset();
  if (!isActiveAndEnabled()) return;
  vg::Camera* cam = ResolveCamera();
  if (!cam) return;
  vg::RaycastHit hit;
  // The camera looks over the hero's shoulder: his own capsule is never a target.
  if (!RaycastSkipping(GetCameraScreenPointToRay(), cam->farClipPlane, AimingLayerMask,
                       player.get(), hit))
    return;
  // Only the nearest hit beyond the hero counts: a collider without an entity in front of someone
  // ends the search.
  HitEntity* entity = EntityOf(hit);
  if (!entity || entity->Dead) return;
  autoAimTarget = &entity->object();
  // Stored in the target's own axes and turned into world space by TargetLocalOffset on each use,
  // so it follows the target between searches.
  autoAimOffset = entity->NpcShootVectorOffset;
}

void TargetManager::ChangeAutoAim() {
  useAutoAim = !useAutoAim;
  // Set without notification, so that updating the toggle does not raise its change callback and
  // flip the setting again.
  if (AutoAimToggle) AutoAimToggle->setIsOnWithoutNotify(useAutoAim);
  // Both positions are reset together; otherwise the smoothed one would glide in from the old
  // target.
  crosshairImagePosition = ropeAimPosition = CrosshairStartPosition();
  PlaceCrosshair(crosshairImagePosition);
  SaveAutoAim();
}

void TargetManager::LoadAutoAim() {
  useAutoAim = BaseProfile::ResolveOrHeal<bool>(AutoAimKey, true);
  if (AutoAimToggle) AutoAimToggle->setIsOnWithoutNotify(useAutoAim);
}

void TargetManager::SaveAutoAim() {
  BaseProfile::StoreValue(useAutoAim, AutoAimKey);
}

// ---------------------------------------------------------------------------
// Shots

vg::Ray TargetManager::GetCameraScreenPointToRay() {
  vg::Camera* cam = ResolveCamera();
  if (!cam) return {};
  // Goes through the rest position, not the moved image, so the search does not chase the target
  // it has already found.
  return cam->screenPointToRay(CrosshairStartPosition());
}

bool TargetManager::RaycastSkipping(const vg::Ray& ray, float distance, uint32_t mask,
                                    const HitEntity* skip, vg::RaycastHit& out) {
  // Casts go on from just inside the skipped collider (casts skip colliders
  // holding their start), one at a time: the all-hits query sorts into a
  // fresh buffer on every call.
  float travelled = 0.0f;
  // Gives up with false when every permitted cast meets the skipped entity. The hit may be filled
  // in even then, so callers must go by the return value.
  for (int i = 0; i < kSkipCasts; ++i) {
    if (!vg::Physics::raycast(ray.getPoint(travelled), ray.direction, out, distance - travelled,
                              mask))
      return false;
    // Each cast measures from its own start. With the skipped collider hit at 2 m, the next cast
    // starts at 2.001 m, and a hit 3 m further on is reported as 5.001 m.
    out.distance += travelled;
    if (!skip || EntityOf(out) != skip) return true;
    travelled = out.distance + kSkipStep;
    if (travelled >= distance) return false;
  }
  return false;
}

bool TargetManager::IsEnemyOf(const HitEntity* owner, const HitEntity& entity) {
  // The shooter and the dead are never enemies. Anyone else is unless the relation is Friendly, so
  // neutral entities count as enemies too.
  if (&entity == owner || entity.Dead) return false;
  const auto side = owner ? owner->Faction : Game::Factions::Faction::NoneFaction;
  return Game::Factions::IFactionRelations::Resolve(side, entity.Faction) !=
         Game::Factions::Relations::Friendly;
}

void TargetManager::ResetResult(const vg::Ray& ray, float distance) {
  // Describes a miss: no object, and a hit position at the far end of the ray. Casts start from
  // this state and fill in what they find, so nothing from the previous shot remains.
  castResult.TargetObject.reset();
  castResult.HitEntity.reset();
  castResult.TargetType = TargetType::None;
  castResult.HitVector = ray.direction;
  castResult.RayLength = distance;
  castResult.HitPosition = ray.getPoint(distance);
}

CastResult& TargetManager::ShootFromCamera(HitEntity* owner, vg::Vec3 scatterVector,
                                           const vg::Transform* muzzle) {
  vg::Vec3 direction;
  // A distance of 0 selects the camera's far plane; the direction is discarded.
  return ShootFromCamera(owner, scatterVector, direction, 0.0f, muzzle, false);
}

CastResult& TargetManager::ShootFromCamera(HitEntity* owner, vg::Vec3 scatterVector,
                                           vg::Vec3& shotDirVector, float maxShotDistance,
                                           const vg::Transform* muzzle, bool humanoidShoot) {
  vg::Camera* cam = ResolveCamera();
  if (!cam) {
    shotDirVector = vg::Vec3::zero();
    ResetResult({}, 0.0f);
    return castResult;
  }
  const float far = cam->farClipPlane;
  if (maxShotDistance <= 0.0f) maxShotDistance = far;

  // First of two rays: this one only finds the point under the crosshair. The shot itself runs
  // from the gun toward that point, so it can still be stopped by something the camera sees past.
  const vg::Ray aimRay = cam->screenPointToRay(CurrCrosshairPosition());
  vg::RaycastHit hit;
  const vg::Vec3 aimPoint = RaycastSkipping(aimRay, far, shootingLayerMask, owner, hit)
                                ? hit.point
                                : aimRay.getPoint(far);

  vg::Vec3 origin;
  if (muzzle && humanoidShoot && owner) {
    const vg::Transform& body = owner->transform();
    const vg::Vec3 local = body.inverseTransformPoint(muzzle->position());
    // Keeps the muzzle's sideways offset but replaces its height and drops its forward reach. A
    // local muzzle of (0.2, 1.3, 0.6) with a hold height of 1.5 gives (0.2, 1.5, 0).
    origin = body.transformPoint({local.x, HumanoidWeaponHoldPosition.y, 0.0f});
  } else if (muzzle) {
    origin = muzzle->position();
  } else if (owner) {
    origin = owner->transform().position() + HumanoidWeaponHoldPosition;
  } else {
    origin = aimRay.origin;
  }

  const vg::Vec3 cameraForward = cam->transform().forward();
  const vg::Vec3 muzzleForward = muzzle ? muzzle->forward() : cameraForward;
  vg::Vec3 direction = (aimPoint - origin).normalized();
  // A target between the camera and the gun would make the shot fly backwards.
  if (vg::dot(direction, muzzleForward) < 0.0f) direction = cameraForward;
  // Scatter is added to a unit vector, so its length sets the spread: 0.1 at right angles turns
  // the shot by about 5.7 degrees. It comes after the backwards check, which therefore judges the
  // unscattered aim.
  direction = (direction + scatterVector).normalized();
  shotDirVector = direction;
  return CastWithRay(owner, vg::Ray(origin, direction), maxShotDistance);
}

CastResult& TargetManager::ShootAt(HitEntity* owner, vg::Vec3 direction, float maxShootDistance) {
  const vg::Vec3 base = owner ? owner->transform().position() : vg::Vec3::zero();
  return CastWithRay(owner, vg::Ray(base + HumanoidWeaponHoldPosition, direction),
                     maxShootDistance);
}

CastResult& TargetManager::ShootFromAt(HitEntity* owner, vg::Vec3 fromPos, vg::Vec3 direction,
                                       float maxShootDistance) {
  return CastWithRay(owner, vg::Ray(fromPos, direction), maxShootDistance);
}

CastResult& TargetManager::CastWithRay(HitEntity* owner, const vg::Ray& ray, float maxDistance) {
  // Zero or less means as far as the camera sees, so only such calls need a camera here.
  if (maxDistance <= 0.0f) {
    vg::Camera* cam = ResolveCamera();
    if (!cam) {
      ResetResult(ray, 0.0f);
      return castResult;
    }
    maxDistance = cam->farClipPlane;
  }
  ResetResult(ray, maxDistance);

  vg::RaycastHit hit;
  if (!vg::Physics::raycast(ray, hit, maxDistance, shootingLayerMask)) return castResult;
  castResult.TargetObject = hit.object();
  // The type rises in steps: None for a miss, Default for any collider, Enemy only for a living
  // entity that is not friendly.
  castResult.TargetType = TargetType::Default;
  castResult.HitPosition = hit.point;
  castResult.RayLength = (hit.point - ray.origin).length();

  HitEntity* entity = EntityOf(hit);
  // This cast does not skip the shooter. Hitting his own collider ends the shot there, with no
  // entity recorded.
  if (!entity || entity == owner) return castResult;
  // Recorded before the enemy test, so friends and corpses are reported as well, with the type
  // left at Default.
  castResult.HitEntity = entity;
  if (!IsEnemyOf(owner, *entity)) return castResult;
  castResult.TargetType = TargetType::Enemy;
  if (dynamic_cast<IVehicleDriverSource*>(entity)) PierceVehicle(owner, ray, hit.point);
  return castResult;
}

void TargetManager::PierceVehicle(const HitEntity* owner, const vg::Ray& ray, vg::Vec3 from) {
  if (chatacterLayerNumber < 0) return;
  vg::RaycastHit hit;
  // Continues from the point of impact against the Character layer alone, so the car's bodywork on
  // other layers cannot stop it.
  if (!vg::Physics::raycast(from, ray.direction, hit, VehiclePierceRange,
                            1u << chatacterLayerNumber))
    return;
  HitEntity* occupant = EntityOf(hit);
  // Only someone who may be shot replaces the car: a friend, a corpse or the
  // shooter himself behind it leave the car the victim.
  if (!occupant || occupant == castResult.HitEntity.get() || !IsEnemyOf(owner, *occupant)) return;
  castResult.TargetObject = hit.object();
  castResult.HitEntity = occupant;
  castResult.HitPosition = hit.point;
  // Measured from the original muzzle ray, not from the car, so the length covers the whole shot.
  // The type is already Enemy and stays so.
  castResult.RayLength = (hit.point - ray.origin).length();
}

bool TargetManager::IsFriendlyOnRay(const HitEntity* owner, const vg::Ray& ray, float maxDistance) {
  if (chatacterLayerNumber < 0) return false;
  vg::RaycastHit hit;
  // Only the Character layer is tested, so walls play no part, and only the first character other
  // than the owner decides the answer.
  if (!RaycastSkipping(ray, maxDistance, 1u << chatacterLayerNumber, owner, hit)) return false;
  const HitEntity* entity = EntityOf(hit);
  if (!entity) return false;
  const auto side = owner ? owner->Faction : Game::Factions::Faction::NoneFaction;
  // Neutral does not count as friendly. Without an owner the relation is resolved for NoneFaction.
  return Game::Factions::IFactionRelations::Resolve(side, entity->Faction) ==
         Game::Factions::Relations::Friendly;
}
