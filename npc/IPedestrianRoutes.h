#pragma once
// The sidewalk network pedestrians walk along. The traffic manager implements
// it and registers itself while it lives; until then pedestrians stand where
// they were placed.
#include "core/RegisteredService.h"
#include "engine/math/Vec3.h"

class RoadMap;
class RoadMapPoint;

class IPedestrianRoutes : public RegisteredService<IPedestrianRoutes> {
 public:
  virtual ~IPedestrianRoutes() = default;
  virtual RoadMap* GetRoadMap() = 0;
  virtual RoadMapPoint* NearestSidewalkPoint(RoadMap& map, vg::Vec3 position) = 0;
  // Sidewalk lanes at a point (1 or more).
  virtual int LaneCount(RoadMap& map, RoadMapPoint& point) = 0;
  virtual RoadMapPoint* BestDestinationPoint(RoadMap& map, RoadMapPoint& from) = 0;
  // Where a pedestrian on lane line (1-based) heads when walking from -> to.
  virtual vg::Vec3 CalcTargetSidewalkPoint(RoadMap& map, RoadMapPoint& from, RoadMapPoint& to,
                                           int line) = 0;
  // The route after the current one: from, to and line are updated.
  virtual void GetNextRoute(RoadMap& map, RoadMapPoint*& from, RoadMapPoint*& to, int& line) = 0;
};
