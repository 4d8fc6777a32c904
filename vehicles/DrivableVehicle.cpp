/*
 * Carries a vehicle from creation through use and back to its pool: OnCreate sets it up once, Init
 * prepares it and DeInit clears it. Drive replaces the simple model with a pooled
 * VehicleController, and GetOut moves that controller from controller to exiting until its exit
 * ends. Physics steps store the water height in waterDepth; the WaterCheck routine turns it into
 * DeepInWater, which later steps use to drown the driver or drop the dummy figure. Collisions give
 * sounds, particles and damage by layer and by speed along the contact normal.
 */
#include "vehicles/DrivableVehicle.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "core/PointSoundManager.h"
#include "core/PoolManager.h"
#include "core/SectorManager.h"
#include "core/TypeOfSound.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "player/HitEntity.h"
#include "player/Player.h"
#include "player/WaterSensor.h"
#include "vehicles/IAiVehicleDriver.h"
#include "vehicles/IVehicleEvents.h"
#include "vehicles/ICarTransformer.h"
#include "vehicles/IDummyDriver.h"
#include "vehicles/IVehicleStatus.h"
#include "vehicles/Utils.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleSource.h"
#include "vehicles/VehicleSpecific.h"

namespace Game::Vehicle {

using Game::Factions::Faction;

// Shared by all vehicles. A value of -1 means not looked up yet; OnCreate fills the slots, and the
// collision code compares against them.
int DrivableVehicle::WaterLayerNumber = -1;
int DrivableVehicle::terrainLayerNumber = -1;
int DrivableVehicle::chatacterLayerNumber = -1;
int DrivableVehicle::staticObjectLayerNumber = -1;
int DrivableVehicle::smallDynamicLayerNumber = -1;
int DrivableVehicle::complexStaticObjectLayerNumber = -1;
int DrivableVehicle::bigDynamicLayerNumber = -1;
int DrivableVehicle::defaultLayerNumber = -1;

void DrivableVehicle::VehiclePointsContainer::describe(vg::TypeBuilder<VehiclePointsContainer>& b) {
  b.field("CenterOfMass", &VehiclePointsContainer::CenterOfMass)
      .field("DriverPosition", &VehiclePointsContainer::DriverPosition)
      .field("TrafficDriverPosition", &VehiclePointsContainer::TrafficDriverPosition)
      .field("EnterFromPositions", &VehiclePointsContainer::EnterFromPositions)
      .field("JumpOutPosition", &VehiclePointsContainer::JumpOutPosition);
}
VG_REGISTER(DrivableVehicle::VehiclePointsContainer, "VehiclePointsContainer")

void DrivableVehicle::describe(vg::TypeBuilder<DrivableVehicle>& b) {
  b.field("DebugLog", &DrivableVehicle::DebugLog)
      .field("VehicleSubstrateColider", &DrivableVehicle::VehicleSubstrateColider)
      .field("Wheels", &DrivableVehicle::Wheels)
      .field("VehicleControllerPrefab", &DrivableVehicle::VehicleControllerPrefab)
      .field("VehicleSpecificPrefab", &DrivableVehicle::VehicleSpecificPrefab)
      .field("SoundsPrefab", &DrivableVehicle::SoundsPrefab)
      .field("SimpleModel", &DrivableVehicle::SimpleModel)
      .field("m_Renderers", &DrivableVehicle::m_Renderers)
      .field("m_Colors", &DrivableVehicle::m_Colors)
      .field("Tuning", &DrivableVehicle::Tuning)
      .field("OnGround", &DrivableVehicle::OnGround)
      .field("Acceleration", &DrivableVehicle::Acceleration)
      .field("MaxSpeed", &DrivableVehicle::MaxSpeed)
      .field("DamagePerSpeed", &DrivableVehicle::DamagePerSpeed)
      .field("SpeedForImpact", &DrivableVehicle::SpeedForImpact)
      .field("DamagingFromCollision", &DrivableVehicle::DamagingFromCollision)
      .field("VehiclePoints", &DrivableVehicle::VehiclePoints)
      .field("WaterSensor", &DrivableVehicle::WaterSensor)
      .field("MaxAcceptableWaterHigh", &DrivableVehicle::MaxAcceptableWaterHigh)
      .field("ToSitPositionLerpTic", &DrivableVehicle::ToSitPositionLerpTic)
      .field("AnimateGetInOut", &DrivableVehicle::AnimateGetInOut)
      .field("DeepInWater", &DrivableVehicle::DeepInWater)
      .field("ExitRightMinDistance", &DrivableVehicle::ExitRightMinDistance)
      .field("ExitLeftMinDistance", &DrivableVehicle::ExitLeftMinDistance)
      .field("ExitUpMinDistance", &DrivableVehicle::ExitUpMinDistance);
}
VG_REGISTER(DrivableVehicle, "DrivableVehicle")

namespace {

// A negative slot counts as empty, so a name that gives a negative number is looked up again by
// the next vehicle, while a found one is kept.
int layerOnce(int& slot, const char* name) {
  if (slot < 0) slot = vg::layers::nameToLayer(name);
  return slot;
}

PointSoundManager* sounds() {
  return PointSoundManager::Instance();
}

}  // namespace

// ---- creation and the pool ---------------------------------------------------

void DrivableVehicle::awake() {
  OnCreate();
}

// Reached from awake and from Init, whichever comes first; created turns later calls into no-ops.
// An override has to test created before it calls this.
void DrivableVehicle::OnCreate() {
  if (created) return;
  created = true;
  layerOnce(WaterLayerNumber, "Water");
  layerOnce(terrainLayerNumber, "Terrain");
  layerOnce(chatacterLayerNumber, "Character");
  layerOnce(staticObjectLayerNumber, "SimpleStaticObject");
  layerOnce(smallDynamicLayerNumber, "SmallDynamic");
  layerOnce(complexStaticObjectLayerNumber, "ComplexStaticObject");
  layerOnce(bigDynamicLayerNumber, "BigDynamic");
  layerOnce(defaultLayerNumber, "Default");
  AnimateGetInOut = true;
  // The source's box is kept in boxSource, where CalculateInertiaTensor and AddObstacle take the
  // car's size from.
  if (VehicleSource* source = object().getComponentInChildren<VehicleSource>(true)) {
    vehicleSource = source;
    boxSource = source->sourceCollider();
    source->SetRootVehicle(this);
  }
  // The callback holds a bare this, which is fine because the vehicle owns the timer and the two
  // end together.
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { VerySlowUpdate(); }, SlowUpdateTime);
  isTransformer = object().getComponent<ICarTransformer>() != nullptr;
}

