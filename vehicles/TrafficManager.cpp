/*
 * Keeps the streets around the viewer populated with cars, police and pedestrians, and supplies
 * the lane geometry and routes they follow. After a delayed start that sorts the road points by
 * sector, SlowUpdate tries to add one car and one pedestrian per pass while their counts are under
 * the caps. Each spawn picks a point outside the inner circle, finds a free lane, takes objects
 * from the pool and raises a count. The matching decrease mostly sits in a callback armed on the
 * pooled object, so cars should leave through the pool and not be destroyed or hidden by hand.
 */
#include "vehicles/TrafficManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "controls_camera/CameraManager.h"
#include "core/GameManager.h"
#include "core/PoolManager.h"
#include "core/QualityManager.h"
#include "core/SectorManager.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "npc/BaseNPC.h"
#include "npc/BaseStatusNPC.h"
#include "npc/FactionsManager.h"
#include "npc/PedestrianHumanoidController.h"
#include "player/HitEntity.h"
#include "player/Player.h"
#include "player/PlayerManager.h"
#include "player/CharacterWaterSensor.h"
#include "vehicles/CivilianWeightObject.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/IDummyDriver.h"
#include "vehicles/IVehicleStatus.h"
#include "vehicles/TrafficDriver.h"
#include "vehicles/TransformerAutopilot.h"
#include "player/PlayerInteractionsManager.h"
#include "vehicles/VehicleDriversWeight.h"
#include "vehicles/VehicleSpecific.h"

namespace Game::Traffic {

using Game::Factions::Faction;
using Game::Factions::FactionsManager;
using Game::Factions::Relations;
using Game::Vehicle::DrivableVehicle;

vg::Ref<TrafficManager> TrafficManager::instance;

namespace {
// Pool callbacks may outlive the manager that armed them (a body returned after the scene
// went): the address is compared, never followed, before the counts are touched.
bool Alive(const TrafficManager* m) { return TrafficManager::Exists() && &TrafficManager::Instance() == m; }
}  // namespace

// The name given to each field is the one the stored data uses, and it can differ from the member:
// DriversWeight is stored as "VehicleDriversWeight".
void TrafficManager::describe(vg::TypeBuilder<TrafficManager>& b) {
  b.field("CollisionDetectionLayes", &TrafficManager::CollisionDetectionLayes)
      .field("RoadLineSize", &TrafficManager::RoadLineSize)
      .field("OffsetFromCrossRoadPoint", &TrafficManager::OffsetFromCrossRoadPoint)
      .field("TransformerAutopilotPrefab", &TrafficManager::TransformerAutopilotPrefab)
      .field("m_CitizenSpawnVehicles", &TrafficManager::m_CitizenSpawnVehicles)
      .field("m_CopsSpawnList", &TrafficManager::m_CopsSpawnList)
      .field("TransformerVehiclesPrefab", &TrafficManager::TransformerVehiclesPrefab)
      .field("OnlyPlayerVehicles", &TrafficManager::OnlyPlayerVehicles)
      .field("VehicleDriversWeight", &TrafficManager::DriversWeight)
      .field("MaxCountVehicles", &TrafficManager::MaxCountVehicles)
      .field("MaxCountPedestrians", &TrafficManager::MaxCountPedestrians)
      .field("SideWalkLineSize", &TrafficManager::SideWalkLineSize)
      .field("DebugShowLines", &TrafficManager::DebugShowLines)
      .field("RoadMapCarsResource", &TrafficManager::RoadMapCarsResource)
      .field("RoadMapPedestrianResource", &TrafficManager::RoadMapPedestrianResource)
      .field("CiviliansWeightPoints", &TrafficManager::CiviliansWeightPoints)
      .field("CopsSpawnCooldown", &TrafficManager::CopsSpawnCooldown)
      .field("CopsPerStar", &TrafficManager::CopsPerStar)
      .field("TransformerSpawnCooldown", &TrafficManager::TransformerSpawnCooldown)
      .field("TransformersMaxCountOnHighLevel", &TrafficManager::TransformersMaxCountOnHighLevel);
  // Registered by name because awake schedules it through invoke with this string; renaming one
  // without the other breaks the start.
  b.method("AwakeDeferred", &TrafficManager::AwakeDeferred);
}
VG_REGISTER(TrafficManager, "Game.Traffic.TrafficManager")

TrafficManager::TrafficManager() = default;
TrafficManager::~TrafficManager() = default;

// Throws when there is no manager, so code that may run without one asks Exists first, as Alive
// does.
TrafficManager& TrafficManager::Instance() {
  if (!instance) throw std::runtime_error(NotInitializedText);
  return *instance;
}

bool TrafficManager::Exists() { return static_cast<bool>(instance); }

void TrafficManager::awake() {
  if (!instance) instance = this;
  // Only the manager that holds the instance offers itself through these interfaces; a second one
  // in the scene stays out of them.
  if (instance.get() == this) {
    IPedestrianRoutes::Register(this);
    IPedestrianSlots::Register(this);
    ICalmPolice::Register(this);
  }
  if (CollisionDetectionLayes == 0)
    CollisionDetectionLayes = vg::layers::mask({"BigDynamic", "Character", "Player"});
  // The caps the settings stored (the settings refresh them later through ITrafficLimits).
  MaxCountVehicles = QualityManager::CountVehicles();
  MaxCountPedestrians = QualityManager::CountPedestrians();
  spawnedVehicle.reserve(32);
  spawnedNpcs.reserve(32);
  activeSectors.reserve(64);
  // The heavy part of the start waits for StartDelay. Until AwakeDeferred has finished, awaked is
  // false and fixedUpdate does nothing.
  invoke("AwakeDeferred", StartDelay);
}

void TrafficManager::onDestroy() {
  IPedestrianRoutes::Unregister(this);
  IPedestrianSlots::Unregister(this);
  ICalmPolice::Unregister(this);
  // A second manager going away must not clear the instance that belongs to the first.
  if (instance.get() == this) instance.reset();
}

// Builds one list of point indices per sector, so that a spawn looks only at points in active
// sectors. Points outside the grid are left out of the lists but stay in the map, where links can
// still lead to them.
void TrafficManager::SortBySectors(RoadMap& map, std::vector<std::vector<int>>& out) {
  SectorManager& sectors = SectorManager::Instance();
  out.assign(static_cast<size_t>(sectors.SectorCount()), {});
  for (int i = 0; i < map.Count(); ++i) {
    const int s = sectors.GetSector(map[i].Point);
    if (s >= 0 && s < static_cast<int>(out.size())) out[static_cast<size_t>(s)].push_back(i);
  }
}

void TrafficManager::AwakeDeferred() {
  if (awaked) return;
  if (!instance) instance = this;
  // A map that already has points is kept and not loaded again. If loading fails the start goes on
  // with an empty map, which simply yields no spawn points.
  if (!m_RoadMapCars.Count() && !m_RoadMapCars.LoadResource(RoadMapCarsResource))
    vg::log::error("Missing SerializedMapForVehicle", &object());
  if (!m_RoadMapPedestrian.Count() && !m_RoadMapPedestrian.LoadResource(RoadMapPedestrianResource))
    vg::log::error("Missing SerializedMapForPedestrian", &object());
  if (!SectorManager::Exists()) {
    vg::log::error("TrafficManager: no SectorManager; traffic stays off", &object());
    // awaked is still false here, so a later call can try the whole start again.
    return;
  }
  SortBySectors(m_RoadMapCars, sectorToRoadPoints);
  SortBySectors(m_RoadMapPedestrian, sectorToSidewalkPoints);
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, SlowUpdatePeriod);
  weightObjects.clear();
  if (vg::SceneObject* root = CiviliansWeightPoints.get())
    for (CivilianWeightObject* w : root->getComponentsInChildren<CivilianWeightObject>(true))
      weightObjects.push_back(w);
  InitDistribution();
  // Remembers the configured cooldown, which UpdateTransformerSpawnRate writes back on each slow
  // update.
  deffTransformerSpawnTime = TransformerSpawnCooldown;
  // Rounds down to a multiple of three: 7 becomes 6, and 2 becomes 0. The awaked guard above means
  // it is applied to the configured value once.
  TransformersMaxCountOnHighLevel -= TransformersMaxCountOnHighLevel % 3;
  awaked = true;
}

