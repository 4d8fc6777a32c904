#pragma once
// Fills the active sectors around the viewer with traffic: civilian cars on
// the lanes, police cars while the hero is wanted, pedestrians on the
// sidewalks. Ten seconds after the scene starts it sorts both road maps by
// sector and builds a pedestrian mix per sector; then every 0.5 s it spawns
// at most one car and one pedestrian out of sight while below the caps.
// It owns the lane geometry every road user follows.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/ITrafficLimits.h"
#include "core/SlowUpdateProc.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "engine/math/Vec3.h"
#include "npc/IPedestrianRoutes.h"
#include "quests/ICalmPolice.h"
#include "vehicles/CopsSpawnLists.h"
#include "vehicles/IPedestrianSlots.h"
#include "vehicles/PrefabDistribution.h"
#include "vehicles/RoadMap.h"
#include "vehicles/SpawnVehicleList.h"

class BaseNPC;
class CivilianWeightObject;
class VehicleDriversWeight;
namespace Game::Vehicle {
class DrivableVehicle;
}

namespace Game::Traffic {

class TrafficDriver;

class TrafficManager : public vg::Component,
                       public ITrafficLimits,
                       public IPedestrianRoutes,
                       public IPedestrianSlots,
                       public ICalmPolice {
  VG_TYPE(TrafficManager)
 public:
  using SpawnAtPoint = int (TrafficManager::*)(int sector, int pointIndex);

  static constexpr float NodesMaxDistance = 50.0f;
  static constexpr float LinePointUpShift = 0.5f;
  static constexpr float StartDelay = 10.0f;
  static constexpr float SlowUpdatePeriod = 0.5f;
  static constexpr float PedestrianFreeRadius = 2.0f;
  static constexpr const char* NotInitializedText = "TrafficManager is not initialized";

  uint32_t CollisionDetectionLayes = 0;  // 0: cars, people and the hero
  float RoadLineSize = 3.0f;
  float OffsetFromCrossRoadPoint = 0.0f;
  vg::TemplateRef TransformerAutopilotPrefab;  // none yet
  SpawnVehicleList m_CitizenSpawnVehicles;
  CopsSpawnLists m_CopsSpawnList;
  std::vector<vg::TemplateRef> TransformerVehiclesPrefab;
  std::vector<vg::TemplateRef> OnlyPlayerVehicles;
  vg::Ref<VehicleDriversWeight> DriversWeight;  // the seated-figure choice
  int MaxCountVehicles = 5;
  int MaxCountPedestrians = 5;
  float SideWalkLineSize = 0.3f;
  bool DebugShowLines = false;
  std::string RoadMapCarsResource = "Config/RoadMapCars";
  std::string RoadMapPedestrianResource = "Config/RoadMapPedestrians";
  vg::Ref<vg::SceneObject> CiviliansWeightPoints;
  float CopsSpawnCooldown = 1.0f;
  int CopsPerStar = 1;
  float TransformerSpawnCooldown = 0.0f;
  int TransformersMaxCountOnHighLevel = 3;

  TrafficManager();
  ~TrafficManager() override;

  static TrafficManager& Instance();  // throws NotInitializedText when none
  static bool Exists();

  void awake() override;
  void fixedUpdate() override;
  void onDestroy() override;

  void AwakeDeferred();
  bool Awaked() const { return awaked; }
  bool CheckCopsSpawn();
  void CalmDownCops() override;
  void TakePedestrianSlot(BaseNPC& npc) override;
  void FreePedestrianSlot(BaseNPC& npc) override;
  void TakeCopVehicleSlot() { ++currentCopsVehicleCount; }
  void FreeCopVehicleSlot() { --currentCopsVehicleCount; }
  void TakeTransformerVehicleSlot() { ++currentTransformersCount; }
  void FreeTransformerVehicleSlot() { --currentTransformersCount; }
  void TrafficVehicleOutOfRange(Game::Vehicle::DrivableVehicle* vehicle, TrafficDriver* driver);
  void ChangeTrafficDensity(float value);
  void ResetTransformersSpawnTime();
  void UpdateTransformerSpawnRate();

  // ITrafficLimits: the quality settings apply a stored count.
  void SetMaxCountVehicles(int count) override { MaxCountVehicles = count; }
  void SetMaxCountPedestrians(int count) override { MaxCountPedestrians = count; }

  // ---- lane geometry ----
  void CalcTargetPoint(RoadMap& map, const RoadMapPoint& from, const RoadMapPoint& to, int line,
                       vg::Vec3& startLine, vg::Vec3& endLine) const;
  void CalcTargetSidewalkPoint(RoadMap& map, const RoadMapPoint& from, const RoadMapPoint& to, int line,
                               vg::Vec3& startLine, vg::Vec3& endLine) const;
  vg::Vec3 CrossRoadShift(const RoadMapPoint& atPoint, vg::Vec3 lineDirection, float shiftValue) const;
  vg::Vec3 LineNormal(RoadMap& map, const RoadMapPoint& normalPoint, const RoadMapPoint& oppositePoint,
                      float& turnRadius) const;
  float CalculateSpacerLineWidth(RoadMap& map, const RoadMapPoint& first, const RoadMapPoint& second) const;
  void GetNextRoute(RoadMap& map, RoadMapPoint*& from, RoadMapPoint*& to, int& line) override;
  RoadMapPoint* BestDestinationPoint(RoadMap& map, RoadMapPoint& point) override;
  RoadMapPoint* FindClosestRoadPointFullSearch(vg::Vec3 position);
  RoadMapPoint* FindClosestPedestrianPointFullSearch(vg::Vec3 position);
  RoadMapPoint* FindClosestPedestrianPoint(vg::Vec3 position);

  // ---- IPedestrianRoutes ----
  RoadMap* GetRoadMap() override { return m_RoadMapPedestrian.Count() ? &m_RoadMapPedestrian : nullptr; }
  RoadMapPoint* NearestSidewalkPoint(RoadMap& map, vg::Vec3 position) override;
  int LaneCount(RoadMap& map, RoadMapPoint& point) override { return point.LineCount; }
  vg::Vec3 CalcTargetSidewalkPoint(RoadMap& map, RoadMapPoint& from, RoadMapPoint& to, int line) override;

  // ---- spawning (public for tests and benchmarks) ----
  void SlowUpdate();
  // Once the hero is no longer wanted, police cars out of the camera's view go back.
  void SendCooledPoliceBack();
  int SpawnTraffic(int count, const std::vector<std::vector<int>>& sectorToPoints, SpawnAtPoint spawnAtPoint);
  int SpawnVehicleAtPoint(int sector, int pointIndex);
  int SpawnPedestrtianAtPoint(int sector, int pointIndex);
  // Places one car of carTemplate with its driver (and figure) on the lane from start
  // toward end of the leg point -> to; null when the templates do not fit.
  Game::Vehicle::DrivableVehicle* PlaceVehicle(vg::SceneObject& carTemplate, vg::SceneObject& driverTemplate,
                                               bool police, RoadMapPoint& point, RoadMapPoint& to, int line);

  RoadMap& CarMap() { return m_RoadMapCars; }
  RoadMap& PedestrianMap() { return m_RoadMapPedestrian; }
  int CurrentVehicleCount() const { return currentVehicleCount; }
  int CurrentCopsVehicleCount() const { return currentCopsVehicleCount; }
  int CurrentTransformersCount() const { return currentTransformersCount; }
  int CurrentPedestrianCount() const { return currentPedestrianCount; }
  int MaxCopsVehicle() const { return maxCopsVehicle; }
  const std::vector<vg::Ref<Game::Vehicle::DrivableVehicle>>& SpawnedVehicles() const { return spawnedVehicle; }
  const std::vector<vg::Ref<BaseNPC>>& SpawnedNpcs() const { return spawnedNpcs; }
  const PrefabDistribution* SectorMix(int sector) const;
  const std::vector<std::vector<int>>& SectorToRoadPoints() const { return sectorToRoadPoints; }
  const std::vector<std::vector<int>>& SectorToSidewalkPoints() const { return sectorToSidewalkPoints; }

 private:
  void InitDistribution();
  void SortBySectors(RoadMap& map, std::vector<std::vector<int>>& out);
  bool LaneFree(vg::Vec3 at, float radius) const;
  bool InActiveSector(vg::Vec3 at) const;
  // A lane (1-based) from point toward to whose start is free within radius, tried from a random
  // one on, with its ends; -1 when all are taken.
  int FreeLine(const RoadMapPoint& point, const RoadMapPoint& to, float radius, bool sidewalk,
               vg::Vec3& start, vg::Vec3& end);
  void SeatFigure(Game::Vehicle::DrivableVehicle& car, const std::string& carTemplate);
  void PlaceDriver(Game::Vehicle::DrivableVehicle& car, vg::SceneObject& driverTemplate, bool police,
                   RoadMapPoint& point, RoadMapPoint& to, int line);
  RoadMapPoint* ClosestOf(RoadMap& map, vg::Vec3 position);

  RoadMap m_RoadMapCars;
  RoadMap m_RoadMapPedestrian;
  int currentVehicleCount = 0;
  int currentCopsVehicleCount = 0;
  int maxCopsVehicle = 0;
  int currStarsCount = 0;
  int currentTransformersCount = 0;
  int currentPedestrianCount = 0;
  float lastTransformerSpawnTime = 0.0f;
  float lastCopsSpawnTime = -1000.0f;
  float deffTransformerSpawnTime = 0.0f;
  std::unique_ptr<SlowUpdateProc> slowUpdateProc;
  std::vector<std::vector<int>> sectorToRoadPoints;
  std::vector<std::vector<int>> sectorToSidewalkPoints;
  std::vector<PrefabDistribution> sectorToPedestrianDestribution;
  std::vector<bool> sectorHasMix;
  std::vector<CivilianWeightObject*> weightObjects;
  std::vector<int> activeSectors;
  std::vector<vg::Ref<BaseNPC>> spawnedNpcs;
  std::vector<vg::Ref<Game::Vehicle::DrivableVehicle>> spawnedVehicle;
  // A copy of spawnedVehicle to walk while returns change it; kept to reuse its room.
  std::vector<vg::Ref<Game::Vehicle::DrivableVehicle>> spawnedScratch;
  bool awaked = false;
  bool mixErrorShown = false;
  std::set<std::string> refusedTemplates;  // reported once each

  static vg::Ref<TrafficManager> instance;
};

}  // namespace Game::Traffic