// Runs on each enabling, not just the first, so a vehicle that was switched off gets its brake
// torque and its water routine again.
void DrivableVehicle::onEnable() {
  StopVehicle();
  startRoutine(WaterCheck());
}

void DrivableVehicle::Init() {
  OnCreate();
  // The colour is drawn before ChangeColor below, which reads m_ColorIndex. A subclass can refuse
  // the redraw and so keep the colour of its last use; the same goes for the health refill.
  if (RedrawColorOnInit() && !m_Colors.empty()) m_ColorIndex = vg::Random::range(0, static_cast<int>(m_Colors.size()));
  if (!VehicleControllerPrefab)
    vg::log::error(object().name() + MissingControllerText, &object());
  if (IVehicleStatus* status = GetVehicleStatus()) status->InitializeStatus(RefillHealthOnInit());
  ApplyCenterOfMass(VehiclePoints.CenterOfMass.get());
  ChangeColor(m_Renderers);
  // A sensor set in the data wins; the search only fills an empty reference.
  if (!WaterSensor) WaterSensor = object().getComponentInChildren<::WaterSensor>(true);
  if (::WaterSensor* sensor = WaterSensor.get()) sensor->Init();
}

// Ends the use at once. Exits still running are completed first, then the present controller is
// released, and last the obstacle and the water state are cleared so the next use starts without
// them.
void DrivableVehicle::DeInit() {
  AnimateGetInOut = true;
  CompletePendingExit();
  if (VehicleController* c = controller.get()) {
    // Emptied before the controller goes back, because the before-return event added in Drive
    // shows the simple model only when no controller is set.
    controller.reset();
    vg::Ref<VehicleController> ref(c);
    c->DeInit([ref] {
      if (VehicleController* done = ref.get(); done && PoolManager::Exists())
        PoolManager::Instance().ReturnToPool(done);
    });
    // Completes the exit here instead of leaving it to run on after the vehicle has been cleared.
    c->CompleteDeInit();
  }
  RemoveObstacle();
  if (::WaterSensor* sensor = WaterSensor.get()) sensor->Reset();
  DeepInWater = false;
  // A height far below normal ground, so WaterCheck does not see deep water before the sensor has
  // been read again.
  waterDepth = -1000.0f;
}

// ---- driving ---------------------------------------------------------------------