// Gives sectors with sidewalks a mix of pedestrian prefabs. The first pass filters each weight
// object's prefabs and spreads them over the sectors around it, merging where several overlap. The
// second pass fills sidewalk sectors that nobody reached, using the nearest weight objects by
// distance. It needs sectorToSidewalkPoints and weightObjects filled beforehand.
void TrafficManager::InitDistribution() {
  SectorManager& sectors = SectorManager::Instance();
  const size_t count = sectorToSidewalkPoints.size();
  sectorToPedestrianDestribution.assign(count, {});
  sectorHasMix.assign(count, false);
  auto hasPoints = [&](int s) {
    return s >= 0 && s < static_cast<int>(count) && !sectorToSidewalkPoints[static_cast<size_t>(s)].empty();
  };
  std::vector<PrefabDistribution> valid(weightObjects.size());
  // A key of -1 marks a weight object that is unusable or off the grid; the second pass skips it.
  std::vector<int> keys(weightObjects.size(), -1);
  for (size_t w = 0; w < weightObjects.size(); ++w) {
    CivilianWeightObject* o = weightObjects[w];
    // Only templates that are people: anything else would be spawned as one.
    for (const PrefabDistribution::Chance& c : o->Distribution.Chances) {
      vg::SceneObject* prefab = c.Prefab.get();
      if (!prefab || !prefab->getComponent<BaseNPC>()) {
        vg::log::error("Weight object '" + o->object().name() + "' contains not suitable prefab = " + c.Prefab.name,
                       &o->object());
        continue;
      }
      valid[w].Chances.push_back(c);
      if (PoolManager::Exists()) PoolManager::Instance().InitPoolingPrefab(*prefab, 2);
    }
    if (valid[w].Chances.empty() || !(valid[w].Sum() > 0.0f)) {
      vg::log::error("Weight object '" + o->object().name() + "' has no pedestrians to offer; skipped", &o->object());
      // Leaves the key at -1 as well, so an object whose weights sum to zero or less never enters
      // a mix.
      valid[w].Chances.clear();
      continue;
    }
    const int key = sectors.GetSector(o->transform().position());
    if (key < 0) continue;  // off the grid: logged by the sector manager, skipped
    keys[w] = key;
    const size_t k = static_cast<size_t>(key);
    if (!hasPoints(key)) {
      // A sector without sidewalks keeps the mix of its weight objects merged.
      sectorToPedestrianDestribution[k] = sectorHasMix[k]
          ? PrefabDistribution::AverageDistribution({&sectorToPedestrianDestribution[k], &valid[w]})
          : valid[w];
      sectorHasMix[k] = true;
    }
    for (int s : sectors.GetAroundSectors(key)) {
      if (!hasPoints(s)) continue;
      const size_t si = static_cast<size_t>(s);
      sectorToPedestrianDestribution[si] = sectorHasMix[si]
          ? PrefabDistribution::AverageDistribution({&sectorToPedestrianDestribution[si], &valid[w]})
          : valid[w];
      sectorHasMix[si] = true;
    }
  }
  std::vector<float> distances;
  for (size_t s = 0; s < count; ++s) {
    // Sectors already served by a nearby weight object keep that mix; this pass only fills the
    // gaps.
    if (!hasPoints(static_cast<int>(s)) || sectorHasMix[s]) continue;
    distances.clear();
    std::vector<std::pair<size_t, float>> near;
    for (size_t w = 0; w < weightObjects.size(); ++w)
      if (keys[w] >= 0) near.push_back({w, sectors.DistanceInSectors(static_cast<int>(s), keys[w])});
    // With no usable weight object on the grid the sector gets no mix, and SpawnPedestrtianAtPoint
    // places nobody there.
    if (near.empty()) continue;
    for (auto& n : near) distances.push_back(n.second);
    std::sort(distances.begin(), distances.end());
    // The third smallest distance is the limit, and ties with it are let in. Distances 1, 2, 2, 2
    // and 5 give a limit of 2 and four contributors. With one or two objects there is no limit and
    // all take part.
    const float cutOff = near.size() > 2 ? distances[2] : INFINITY;
    std::vector<std::pair<const PrefabDistribution*, float>> within;
    for (auto& [w, d] : near)
      if (d <= cutOff) within.push_back({&valid[w], d});
    sectorToPedestrianDestribution[s] = PrefabDistribution::AverageDistanceDistribution(within);
    sectorHasMix[s] = true;
    if (DebugShowLines)
      vg::log::info("Sector #" + std::to_string(s) + "\n" + sectorToPedestrianDestribution[s].GetStatusForLog());
  }
}

