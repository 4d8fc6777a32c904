#pragma once
// The quiet brain of a pedestrian: walks the sidewalk routes point to point
// and turns back when held up too long. Without a route network it stands.
#include <memory>

#include "npc/SimpleHumanoidController.h"

class RoadMap;
class RoadMapPoint;
class SlowUpdateProc;

class PedestrianHumanoidController : public SimpleHumanoidController {
  VG_TYPE(PedestrianHumanoidController)
 public:
  static constexpr float SlowUpdatePeriod = 0.5f;
  static constexpr float StayTimeout = 4.0f;  // seconds held up before turning back

  PedestrianHumanoidController();
  ~PedestrianHumanoidController() override;

  void awake() override;
  void fixedUpdate() override;

  void Init(BaseNPC& controlledNPC) override;
  void DeInit() override;
  // The traffic manager's spawn: the route to walk and the lane (1-based).
  void InitPedestrianPath(RoadMap& map, RoadMapPoint& fromPoint, RoadMapPoint& toPoint, int line);

  RoadMapPoint* CurrentFromPoint() const { return currentFromPoint; }
  RoadMapPoint* CurrentToPoint() const { return currentToPoint; }
  int CurrentLine() const { return currentLine; }

 private:
  void RecalcMovePoint();
  void SlowUpdate();

  std::unique_ptr<SlowUpdateProc> slowUpdateProc;
  RoadMapPoint* currentFromPoint = nullptr;
  RoadMapPoint* currentToPoint = nullptr;
  RoadMap* m_Map = nullptr;
  int currentLine = 1;
  float stayingTime = 0.0f;
};