void DrivableVehicle::Drive(Player* driver) {
  vg::SceneObject* prefab = VehicleControllerPrefab.get();
  // A vehicle that already has a controller ignores a second Drive; GetOut or DeInit has to clear
  // it first.
  if (!prefab || controller) return;
  if (!PoolManager::Exists()) return;
  // The wheels must be active before the controller is set up; the failure path below switches
  // back to the substrate collider.
  ChangeSubstrate(false);
  if (IVehicleStatus* status = GetVehicleStatus()) {
    status->SetCameraIgnoreCollision(true);
    if (driver) status->SetFaction(driver->Faction);
  }
  if (vg::Rigidbody* body = MainRigidbody()) body->setVelocity(vg::Vec3::zero());
  vg::SceneObject* taken = PoolManager::Instance().GetFromPool(*prefab);
  auto* c = taken ? taken->getComponent<VehicleController>() : nullptr;
  if (!c) {
    vg::log::error(object().name() + ": VehicleControllerPrefab \"" + VehicleControllerPrefab.name +
                       "\" has no VehicleController",
                   &object());
    if (taken) PoolManager::Instance().ReturnToPool(taken);
    ChangeSubstrate(true);
    return;
  }
  vg::Ref<DrivableVehicle> self(this);
  // The old controller may go back to the pool after a new driver has taken the car. The simple
  // model is shown only if no controller is set at that moment, or it would stand inside the
  // driven one.
  PoolManager::Instance().AddBeforeReturnEvent(c, {this, [self](vg::SceneObject&) {
                                                     DrivableVehicle* v = self.get();
                                                     if (v && !v->controller)
                                                       if (vg::SceneObject* m = v->SimpleModel.get())
                                                         m->setActive(true);
                                                   }});
  c->transform().setParent(&transform(), false);
  c->transform().setLocalPosition(vg::Vec3::zero());
  c->transform().setLocalRotation(vg::Quat::identity());
  // Set before Init, so whatever Init asks of this vehicle already sees it as driven.
  controller = c;
  c->Init(*this);
  if (vg::SceneObject* m = SimpleModel.get()) m->setActive(false);
  AnimateGetInOut = true;
  // Whoever drove the car before lets go of it.
  for (IAiVehicleDriver* ai : object().getComponentsInChildren<IAiVehicleDriver>()) ai->OnVehicleTaken();
  // A null driver still gets a controller, but no event is raised for it.
  if (driver)
    if (IVehicleEvents* events = IVehicleEvents::Current()) events->GetIntoVehicleEvent(*this);
}

void DrivableVehicle::GetOut() {
  CurrentDriver.reset();
  // Noted now, as controller is empty by the time the event is raised. Without a controller the
  // seat and faction are still cleared, but no event follows.
  const bool wasDriven = controller.get() != nullptr;
  if (VehicleController* c = controller.get()) {
    oldController = c;
    controller.reset();
    vg::Ref<VehicleController> ref(c);
    // Entered in the list before the exit starts: the callback gives up if it cannot find its
    // controller there, and it might be called straight away.
    exiting.push_back(ref);
    vg::Ref<DrivableVehicle> self(this);
    // The exit returns exactly the controller it started with, once.
    c->DeInit([self, ref] {
      DrivableVehicle* v = self.get();
      VehicleController* done = ref.get();
      if (v) {
        auto it = std::find_if(v->exiting.begin(), v->exiting.end(),
                               [done](const vg::Ref<VehicleController>& e) { return e.get() == done; });
        // A second call for the same controller stops here, so it is not returned to the pool
        // twice.
        if (it == v->exiting.end()) return;
        v->exiting.erase(it);
        if (v->oldController.get() == done) v->oldController.reset();
        // If someone has driven off again in the meantime, the wheels must stay on, and the
        // substrate collider off.
        if (!v->controller) v->ChangeSubstrate(true);
      }
      // Stands outside the vehicle check, so the controller still gets back to the pool when the
      // vehicle itself is gone.
      if (done && PoolManager::Exists()) PoolManager::Instance().ReturnToPool(done);
    });
  }
  if (IVehicleStatus* status = GetVehicleStatus()) {
    status->SetCameraIgnoreCollision(false);
    status->SetFaction(Faction::NoneFaction);
  }
  if (wasDriven)
    if (IVehicleEvents* events = IVehicleEvents::Current()) events->GetOutVehicleEvent(*this);
}

void DrivableVehicle::CompletePendingExit() {
  // Completing one removes it from the list: walk a copy.
  std::vector<vg::Ref<VehicleController>> pending;
  pending.swap(exiting);
  // The list is filled again before the walk, because each callback looks for its own entry in
  // exiting and would skip the pool return if it were missing. The final clear drops entries whose
  // controller no longer exists.
  exiting = pending;
  for (auto& ref : pending)
    if (VehicleController* c = ref.get()) c->CompleteDeInit();
  exiting.clear();
}

bool DrivableVehicle::HasPendingExit() const {
  return !exiting.empty();
}