// Returns null both for a sector outside the table and for one without a mix, so callers have one
// case to check.
const PrefabDistribution* TrafficManager::SectorMix(int sector) const {
  if (sector < 0 || sector >= static_cast<int>(sectorHasMix.size()) || !sectorHasMix[static_cast<size_t>(sector)])
    return nullptr;
  return &sectorToPedestrianDestribution[static_cast<size_t>(sector)];
}

void TrafficManager::fixedUpdate() {
  if (awaked && slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

void TrafficManager::SlowUpdate() {
  // FreePedestrianSlot lowers the count without a floor. A negative value would let more
  // pedestrians in than the cap allows, so it is brought back to zero before the comparison.
  currentPedestrianCount = std::max(0, currentPedestrianCount);
  // The counts rise where each car or pedestrian is placed, beside the pool callback
  // that lowers them again.
  if (MaxCountVehicles > currentVehicleCount)
    SpawnTraffic(1, sectorToRoadPoints, &TrafficManager::SpawnVehicleAtPoint);
  if (MaxCountPedestrians > currentPedestrianCount)
    SpawnTraffic(1, sectorToSidewalkPoints, &TrafficManager::SpawnPedestrtianAtPoint);
  UpdateTransformerSpawnRate();
  SendCooledPoliceBack();
}

// Returns unattended police cars once the player's relation to the police is above -2, the same
// threshold at which CheckCopsSpawn stops sending them.
void TrafficManager::SendCooledPoliceBack() {
  if (spawnedVehicle.empty() || !FactionsManager::Exists()) return;
  if (FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police) <= -2.0f) return;
  // Nobody is wanted any more: police cars leave once nobody sees them go.
  auto* camera = Game::Character::CameraManager::Instance();
  // Works on a copy, because returning a car runs the callback that erases it from spawnedVehicle
  // and would upset a loop over that list.
  spawnedScratch.assign(spawnedVehicle.begin(), spawnedVehicle.end());
  for (auto& ref : spawnedScratch) {
    DrivableVehicle* car = ref.get();
    // A car with a controller is in use and is left alone.
    if (!car || car->Controller()) continue;
    Autopilot* pilot = car->object().getComponentInChildren<Autopilot>(true);
    // Transformers also carry an Autopilot, so they have to be ruled out explicitly; CalmDownCops
    // does take them.
    if (!pilot || dynamic_cast<TransformerAutopilot*>(pilot)) continue;
    if (camera && camera->IsInCameraFrustrum(car->transform().position())) continue;
    if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&car->object());
  }
}

// Tries points of the active sectors until count spawns have succeeded or all points have been
// tried, and returns the number of successes. Both the sector and the point inside it start at a
// random place and wrap round, so nothing is tried twice and early entries are not favoured. With
// 5 sectors and a start at 3 the order is 3, 4, 0, 1, 2.
int TrafficManager::SpawnTraffic(int count, const std::vector<std::vector<int>>& sectorToPoints,
                                 SpawnAtPoint spawnAtPoint) {
  if (!SectorManager::Exists() || sectorToPoints.empty()) return 0;
  SectorManager& sectors = SectorManager::Instance();
  sectors.GetAllActiveSectorsNonAlloc(activeSectors);
  if (activeSectors.empty()) return 0;
  const vg::Vec3 centre = sectors.DynamicWorldCenter();
  const float inner = sectors.DynamicSectorSize();
  const float inner2 = inner * inner;
  int spawned = 0;
  const int sectorCount = static_cast<int>(activeSectors.size());
  const int firstSector = vg::Random::range(0, sectorCount);
  for (int i = 0; i < sectorCount && spawned < count; ++i) {
    const int sector = activeSectors[static_cast<size_t>((firstSector + i) % sectorCount)];
    if (sector < 0 || sector >= static_cast<int>(sectorToPoints.size())) continue;
    const std::vector<int>& points = sectorToPoints[static_cast<size_t>(sector)];
    const int pointCount = static_cast<int>(points.size());
    if (pointCount == 0) continue;
    const int firstPoint = vg::Random::range(0, pointCount);
    // The map is chosen by the address of the list, so callers must pass one of the two member
    // lists themselves. A copy of sectorToRoadPoints would be read against the pedestrian map.
    const RoadMap& map = &sectorToPoints == &sectorToRoadPoints ? m_RoadMapCars : m_RoadMapPedestrian;
    for (int j = 0; j < pointCount && spawned < count; ++j) {
      const int index = points[static_cast<size_t>((firstPoint + j) % pointCount)];
      const RoadMapPoint* p = map.At(index);
      if (!p) continue;
      vg::Vec3 flat = p->Point - centre;
      // Height is dropped so that a point far below or above the viewer still counts as near.
      flat.y = 0.0f;
      // Beyond the inner circle around the viewer: out of sight.
      if (flat.sqrLength() <= inner2) continue;
      // The spawn function returns 1 or 0; on 0, for example with all lanes taken, the loop moves
      // on to the next point.
      spawned += (this->*spawnAtPoint)(sector, index);
    }
  }
  return spawned;
}

// Looks for a lane whose start is free, beginning at a random one and wrapping round. Lanes are
// numbered from 1: with three lanes and firstLine 2 the order is 3, 1, 2. Returns -1 if none fits,
// and start and end then hold the last lane tried. A point with no lane count is treated as having
// one lane.
int TrafficManager::FreeLine(const RoadMapPoint& point, const RoadMapPoint& to, float radius,
                             bool sidewalk, vg::Vec3& start, vg::Vec3& end) {
  const int lines = std::max(1, point.LineCount);
  const int firstLine = vg::Random::range(0, lines);
  for (int k = 0; k < lines; ++k) {
    const int candidate = (firstLine + k) % lines + 1;
    if (sidewalk)
      CalcTargetSidewalkPoint(m_RoadMapPedestrian, point, to, candidate, start, end);
    else
      CalcTargetPoint(m_RoadMapCars, point, to, candidate, start, end);
    // A lane start over the edge of the active sectors (roads run along sector edges) would
    // be taken back at its first sector check, and a police car's cooldown spent on nothing.
    if (InActiveSector(start) && LaneFree(start, radius)) return candidate;
  }
  return -1;
}

