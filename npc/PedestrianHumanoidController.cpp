/*
 * Walks a pedestrian along a route held as two road points and a lane. The route comes either from
 * outside through InitPedestrianPath or from a search in Init, and both turn it into a MovePoint
 * for the base class to use. A slow tick driven by fixedUpdate then moves on to the next route on
 * arrival, or swaps the two ends after a long halt. DeInit forgets the route.
 */
#include "npc/PedestrianHumanoidController.h"

#include <algorithm>
#include <utility>

#include "core/SlowUpdateProc.h"
#include "engine/core/Reflect.h"
#include "engine/math/Random.h"
#include "npc/BaseNPC.h"
#include "npc/DummyNPCSensor.h"
#include "npc/IPedestrianRoutes.h"

void PedestrianHumanoidController::describe(vg::TypeBuilder<PedestrianHumanoidController>& b) {
  b.inherit<SimpleHumanoidController>();
}
VG_REGISTER(PedestrianHumanoidController, "PedestrianHumanoidController")

PedestrianHumanoidController::PedestrianHumanoidController() = default;
// Defined here, where SlowUpdateProc is a complete type: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
PedestrianHumanoidController::~PedestrianHumanoidController() = default;

void PedestrianHumanoidController::awake() {
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, SlowUpdatePeriod);
}

void PedestrianHumanoidController::fixedUpdate() {
  if (IsInited) slowUpdateProc->ProceedOnFixedUpdate();
}

void PedestrianHumanoidController::Init(BaseNPC& controlledNPC) {
  SimpleHumanoidController::Init(controlledNPC);
  if (currentFromPoint) return;  // the traffic manager gave the route already
  IPedestrianRoutes* routes = IPedestrianRoutes::Current();
  if (!routes) return;
  RoadMap* map = routes->GetRoadMap();
  if (!map) return;
  RoadMapPoint* from = routes->NearestSidewalkPoint(*map, controlledNPC.transform().position());
  if (!from) return;
  RoadMapPoint* to = routes->BestDestinationPoint(*map, *from);
  if (!to) return;
  // At least one lane, so that a count of zero still leaves lane 1 to draw.
  const int lanes = std::max(1, routes->LaneCount(*map, *from));
  // Fields are filled only once both ends are known, so a failed search leaves no half route
  // behind.
  m_Map = map;
  currentFromPoint = from;
  currentToPoint = to;
  currentLine = vg::Random::global().rangeInt(1, lanes + 1);
  RecalcMovePoint();
}

void PedestrianHumanoidController::InitPedestrianPath(RoadMap& map, RoadMapPoint& fromPoint,
                                                      RoadMapPoint& toPoint, int line) {
  m_Map = &map;
  currentFromPoint = &fromPoint;
  currentToPoint = &toPoint;
  currentLine = line;
  RecalcMovePoint();
}

void PedestrianHumanoidController::DeInit() {
  // Init keeps a route it finds already set, so one left here would be walked again after the next
  // Init.
  currentFromPoint = nullptr;
  currentToPoint = nullptr;
  m_Map = nullptr;
  stayingTime = 0.0f;
  SimpleHumanoidController::DeInit();
}

void PedestrianHumanoidController::RecalcMovePoint() {
  IPedestrianRoutes* routes = IPedestrianRoutes::Current();
  if (routes && m_Map && currentFromPoint && currentToPoint)
    MovePoint =
        routes->CalcTargetSidewalkPoint(*m_Map, *currentFromPoint, *currentToPoint, currentLine);
  stayingTime = 0.0f;
}

void PedestrianHumanoidController::SlowUpdate() {
  if (!currentFromPoint || !IsInited) return;
  IPedestrianRoutes* routes = IPedestrianRoutes::Current();
  if (!routes || !m_Map) return;
  const DummyNPCSensor* sensor = ObstacleSensor.get();
  const bool clear = !sensor || sensor->CanMove();
  BaseNPC* npc = CurrentControlledNpc.get();
  // Without a body the distance stays zero, which counts as arrived.
  vg::Vec3 toPoint = npc ? MovePoint - npc->transform().position() : vg::Vec3::zero();
  // Height is left out, so a slope or a raised kerb does not delay arrival.
  toPoint.y = 0.0f;
  // Standing still is not arriving: one held up short of the point (a lamp post in the
  // way) would otherwise cut across the block toward the next point.
  const bool arrived = toPoint.length() <= StoppingDistance + 0.5f;
  if (!isMoving && clear && arrived) {
    // At the point: on to the next route.
    routes->GetNextRoute(*m_Map, currentFromPoint, currentToPoint, currentLine);
    // The call can change both ends; if either comes back null there is no point to compute.
    if (!currentFromPoint || !currentToPoint) return;
    RecalcMovePoint();
  }
  // Tested before this tick's time is added: standing from zero, the ninth tick brings the count
  // to 4.5 s and the tenth turns back. The swap resets the count, and a tick that still stands
  // then adds 0.5.
  if (stayingTime > StayTimeout) {
    std::swap(currentFromPoint, currentToPoint);
    RecalcMovePoint();
  }
  if (isMoving)
    stayingTime = 0.0f;
  else
    stayingTime += SlowUpdatePeriod;
}