bool DrivableVehicle::IsAbleToEnter() {
  // The car-robot is refused here whatever its speed; its own vehicle class overrides this test.
  return SpeedMs() < MaxSpeedToEnter && !isTransformer;
}

// Full speed in metres per second, with sideways and falling motion included; 0 without a body.
float DrivableVehicle::SpeedMs() {
  vg::Rigidbody* body = MainRigidbody();
  return body ? body->velocity().length() : 0.0f;
}

// Speed along the car's nose, in km/h: negative in reverse and 0 when sliding exactly sideways.
// The const_cast is there because MainRigidbody fills its cache on first use.
float DrivableVehicle::Speed() const {
  vg::Rigidbody* body = const_cast<DrivableVehicle*>(this)->MainRigidbody();
  if (!body) return 0.0f;
  return vg::dot(body->velocity(), transform().forward()) * Game::GlobalComponent::Utils::MsecToKmh;
}

void DrivableVehicle::StopVehicle() {
  // The wheels are looked up once: a figure dying at the wheel stops its car without allocating.
  if (!wheelsFound) {
    wheelsFound = true;
    for (vg::WheelCollider* w : object().getComponentsInChildren<vg::WheelCollider>(true)) wheelColliders.emplace_back(w);
  }
  for (auto& w : wheelColliders)
    if (vg::WheelCollider* wheel = w.get()) wheel->brakeTorque = BrakeTorqueOnStart;
}

void DrivableVehicle::ChangeSubstrate(bool substrate) {
  vg::SceneObject* wheels = Wheels.get();
  vg::SceneObject* sub = VehicleSubstrateColider.get();
  // Wheels and substrate collider take turns. If either is missing nothing is switched, so the car
  // is not left without both.
  if (!wheels || !sub) return;
  wheels->setActive(!substrate);
  sub->setActive(substrate);
}

// ---- colour, mass ----------------------------------------------------------------

vg::Color DrivableVehicle::GetVehicleColor() const {
  if (m_Colors.empty()) return vg::Color::white();
  // The clamp keeps an index that does not fit the list usable: with 3 colours, 5 gives entry 2
  // and -1 gives entry 0.
  const int i = std::clamp(m_ColorIndex, 0, static_cast<int>(m_Colors.size()) - 1);
  return m_Colors[i];
}

// Writes a per-renderer property rather than the material, and takes any renderer list, so other
// models can be painted in this car's colour.
void DrivableVehicle::ChangeColor(const std::vector<vg::Ref<vg::MeshRenderer>>& renderers) const {
  // Without colours the template's own colour stays.
  if (!Tuning || m_Colors.empty()) return;
  const vg::Color c = GetVehicleColor();
  for (const auto& r : renderers)
    if (vg::MeshRenderer* mr = r.get()) mr->setPropertyColor(BodyColorProperty, c);
}

// Reads back what ChangeColor wrote; a renderer that was never painted gives its own colour.
vg::Color DrivableVehicle::PaintOf(const vg::MeshRenderer& renderer) {
  return renderer.propertyBlock().getColor(BodyColorProperty, renderer.color);
}

void DrivableVehicle::ApplyCenterOfMass(vg::SceneObject* anchor) {
  vg::Rigidbody* body = MainRigidbody();
  if (!body) return;
  if (!anchor) {
    missingPoint("VehiclePoints.CenterOfMass");
  } else {
    // localPosition is relative to the anchor's parent, so the anchor has to sit directly under
    // the vehicle. The scale is multiplied in by hand: a local height of -0.5 on a car scaled by 2
    // becomes -1.
    const vg::Vec3 local = anchor->transform().localPosition();
    const vg::Vec3 scale = transform().localScale();
    body->setCenterOfMass({local.x * scale.x, local.y * scale.y, local.z * scale.z});
  }
  // Runs even without an anchor, since the tensor depends on the collider size and the mass alone.
  CalculateInertiaTensor();
}

// Gives the body the inertia of a box about its three axes. The size comes from the status's
// collider, else from the source's box; with neither, the tensor is left as it was.
void DrivableVehicle::CalculateInertiaTensor() {
  vg::Rigidbody* body = MainRigidbody();
  if (!body) return;
  vg::Collider* box = nullptr;
  if (IVehicleStatus* status = GetVehicleStatus()) box = status->InertiaCollider();
  if (!box) box = boxSource.get();
  if (!box) return;
  vg::Vec3 size;
  if (auto* b = dynamic_cast<vg::BoxCollider*>(box)) {
    const vg::Vec3 s = b->transform().lossyScale();
    // The box's own size is used instead of its bounds, which grow when the car stands at an
    // angle: a 2 by 4 box turned by 45 degrees has bounds of about 4.24 each way. fabs covers
    // mirrored scales.
    size = {std::fabs(b->size.x * s.x), std::fabs(b->size.y * s.y), std::fabs(b->size.z * s.z)};
  } else {
    size = box->bounds().size();
  }
  const float m = body->mass * MagicConstant;
  // Each axis takes the squares of the other two sides. A 2 x 1.5 x 4 box gives 18.25, 20 and 6.25
  // times m, so it rolls about its length most easily.
  body->setInertiaTensor({m * (size.y * size.y + size.z * size.z), m * (size.x * size.x + size.z * size.z),
                          m * (size.x * size.x + size.y * size.y)});
  body->setAngularVelocity(vg::Vec3::zero());
}