bool TrafficManager::InActiveSector(vg::Vec3 at) const {
  return SectorManager::Exists() && SectorManager::Instance().IsInActiveSector(at);
}

// Trigger colliders are ignored, so only solid bodies on the CollisionDetectionLayes mask make a
// lane count as taken.
bool TrafficManager::LaneFree(vg::Vec3 at, float radius) const {
  return !vg::Physics::checkSphere(at, radius, CollisionDetectionLayes, vg::QueryTriggers::Ignore);
}

// Answers whether the next car should be police, and also refreshes maxCopsVehicle and
// currStarsCount, which the caller and PlaceDriver read afterwards. A relation of -5 gives 2
// stars; with CopsPerStar at 2 that allows 4 police cars. The relation must be -2 or lower, the
// cooldown over, and fewer than three transformers out.
bool TrafficManager::CheckCopsSpawn() {
  if (!FactionsManager::Exists()) return false;
  const float r = FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police);
  const int stars = static_cast<int>(std::fabs(r) * 0.5f);
  maxCopsVehicle = CopsPerStar * stars;
  currStarsCount = stars;
  return r <= -2.0f && vg::Time::time() - lastCopsSpawnTime >= CopsSpawnCooldown &&
         currentCopsVehicleCount < maxCopsVehicle && currentTransformersCount < 3;
}

// Checks the templates and the lane before anything leaves the pool, so a refusal needs no
// undoing. It returns 1 only when a car was placed; a faulty template is logged once and then
// refused quietly.
int TrafficManager::SpawnVehicleAtPoint(int /*sector*/, int pointIndex) {
  RoadMapPoint* point = m_RoadMapCars.At(pointIndex);
  if (!point || point->links.empty() || !PoolManager::Exists()) return 0;
  RoadMapPoint* to = BestDestinationPoint(m_RoadMapCars, *point);
  if (!to) return 0;
  // No transformer cars yet: the window stays shut without their templates.
  const bool police = CheckCopsSpawn();
  const SpawnVehicleList* list = &m_CitizenSpawnVehicles;
  // currStarsCount was set by CheckCopsSpawn just above, so that call has to come first.
  if (police) list = m_CopsSpawnList.GetListByStar(currStarsCount);
  if (!list || list->m_VehicleList.m_Details.empty()) {
    // One flag covers both lists, so only the first empty list found is logged.
    if (!mixErrorShown) {
      mixErrorShown = true;
      vg::log::error(std::string("TrafficManager: the ") + (police ? "police" : "civilian") +
                         " spawn list has no cars; skipped",
                     &object());
    }
    return 0;
  }
  vg::SceneObject* carTemplate = list->m_VehicleList.GetRandomVehicle();
  vg::SceneObject* driverTemplate = list->m_AutoPilotPrefab.get();
  if (!carTemplate || !driverTemplate) return 0;
  if (!carTemplate->getComponent<DrivableVehicle>()) {
    // insert reports true only for a name not yet in the set, which keeps a bad template from
    // filling the log on later attempts.
    if (refusedTemplates.insert(carTemplate->name()).second)
      vg::log::error("TrafficManager: car template '" + carTemplate->name() + "' has no DrivableVehicle",
                     &object());
    return 0;
  }
  auto* carProto = carTemplate->getComponent<DrivableVehicle>();
  // Civilians drive the lanes; the police chase on the navigation mesh.
  const bool fits = police ? driverTemplate->getComponent<Autopilot>() != nullptr
                           : driverTemplate->getComponent<TrafficDriver>() != nullptr;
  if (!fits) {
    if (refusedTemplates.insert(driverTemplate->name()).second)
      vg::log::error("TrafficManager: driver template '" + driverTemplate->name() + "' has no " +
                         (police ? "Autopilot" : "TrafficDriver"),
                     &object());
    return 0;
  }
  // Read from the template, because its MaxLength is needed for the lane check before a car
  // exists.
  auto* part = carProto->SpecificTemplate();
  if (!part || !carProto->Wheels || !carProto->VehiclePoints.TrafficDriverPosition) {
    if (refusedTemplates.insert(carTemplate->name()).second)
      vg::log::error("TrafficManager: car template '" + carTemplate->name() +
                         "' lacks its model part, wheels or TrafficDriverPosition; not spawned",
                     &object());
    return 0;
  }
  vg::Vec3 start, end;
  // The car's length serves as the sphere radius, which leaves room in front of and behind the
  // lane start.
  const int line = FreeLine(*point, *to, part->MaxLength, false, start, end);
  if (line < 0) return 0;
  return PlaceVehicle(*carTemplate, *driverTemplate, police, *point, *to, line) ? 1 : 0;
}

