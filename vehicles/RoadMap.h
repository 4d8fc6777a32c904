#pragma once
// A road or sidewalk map: the list of points, each referring to its
// neighbours by index. Read from "Config/RoadMapCars" and
// "Config/RoadMapPedestrians" (written at build time from the city's graph).
#include <string>

#include "core/BaseListScriptable.h"
#include "vehicles/RoadMapPoint.h"

class RoadMap : public BaseListScriptable<RoadMapPoint> {
  VG_TYPE(RoadMap)
 public:
  std::string Name;  // for messages

  // Points from a JSON object {"m_Details": [...]}. Links to missing points
  // or to the point itself are dropped, lane counts below 1 become 1 and
  // points with non-finite values refuse the map: false with the error
  // logged once, naming the map and the point; the points are then empty.
  bool LoadFromText(const std::string& jsonText, const std::string& where);
  // The text resource by name ("Config/RoadMapCars"); false when missing or refused.
  bool LoadResource(const std::string& resourceName);
  std::string ToText() const;

  // The index of a point of this map, else -1.
  int IndexOf(const RoadMapPoint* point) const;
  // The point at index, else null.
  RoadMapPoint* At(int index);
  const RoadMapPoint* At(int index) const;
  // The neighbour behind link i of point, else null.
  RoadMapPoint* Linked(const RoadMapPoint& point, int link);
};