// ---- seat and points --------------------------------------------------------------

void DrivableVehicle::missingPoint(const char* field) {
  // One report per field and vehicle.
  const uint32_t bit = 1u << (std::hash<std::string>{}(field) % 31);
  if (missingReported & bit) return;
  missingReported |= bit;
  vg::log::error(object().name() + ": vehicle has no " + field, &object());
}

// Falls back in steps so that callers get a usable position: the asked point, then point 0, then
// the vehicle's own position. Both fallbacks report the missing field.
vg::Vec3 DrivableVehicle::DoorPoint(int index) {
  const auto& points = VehiclePoints.EnterFromPositions;
  if (index >= 0 && index < static_cast<int>(points.size()) && points[index])
    return points[index]->transform().position();
  missingPoint("EnterFromPositions");
  if (!points.empty() && points[0]) return points[0]->transform().position();
  return transform().position();
}

vg::Vec3 DrivableVehicle::JumpOutPoint() {
  if (vg::SceneObject* p = VehiclePoints.JumpOutPosition.get()) return p->transform().position();
  missingPoint("VehiclePoints.JumpOutPosition");
  return transform().position();
}

vg::Vec3 DrivableVehicle::SeatPoint() {
  if (vg::SceneObject* p = VehiclePoints.DriverPosition.get()) return p->transform().position();
  missingPoint("VehiclePoints.DriverPosition");
  return transform().position();
}

vg::Vec3 DrivableVehicle::GetExitPosition(bool toLeft) {
  // Entry point 1 is on the left and 0 on the right; data that lists them the other way round
  // would swap the exits.
  return DoorPoint(toLeft ? 1 : 0);
}

bool DrivableVehicle::PointOnTheLeft(vg::Vec3 point) const {
  const vg::Vec3 p = transform().position();
  const vg::Vec3 r = transform().right();
  // Compares the distances to two spots one unit right and left of the car. For a car at the
  // origin with its right along +x, the point (-3, 0, 0) is 4 from the right spot and 2 from the
  // left one, so it is on the left.
  return vg::distance(point, p + r) > vg::distance(point, p - r);
}

// Reads the component on the prefab, not on a live copy, so name, height, radio and seat data are
// known while nobody drives. Callers have to handle null.
VehicleSpecific* DrivableVehicle::SpecificTemplate() const {
  vg::SceneObject* t = VehicleSpecificPrefab.empty() ? nullptr : VehicleSpecificPrefab.get();
  return t ? t->getComponent<VehicleSpecific>() : nullptr;
}

float DrivableVehicle::ModelMaxHeight() const {
  VehicleSpecific* s = SpecificTemplate();
  // The 2.0 stands in when there is no template.
  return s ? s->MaxHeight : 2.0f;
}

// Sweeps a box from the middle of the car to the left, then to the right, and takes the first free
// side; with both blocked the offset leads upwards. The result is false only for a free left side,
// so a caller tells right from up by the offset.
bool DrivableVehicle::IsDoorBlockedOffset(uint32_t layerMask, vg::SceneObject* driver, vg::Vec3& offset,
                                          bool /*horizontalCheckOnly*/) {
  const int ignoreLayer = vg::layers::nameToLayer("Ignore Raycast");
  // Moves the driver out of the way, so that a mask without this layer does not hit the very
  // figure that is getting out.
  if (driver && ignoreLayer >= 0) driver->setLayer(ignoreLayer);
  // Half extents of 2/3, so the swept box is about 1.33 units wide on each side.
  const float h = 1.0f / 1.5f;
  const vg::Vec3 half{h, h, h};
  const vg::Vec3 center = transform().position() + transform().up() * (ModelMaxHeight() * 0.5f);
  const vg::Quat rot = transform().rotation();
  const vg::Vec3 right = transform().right();
  bool result;
  vg::RaycastHit hit;
  if (!vg::Physics::boxCast(center, half, -right, hit, rot, ExitLeftMinDistance, layerMask)) {
    offset = -right * ExitLeftMinDistance;
    result = false;
  } else if (!vg::Physics::boxCast(center, half, right, hit, rot, ExitRightMinDistance, layerMask)) {
    offset = right * ExitRightMinDistance;
    result = true;
  } else {
    offset = vg::Vec3::up() * ExitUpMinDistance;
    result = true;
  }
  // The driver always ends on the character layer, whatever layer it came with.
  if (driver && chatacterLayerNumber >= 0) driver->setLayer(chatacterLayerNumber);
  return result;
}