// Takes a car from the pool, puts it on the lane start facing the lane's end, then adds its figure
// and driver. It does not check that the lane is free; the caller does that through FreeLine. The
// car is returned even if no figure or driver could be seated.
DrivableVehicle* TrafficManager::PlaceVehicle(vg::SceneObject& carTemplate, vg::SceneObject& driverTemplate,
                                              bool police, RoadMapPoint& point, RoadMapPoint& to, int line) {
  if (!PoolManager::Exists() || !carTemplate.getComponent<DrivableVehicle>() ||
      (!driverTemplate.getComponent<TrafficDriver>() && !driverTemplate.getComponent<Autopilot>()))
    return nullptr;
  vg::Vec3 start, end;
  // Worked out again from the lane number. The geometry has no random part, so this is the start
  // that FreeLine tested.
  CalcTargetPoint(m_RoadMapCars, point, to, line, start, end);
  vg::SceneObject* carObject = PoolManager::Instance().GetFromPool(carTemplate, start, vg::Quat::identity());
  DrivableVehicle* car = carObject ? carObject->getComponent<DrivableVehicle>() : nullptr;
  if (!car) {
    if (carObject) PoolManager::Instance().ReturnToPool(carObject);
    return nullptr;
  }
  carObject->transform().setParent(&transform(), true);
  spawnedVehicle.push_back(car);
  ++currentVehicleCount;
  // Armed right beside the increase, so each count taken is given back when the car returns to the
  // pool. The erase also sweeps out references whose car no longer exists.
  PoolManager::Instance().AddBeforeReturnEvent(carObject, {this, [this](vg::SceneObject& o) {
                                                            if (!Alive(this)) return;
                                                            auto* v = o.getComponent<DrivableVehicle>();
                                                            std::erase_if(spawnedVehicle, [v](const auto& r) {
                                                              return !r || r.get() == v;
                                                            });
                                                            --currentVehicleCount;
                                                          }});
  const vg::Vec3 facing = end - start;
  // When start and end coincide there is no direction to face, and the car keeps the identity
  // rotation. Otherwise the height difference is dropped so that the car starts level.
  if (facing.sqrLength() > 1e-6f)
    carObject->transform().setRotation(vg::Quat::lookRotation(vg::Vec3{facing.x, 0.0f, facing.z}.normalized()));
  if (vg::Rigidbody* body = car->MainRigidbody()) {
    body->setPosition(start);
    body->setRotation(carObject->transform().rotation());
    // A car reused from the pool may still carry the speed of its last trip.
    body->setVelocity(vg::Vec3::zero());
    body->setAngularVelocity(vg::Vec3::zero());
  }
  // A robot in disguise drives alone.
  if (!driverTemplate.getComponent<TransformerAutopilot>()) SeatFigure(*car, carTemplate.name());
  PlaceDriver(*car, driverTemplate, police, point, to, line);
  return car;
}

// Seats a visible figure in the car, chosen by the car template's name. The car takes over the
// figure's faction where both have a status. Each missing piece ends the work early and leaves the
// car usable without a figure.
void TrafficManager::SeatFigure(DrivableVehicle& car, const std::string& carTemplate) {
  VehicleDriversWeight* weights = DriversWeight.get();
  vg::SceneObject* figureTemplate = weights ? weights->GetVehicleDriver(carTemplate) : nullptr;
  // Without the seated-figure template the car comes without a figure.
  if (!figureTemplate) return;
  if (!figureTemplate->getComponent<IDummyDriver>()) {
    if (refusedTemplates.insert(figureTemplate->name()).second)
      vg::log::error("TrafficManager: figure template '" + figureTemplate->name() + "' has no seated figure",
                     &object());
    return;
  }
  PoolManager& pool = PoolManager::Instance();
  vg::SceneObject* figureObject =
      pool.GetFromPool(*figureTemplate, car.transform().position(), car.transform().rotation());
  IDummyDriver* figure = figureObject ? figureObject->getComponent<IDummyDriver>() : nullptr;
  if (!figure) {
    if (figureObject) pool.ReturnToPool(figureObject);
    return;
  }
  // Captures nothing that needs the heap: the figure is found under the car on its return.
  pool.AddBeforeReturnEvent(&car.object(), {figureObject, [](vg::SceneObject& carObject) {
                                              IDummyDriver* f = carObject.getComponentInChildren<IDummyDriver>(true);
                                              auto* c = dynamic_cast<vg::Component*>(f);
                                              // Only a figure still directly under the car goes
                                              // back with it. One that has been moved out from
                                              // under it is no longer the car's to return.
                                              if (c && c->transform().parent() == &carObject.transform() &&
                                                  PoolManager::Exists())
                                                PoolManager::Instance().ReturnToPool(&c->object());
                                            }});
  // The return callback above finds the figure through this parenting, so it must not be left out.
  figureObject->transform().setParent(&car.transform(), true);
  figure->InitDriver(car);
  if (HitEntity* status = figure->GetDriverStatus())
    if (IVehicleStatus* vs = car.GetVehicleStatus()) vs->SetFaction(status->Faction);
}

// Puts the driver in the car and arms the callbacks that undo it. A driver is a transformer, a
// chasing police autopilot or a lane driver, and each kind keeps its own count. Returning the car
// returns the driver too, and that runs the driver's own callback, which settles the count.
void TrafficManager::PlaceDriver(DrivableVehicle& car, vg::SceneObject& driverTemplate, bool police,
                                 RoadMapPoint& point, RoadMapPoint& to, int line) {
  PoolManager& pool = PoolManager::Instance();
  vg::SceneObject* anchor = car.VehiclePoints.TrafficDriverPosition.get();
  vg::Transform& at = anchor ? anchor->transform() : car.transform();
  vg::SceneObject* driverObject = pool.GetFromPool(driverTemplate, at.position(), at.rotation());
  TrafficDriver* driver = driverObject ? driverObject->getComponent<TrafficDriver>() : nullptr;
  Autopilot* autopilot = driverObject ? driverObject->getComponent<Autopilot>() : nullptr;
  if (!driver && !autopilot) {
    if (driverObject) pool.ReturnToPool(driverObject);
    return;
  }
  // TransformerAutopilot is also an Autopilot, so it has to be tested before the plain autopilot
  // branch or it would be counted as police.
  const bool transformer = dynamic_cast<TransformerAutopilot*>(autopilot) != nullptr;
  if (transformer) {
    ++currentTransformersCount;
    pool.AddBeforeReturnEvent(driverObject, {this, [this](vg::SceneObject& o) {
                                               if (Alive(this)) --currentTransformersCount;
                                               if (auto* a = o.getComponent<Autopilot>()) a->DeInit();
                                             }});
  } else if (autopilot) {
    ++currentCopsVehicleCount;
    pool.AddBeforeReturnEvent(driverObject, {this, [this](vg::SceneObject& o) {
                                               auto* a = o.getComponent<Autopilot>();
                                               // Without an Autopilot there is no slot to ask
                                               // about, so the count is left as it is.
                                               if (!a) return;
                                               // Counted once: by a dead driver's drop, by the crew's own
                                               // return, or here when the crew never left.
                                               if (Alive(this) && a->CopSlotHeld()) --currentCopsVehicleCount;
                                               if (a->DriverExit) a->ChangeDropedCopKillEvent();
                                               a->DeInit();
                                             }});
  } else {
    // Police in a lane driver's car are counted as police all the same.
    if (police) ++currentCopsVehicleCount;
    // police is captured as it was at the spawn, so a relation that has changed since does not
    // alter which count is lowered.
    pool.AddBeforeReturnEvent(driverObject, {this, [this, police](vg::SceneObject& o) {
                                               if (auto* d = o.getComponent<TrafficDriver>()) d->DeInit();
                                               if (police && Alive(this)) --currentCopsVehicleCount;
                                             }});
  }
  pool.AddBeforeReturnEvent(&car.object(), {driverObject, [](vg::SceneObject& carObject) {
                                              auto* c = carObject.getComponent<DrivableVehicle>();
                                              if (!c) return;
                                              // The faction came from the driver or figure, so it
                                              // is cleared for the car's next use unless someone
                                              // is registered as its current driver.
                                              if (!c->CurrentDriver)
                                                if (IVehicleStatus* vs = c->GetVehicleStatus())
                                                  vs->SetFaction(Faction::NoneFaction);
                                              // The search includes inactive objects, and as with
                                              // the figure only a direct child of the car is
                                              // returned.
                                              vg::Component* d = carObject.getComponentInChildren<TrafficDriver>(true);
                                              if (!d) d = carObject.getComponentInChildren<Autopilot>(true);
                                              if (d && d->transform().parent() == &carObject.transform() &&
                                                  PoolManager::Exists())
                                                PoolManager::Instance().ReturnToPool(&d->object());
                                            }});
  // Must be done for the car's return callback to find the driver.
  driverObject->transform().setParent(&car.transform(), true);
  vg::Rigidbody* body = car.MainRigidbody();
  if (!body) return;
  if (autopilot) {
    if (transformer)
      if (IVehicleStatus* vs = car.GetVehicleStatus()) vs->SetFaction(police ? Faction::Police : Faction::Transformer);
    autopilot->InitChase(*body);
    // The cooldown starts when the last permitted police car is placed, not with each one. With a
    // maximum of 4, the first four may follow each other freely, and a replacement then waits for
    // CopsSpawnCooldown.
    if (!transformer && currentCopsVehicleCount >= maxCopsVehicle) lastCopsSpawnTime = vg::Time::time();
    return;
  }
  if (police && currentCopsVehicleCount >= maxCopsVehicle) lastCopsSpawnTime = vg::Time::time();
  driver->Init(m_RoadMapCars, *body, anchor, point, to, line);
}