// ---- the hero's entry -------------------------------------------------------------

std::string DrivableVehicle::VehicleName() const {
  VehicleSpecific* s = SpecificTemplate();
  return s ? VehicleListExtension::GetString(s->Name) : object().name();
}

vg::Vec3 DrivableVehicle::Velocity() const {
  vg::Rigidbody* body = const_cast<DrivableVehicle*>(this)->MainRigidbody();
  return body ? body->velocity() : vg::Vec3::zero();
}

bool DrivableVehicle::VehicleHasRadio() const {
  VehicleSpecific* s = SpecificTemplate();
  return s && s->HasRadio;
}

// Unlike DoorPoint this has no fallback: a bad index or an empty entry is reported and gives null.
vg::SceneObject* DrivableVehicle::EnterFromPosition(int index) {
  const auto& points = VehiclePoints.EnterFromPositions;
  if (index >= 0 && index < static_cast<int>(points.size()) && points[index]) return points[index].get();
  missingPoint("EnterFromPositions");
  return nullptr;
}

vg::SceneObject* DrivableVehicle::GetPlayerSkeleton() {
  // The live part's seat while one is attached (driving), else none.
  if (VehicleController* c = controller.get())
    if (VehicleSpecific* part = c->Specific()) return part->PlayerSkeleton();
  return nullptr;
}

vg::Vec3 DrivableVehicle::GetDriverStatusPosition() const {
  VehicleSpecific* s = SpecificTemplate();
  return s ? s->PlayerDriverStatusPosition : vg::Vec3::zero();
}

vg::Vec3 DrivableVehicle::GetDriverStatusRotation() const {
  VehicleSpecific* s = SpecificTemplate();
  return s ? s->PlayerDriverStatusRotation : vg::Vec3::zero();
}

bool DrivableVehicle::EnabledToExit() const {
  VehicleController* c = controller.get();
  // With no controller there is nothing to hold the driver back.
  return !c || c->EnabledToExit();
}

HitEntity* DrivableVehicle::GetCurrentDriver() {
  return CurrentDriver.get();
}

void DrivableVehicle::SetCurrentDriver(HitEntity* driver) {
  CurrentDriver = driver;
}

void DrivableVehicle::AnimateController() {
  if (VehicleController* c = controller.get()) c->Animate(*this);
}

// ---- occupants ----------------------------------------------------------------------

void DrivableVehicle::SetDummyDriver(IDummyDriver* driver) {
  if (!driver) return;
  dummyDriver = driver;
  dummyDriverObject = &driver->DriverObject();
  HitEntity* status = driver->GetDriverStatus();
  CurrentDriver = status;
  if (!PoolManager::Exists()) return;
  vg::Ref<DrivableVehicle> self(this);
  vg::Ref<HitEntity> figureStatus(status);
  PoolManager::Instance().AddBeforeReturnEvent(
      &driver->DriverObject(), {this, [self, figureStatus](vg::SceneObject& returned) {
        DrivableVehicle* v = self.get();
        if (!v) return;
        if (v->dummyDriverObject.get() == &returned) {
          v->dummyDriver = nullptr;
          v->dummyDriverObject.reset();
        }
        // Only while the seat is still that figure's: the hero may sit there by now.
        if (v->CurrentDriver && v->CurrentDriver.get() == figureStatus.get()) v->ResetDriver();
      }});
}

void DrivableVehicle::ThrowOutDummyDriver(bool forceEnter, Player& hero, bool isMotorbike) {
  IDummyDriver* figure = dummyDriver;
  if (!figure || !dummyDriverObject) return;
  // Forgotten before ThrowOut, so that if the figure returns to its pool during that call, the
  // event from SetDummyDriver finds no figure left to clear.
  dummyDriver = nullptr;
  dummyDriverObject.reset();
  // The hero's seat may already be in place: only the figure's own is cleared.
  if (CurrentDriver && CurrentDriver.get() == figure->GetDriverStatus()) ResetDriver();
  figure->ThrowOut(forceEnter, hero, isMotorbike);
}