// Returning the car is enough: its callbacks send back the driver and figure and correct the
// counts.
void TrafficManager::TrafficVehicleOutOfRange(DrivableVehicle* vehicle, TrafficDriver*) {
  if (vehicle && PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&vehicle->object());
}

// Places one pedestrian from the sector's mix on a free sidewalk lane and returns 1 if it was
// placed. It either sends them after the player when their faction is hostile, or sets them
// walking from this point to a neighbouring one. The lane is settled before the prefab is drawn
// and the pool touched, so a full sidewalk costs little.
int TrafficManager::SpawnPedestrtianAtPoint(int sector, int pointIndex) {
  RoadMapPoint* point = m_RoadMapPedestrian.At(pointIndex);
  if (!point || point->links.empty() || !PoolManager::Exists()) return 0;
  const PrefabDistribution* mix = SectorMix(sector);
  if (!mix || mix->Chances.empty()) return 0;
  RoadMapPoint* to = BestDestinationPoint(m_RoadMapPedestrian, *point);
  if (!to) return 0;
  vg::Vec3 start, end;
  const int line = FreeLine(*point, *to, PedestrianFreeRadius, true, start, end);
  if (line < 0) return 0;
  vg::SceneObject* prefab = mix->GetRandomPrefab();
  if (!prefab || !prefab->getComponent<BaseNPC>()) return 0;
  PoolManager& pool = PoolManager::Instance();
  vg::SceneObject* o = pool.GetFromPool(*prefab, start, vg::Quat::identity());
  BaseNPC* npc = o ? o->getComponent<BaseNPC>() : nullptr;
  if (!npc) {
    if (o) pool.ReturnToPool(o);
    return 0;
  }
  spawnedNpcs.push_back(npc);
  ++currentPedestrianCount;
  // This callback both removes the entry and lowers the count, unlike the one in
  // TakePedestrianSlot.
  pool.AddBeforeReturnEvent(o, {this, [this](vg::SceneObject& obj) {
                                  if (!Alive(this)) return;
                                  auto* n = obj.getComponent<BaseNPC>();
                                  std::erase_if(spawnedNpcs, [n](const auto& r) { return !r || r.get() == n; });
                                  --currentPedestrianCount;
                                }});
  if (npc->WaterSensor) npc->WaterSensor->Reset();
  o->transform().setParent(&transform(), true);
  const vg::Vec3 facing = end - start;
  if (facing.sqrLength() > 1e-6f) o->transform().setRotation(vg::Quat::lookRotation(facing.normalized()));
  // Used when the pedestrian has no status of its own to name a faction.
  Faction faction = Faction::Civilian;
  if (BaseStatusNPC* status = npc->StatusNpc.get()) faction = status->Faction;
  const bool hostile = FactionsManager::Exists() &&
                       FactionsManager::Instance().GetPlayerRelations(faction) == Relations::Hostile;
  PlayerManager* players = PlayerManager::Instance();
  if (hostile && players && players->PlayerAsTarget() && npc->HasControllerOfType(BaseNPC::NPCControllerType::Smart)) {
    npc->BecomeSmart(players->PlayerAsTarget(), true);
    // Returns 1 because the pedestrian is already placed and counted, although no walking path was
    // set up.
    return 1;
  }
  if (!npc->HasControllerOfType(BaseNPC::NPCControllerType::Pedestrian)) return 1;
  // CalmDownCops switches a police officer back to this controller, so it is recorded before the
  // change.
  npc->QuietControllerType = BaseNPC::NPCControllerType::Pedestrian;
  if (auto* walker = dynamic_cast<PedestrianHumanoidController*>(
          npc->ChangeController(BaseNPC::NPCControllerType::Pedestrian)))
    walker->InitPedestrianPath(m_RoadMapPedestrian, *point, *to, line);
  return 1;
}