// Seat and faction go together; an empty car that kept its faction would still count as belonging
// to the old driver's side.
void DrivableVehicle::ResetDriver() {
  CurrentDriver.reset();
  if (IVehicleStatus* status = GetVehicleStatus()) status->SetFaction(Faction::NoneFaction);
}

bool DrivableVehicle::DriverIsVulnerable() {
  IVehicleStatus* status = GetVehicleStatus();
  // A vehicle without a status counts as unarmoured, so its driver can be hurt.
  return !(status && status->IsArmoredVehicle());
}

// ---- lookups -----------------------------------------------------------------------

vg::Rigidbody* DrivableVehicle::MainRigidbody() {
  // Looked up again on each call while none is held, and kept once found.
  if (!rigidbody) rigidbody = getComponent<vg::Rigidbody>();
  return rigidbody.get();
}

IVehicleStatus* DrivableVehicle::GetVehicleStatus() {
  // vehicleStatus is a bare interface pointer that cannot tell when its object is gone; the
  // component reference beside it can, and is tested before the pointer is used.
  if (vehicleStatus && !vehicleStatusComponent) vehicleStatus = nullptr;  // destroyed since
  if (!vehicleStatus && !statusLooked) {
    // A search that finds nothing also counts, so vehicles without a status do not search their
    // children on each call.
    statusLooked = true;
    vehicleStatus = object().getComponentInChildren<IVehicleStatus>(true);
    vehicleStatusComponent = dynamic_cast<vg::Component*>(vehicleStatus);
  }
  return vehicleStatus;
}

// ---- obstacle and pool ---------------------------------------------------------------

bool DrivableVehicle::AddObstacle() {
  // One obstacle per vehicle; false tells the caller that it was there already.
  if (obstacle) return false;
  auto* o = object().addComponent<vg::NavMeshObstacle>();
  if (vg::BoxCollider* box = boxSource.get()) {
    o->size = box->size;
    o->center = box->center;
  }
  o->carving = true;
  obstacle = o;
  return true;
}

void DrivableVehicle::RemoveObstacle() {
  if (vg::NavMeshObstacle* o = obstacle.get()) vg::engine().destroy(o);
  // Emptied along with the destroy call, so a following AddObstacle can make a new one.
  obstacle.reset();
}

void DrivableVehicle::DestroyVehicle() {
  // The pool gets the first chance; only a vehicle it does not take back is destroyed.
  if (PoolManager::Exists() && PoolManager::Instance().ReturnToPool(&object())) return;
  if (GameManager::ShowDebugs) vg::log::info("Shouldn't happen: Vehicle Destroy on DrivableVehicle", &object());
  vg::engine().destroy(&object());
}

// Vehicles outside the active sectors are given up here. This is called from within fixedUpdate,
// which therefore checks afterwards whether the object is still active.
void DrivableVehicle::VerySlowUpdate() {
  if (!SectorManager::Exists()) return;
  if (!SectorManager::Instance().IsInActiveSector(transform().position())) DestroyVehicle();
}

// ---- the physics step ------------------------------------------------------------------

void DrivableVehicle::fixedUpdate() {
  if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
  if (!object().activeInHierarchy()) return;  // returned to the pool by the slow update
  // Runs down by 2 per second and stops once at or below -1. A light-prop hit sets it to 1, so the
  // next such sound needs about half a second to pass.
  if (hitTimer > -1.0f) hitTimer -= 2.0f * vg::Time::deltaTime();
  ::WaterSensor* sensor = WaterSensor.get();
  const bool inWater = sensor && sensor->InWater();
  waterDepth = sensor ? sensor->CurrWaterSurfaceHeight() : -1000.0f;
  // DeepInWater comes from the slower routine and can be out of date, so the sensor must also
  // report water now before the driver drowns.
  if (inWater && DeepInWater)
    if (HitEntity* driver = CurrentDriver.get()) driver->Drowning(waterDepth, 1.0f);
  if (DeepInWater && dummyDriver && dummyDriverObject) {
    IDummyDriver* d = dummyDriver;
    // Cleared before the drop for the same reason as in ThrowOutDummyDriver; d keeps the figure
    // for the call.
    dummyDriver = nullptr;
    dummyDriverObject.reset();
    d->DropRagdollInWater(waterDepth);
    ResetDriver();
  }
  CheckLocationOnGround();
}

vg::Routine DrivableVehicle::WaterCheck() {
  while (true) {
    co_await vg::wait::seconds(WaterCheckPeriod);
    // World height of a point MaxAcceptableWaterHigh along the car's own up axis. With the car at
    // y = 2 and a value of 1, the limit is 3 upright but 1 upside down, so water at 2.5 is deep
    // only for the overturned car.
    const float limit = (transform().position() + transform().up() * MaxAcceptableWaterHigh).y;
    // True only on the change from shallow to deep, so a driven car raises the event once for each
    // sinking.
    const bool sank = !DeepInWater && waterDepth > limit;
    DeepInWater = waterDepth > limit;
    if (sank && controller)
      if (IVehicleEvents* events = IVehicleEvents::Current()) events->VehicleDrawingEvent(*this);
  }
}