// Takes in a pedestrian that was not spawned here, so that it fills a place under the cap. The
// callback removes only the list entry; the count goes down through FreePedestrianSlot, which the
// owner of the slot has to call.
void TrafficManager::TakePedestrianSlot(BaseNPC& npc) {
  ++currentPedestrianCount;
  spawnedNpcs.push_back(&npc);
  if (PoolManager::Exists())
    PoolManager::Instance().AddBeforeReturnEvent(&npc.object(), {this, [this](vg::SceneObject& obj) {
                                  if (!Alive(this)) return;
                                                                   auto* n = obj.getComponent<BaseNPC>();
                                                                   std::erase_if(spawnedNpcs, [n](const auto& r) {
                                                                     return !r || r.get() == n;
                                                                   });
                                                                 }});
}

void TrafficManager::FreePedestrianSlot(BaseNPC&) { --currentPedestrianCount; }

// Ends the police response at once: officers go back to their quiet controller, and cars with an
// autopilot return to the pool. There is no camera check here, unlike in SendCooledPoliceBack.
// Both loops run over copies because returning a car changes the original list.
void TrafficManager::CalmDownCops() {
  for (auto& ref : std::vector<vg::Ref<BaseNPC>>(spawnedNpcs)) {
    BaseNPC* npc = ref.get();
    if (!npc || !npc->StatusNpc || npc->StatusNpc->Faction != Faction::Police) continue;
    npc->ChangeController(npc->QuietControllerType);
  }
  // Police (and robot) cars go back, all but the one the hero drives away in.
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  for (auto& ref : std::vector<vg::Ref<DrivableVehicle>>(spawnedVehicle)) {
    DrivableVehicle* car = ref.get();
    if (!car || !car->object().getComponentInChildren<Autopilot>(true)) continue;
    if (car->Controller()) continue;
    if (interactions && interactions->IsInVehicle() &&
        interactions->LastDrivableVehicle() == static_cast<IDrivableVehicle*>(car))
      continue;
    if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&car->object());
  }
}

// Sets one cap for both cars and pedestrians and cuts off the fraction: 12.9 gives 12 of each.
void TrafficManager::ChangeTrafficDensity(float value) {
  MaxCountVehicles = MaxCountPedestrians = static_cast<int>(value);
}

void TrafficManager::ResetTransformersSpawnTime() { lastTransformerSpawnTime = vg::Time::time(); }

// Runs on each slow update, so a value written to TransformerSpawnCooldown elsewhere lasts only
// until the next pass.
void TrafficManager::UpdateTransformerSpawnRate() {
  // Fast-spawn areas are not placed and there are no transformer cars: the designer value stays.
  TransformerSpawnCooldown = deffTransformerSpawnTime;
}

// ---- lane geometry ------------------------------------------------------------------

vg::Vec3 TrafficManager::CrossRoadShift(const RoadMapPoint& atPoint, vg::Vec3 lineDirection, float shiftValue) const {
  // Fewer than three links means a bend or a road's end, where lanes run right up to the point. At
  // a crossing they stop short in proportion to its lane count: a shift of 5 with 2 lanes leaves
  // 10 units.
  if (atPoint.links.size() < 3) return vg::Vec3::zero();
  return lineDirection * (shiftValue * static_cast<float>(atPoint.LineCount));
}

// Gives the sideways direction in which lanes are offset at normalPoint. On a plain road point
// with two links it is taken across the average of both road directions, so the lanes of the two
// legs meet in the bend. Elsewhere it is square to this leg alone. The vector is based on the
// direction from oppositePoint to normalPoint, so swapping the two flips its side.
vg::Vec3 TrafficManager::LineNormal(RoadMap& map, const RoadMapPoint& normalPoint, const RoadMapPoint& oppositePoint,
                                    float& turnRadius) const {
  const vg::Vec3 a = (normalPoint.Point - oppositePoint.Point).normalized();
  if (normalPoint.links.size() == 2) {
    const RoadMapPoint* first = map.At(normalPoint.links[0].index);
    // Picks the neighbour that is not oppositePoint, whichever of the two links it is.
    const RoadMapPoint* other = first == &oppositePoint ? map.At(normalPoint.links[1].index) : first;
    if (other) {
      const vg::Vec3 b = (other->Point - normalPoint.Point).normalized();
      // Stretches the offset at a bend so that the lane keeps its width. Straight on, a - b is
      // zero and the factor is 1; at a right angle it is about 1.41, just what a 45 degree mitre
      // needs.
      turnRadius = std::max(1.0f, (a - b).length());
      const vg::Vec3 mitre = a + b;
      // On a hairpin the two directions cancel out and have no usable average, so the plain normal
      // below is used.
      if (mitre.sqrLength() > 1e-8f) return vg::cross(mitre.normalized(), vg::Vec3::up());
    }
  }
  turnRadius = 1.0f;
  return vg::cross(a, vg::Vec3::up());
}

// Averages the width stored on the links in both directions, so either travel direction gets the
// same value. Widths 2 and 4 give 3; if only one link exists its width counts alone, and with none
// the result is 0.
float TrafficManager::CalculateSpacerLineWidth(RoadMap& map, const RoadMapPoint& first,
                                               const RoadMapPoint& second) const {
  const int fi = map.IndexOf(&first);
  const int si = map.IndexOf(&second);
  float sum = 0.0f;
  int found = 0;
  for (const RoadMapLink& l : first.links)
    if (l.index == si) {
      sum += l.SpacerLineWidth;
      ++found;
      break;
    }
  for (const RoadMapLink& l : second.links)
    if (l.index == fi) {
      sum += l.SpacerLineWidth;
      ++found;
      break;
    }
  return found ? sum / static_cast<float>(found) : 0.0f;
}

// Finds where a lane starts near from and ends near to. Lane centres lie half a lane in from their
// edge: with a RoadLineSize of 4, lane 2 sits 4 * 1.5 = 6 units from the centre line, plus the
// spacer width. Swapping from and to gives the opposite side of the road, which keeps the two
// directions apart.
void TrafficManager::CalcTargetPoint(RoadMap& map, const RoadMapPoint& from, const RoadMapPoint& to, int line,
                                     vg::Vec3& startLine, vg::Vec3& endLine) const {
  const vg::Vec3 d = (to.Point - from.Point).normalized();
  const float shift = RoadLineSize + OffsetFromCrossRoadPoint;
  float rTo = 1.0f, rFrom = 1.0f;
  const vg::Vec3 nTo = LineNormal(map, to, from, rTo);
  const vg::Vec3 nFrom = LineNormal(map, from, to, rFrom);
  const float w = CalculateSpacerLineWidth(map, from, to);
  const float lane = static_cast<float>(line) - 0.5f;
  const vg::Vec3 oTo = nTo * (RoadLineSize * lane * rTo) + nTo * w;
  const vg::Vec3 oFrom = nFrom * (RoadLineSize * lane * rFrom) + nFrom * w;
  // The offset is subtracted here and added for the start because the two normals point to
  // opposite sides. Both results therefore lie on the same side of the road.
  endLine = to.Point - CrossRoadShift(to, d, shift) - oTo + vg::Vec3::up() * LinePointUpShift;
  startLine = from.Point + CrossRoadShift(from, d, shift) + oFrom + vg::Vec3::up() * LinePointUpShift;
}

// Same construction as for cars, but with the sidewalk's own lane width, a crossing shift of just
// that width and no lift above the ground.
void TrafficManager::CalcTargetSidewalkPoint(RoadMap& map, const RoadMapPoint& from, const RoadMapPoint& to, int line,
                                             vg::Vec3& startLine, vg::Vec3& endLine) const {
  const vg::Vec3 d = (to.Point - from.Point).normalized();
  float rTo = 1.0f, rFrom = 1.0f;
  const vg::Vec3 nTo = LineNormal(map, to, from, rTo);
  const vg::Vec3 nFrom = LineNormal(map, from, to, rFrom);
  const float w = CalculateSpacerLineWidth(map, from, to);
  const float lane = static_cast<float>(line) - 0.5f;
  const vg::Vec3 oTo = nTo * (SideWalkLineSize * lane * rTo) + nTo * w;
  const vg::Vec3 oFrom = nFrom * (SideWalkLineSize * lane * rFrom) + nFrom * w;
  endLine = to.Point - CrossRoadShift(to, d, SideWalkLineSize) - oTo;
  startLine = from.Point + CrossRoadShift(from, d, SideWalkLineSize) + oFrom;
}

vg::Vec3 TrafficManager::CalcTargetSidewalkPoint(RoadMap& map, RoadMapPoint& from, RoadMapPoint& to, int line) {
  vg::Vec3 start, end;
  CalcTargetSidewalkPoint(map, static_cast<const RoadMapPoint&>(from), static_cast<const RoadMapPoint&>(to), line,
                          start, end);
  return end;
}

// Moves the route on by one leg, changing from, to and line in place. If there is no next point
// they are left as they were, so a caller can compare to see whether it advanced.
void TrafficManager::GetNextRoute(RoadMap& map, RoadMapPoint*& from, RoadMapPoint*& to, int& line) {
  if (!from || !to || to->links.empty()) return;
  const int fromIndex = map.IndexOf(from);
  const int count = static_cast<int>(to->links.size());
  int pick = vg::Random::range(0, count);
  // Avoids turning back while another link exists by taking the one after it. At a dead end the
  // only link leads back, and the route turns round.
  if (to->links[static_cast<size_t>(pick)].index == fromIndex && count > 1) pick = (pick + 1) % count;
  RoadMapPoint* next = map.At(to->links[static_cast<size_t>(pick)].index);
  if (!next) return;
  from = to;
  to = next;
  // from is already the point just reached. A new lane is drawn where the road widens or the point
  // is not a plain two-link one; otherwise the lane is kept as far as it exists, so lane 3 going
  // onto two lanes becomes lane 2.
  if (from->LineCount < to->LineCount || from->links.size() != 2)
    line = vg::Random::range(1, std::max(1, to->LineCount) + 1);
  else
    line = std::min(line, to->LineCount);
  // Lanes start at 1, even where a point's LineCount is 0.
  line = std::max(1, line);
}

// Picks a linked point at random, without ranking them by distance or direction. The result can be
// null, which callers check.
RoadMapPoint* TrafficManager::BestDestinationPoint(RoadMap& map, RoadMapPoint& point) {
  if (point.links.empty()) return nullptr;
  const int pick = vg::Random::range(0, static_cast<int>(point.links.size()));
  return map.At(point.links[static_cast<size_t>(pick)].index);
}

// Scans the whole map, so the cost grows with its size. Distances stay squared because only their
// order matters. Ties go to the lower index, and an empty map gives null.
RoadMapPoint* TrafficManager::ClosestOf(RoadMap& map, vg::Vec3 position) {
  RoadMapPoint* best = nullptr;
  float bestD = INFINITY;
  for (int i = 0; i < map.Count(); ++i) {
    const float d = (map[i].Point - position).sqrLength();
    if (d < bestD) {
      bestD = d;
      best = &map[i];
    }
  }
  return best;
}

RoadMapPoint* TrafficManager::FindClosestRoadPointFullSearch(vg::Vec3 position) {
  return ClosestOf(m_RoadMapCars, position);
}

RoadMapPoint* TrafficManager::FindClosestPedestrianPointFullSearch(vg::Vec3 position) {
  return ClosestOf(m_RoadMapPedestrian, position);
}

// Looks only at sidewalk points of the position's own sector, which is quick but can miss a nearer
// one just across the sector edge. Returns null off the grid or in a sector without points.
RoadMapPoint* TrafficManager::FindClosestPedestrianPoint(vg::Vec3 position) {
  if (!SectorManager::Exists()) return nullptr;
  const int s = SectorManager::Instance().GetSector(position);
  if (s < 0 || s >= static_cast<int>(sectorToSidewalkPoints.size())) return nullptr;
  RoadMapPoint* best = nullptr;
  float bestD = INFINITY;
  for (int i : sectorToSidewalkPoints[static_cast<size_t>(s)]) {
    const float d = (m_RoadMapPedestrian[i].Point - position).sqrLength();
    if (d < bestD) {
      bestD = d;
      best = &m_RoadMapPedestrian[i];
    }
  }
  return best;
}

// The sector lists used by the quick search exist for the manager's own pedestrian map, so another
// map goes straight to the full scan. That scan also steps in when the sector search finds
// nothing.
RoadMapPoint* TrafficManager::NearestSidewalkPoint(RoadMap& map, vg::Vec3 position) {
  if (&map == &m_RoadMapPedestrian)
    if (RoadMapPoint* p = FindClosestPedestrianPoint(position)) return p;
  return ClosestOf(map, position);
}

}  // namespace Game::Traffic