// ---- contacts ------------------------------------------------------------------------------

void DrivableVehicle::onCollisionEnter(const vg::Collision& collision) {
  // Counts only the speed along the contact normal. At 10 m/s, driving straight into a wall gives
  // 10, while scraping along it gives 0.
  const float s = collision.contacts.empty()
                      ? 0.0f
                      : std::fabs(vg::dot(collision.relativeVelocity, collision.contacts[0].normal));
  // Comes before the damage threshold, because sounds and particles have limits of their own and
  // may also follow hits too weak to do damage.
  Effects(collision, s);
  if (collision.contacts.empty() || s < SpeedForImpact) return;
  const int layer = collision.layer();
  const vg::Vec3 point = collision.contacts[0].point;
  const float damage = s * DamagePerSpeed;
  if (layer == bigDynamicLayerNumber && collision.object) {
    IVehicleStatus* other = collision.object->getComponentInChildren<IVehicleStatus>();
    // The status may sit below or above the object that was hit, so both directions are searched.
    // The test against the vehicle's own status keeps it from damaging itself this way.
    if (!other) other = collision.object->getComponentInParent<IVehicleStatus>();
    if (other && other != GetVehicleStatus())
      other->HitVehicle(DamageType::Collision, CurrentDriver.get(), damage, point,
                        (point - transform().position()).normalized(), 0.0f);
  }
  // Own damage comes from fixed objects and terrain only; in a crash between two vehicles each one
  // hurts the other through the branch above.
  if (DamagingFromCollision && (layer == complexStaticObjectLayerNumber || layer == staticObjectLayerNumber ||
                                layer == terrainLayerNumber)) {
    if (IVehicleStatus* own = GetVehicleStatus())
      own->HitVehicle(DamageType::Collision, CurrentDriver.get(), damage, point,
                      collision.contacts[0].normal.normalized(), 0.0f);
  }
  OnCollisionSpecific(collision);
}

void DrivableVehicle::Effects(const vg::Collision& collision, float s) {
  if (collision.contacts.empty()) return;
  const int layer = collision.layer();
  // Rolling and landing on terrain stay silent, although a hard landing can still do damage.
  if (layer == terrainLayerNumber) return;
  PointSoundManager* snd = sounds();
  const vg::Vec3 point = collision.contacts[0].point;
  auto play = [&](TypeOfSound t) {
    // The count and the last sound are kept even when there is no sound manager to play it.
    ++ImpactSounds;
    LastImpactSound = t;
    if (snd) snd->PlaySoundAtPoint(point, t);
  };
  auto particles = [&] {
    if (VehicleController* c = controller.get()) c->Particles(collision);
  };
  if (s > relativeSpeedForHitSmallDynamic && layer == chatacterLayerNumber) {
    bool robot = false;
    // A hero in robot form sounds like metal rather than like a person.
    if (collision.object && collision.object->tag() == "Player")
      if (auto* p = collision.object->getComponentInParent<Player>()) robot = p->IsTransformer;
    play(robot ? TypeOfSound::CarHitCar : TypeOfSound::CarHitHuman);
  } else if (layer == staticObjectLayerNumber || layer == complexStaticObjectLayerNumber) {
    play(s < relativeSpeedForStrongHit ? TypeOfSound::CarHit : TypeOfSound::StrongCarHit);
    particles();
  } else if (s > relativeSpeedForHitSmallDynamic && (layer == bigDynamicLayerNumber || layer == defaultLayerNumber)) {
    play(s < relativeSpeedForStrongHit ? TypeOfSound::CarHitCar : TypeOfSound::StrongCarHit);
    particles();
  } else if (s > relativeSpeedForHitBigDynamic && layer == smallDynamicLayerNumber) {
    if (collision.rigidbody) {
      // Light loose props share hitTimer, so driving through a heap of them does not set off a
      // sound for each piece. Heavier bodies make no sound here, and props without a body are
      // treated like fixed objects.
      if (collision.rigidbody->mass < LightPropMass && hitTimer < 0.0f) {
        hitTimer = 1.0f;
        play(TypeOfSound::CarHitHuman);
      }
    } else {
      play(s < relativeSpeedForStrongHit ? TypeOfSound::CarHit : TypeOfSound::StrongCarHit);
      particles();
    }
  }
}

}  // namespace Game::Vehicle
