#pragma once
// What one kind of traffic spawns: the driver template and the cars.
#include "engine/core/TemplateRef.h"
#include "vehicles/CarList.h"

class SpawnVehicleList {
  VG_TYPE(SpawnVehicleList)
 public:
  vg::TemplateRef m_AutoPilotPrefab;  // the driver: a TrafficDriver (an autopilot once there is one)
  CarList m_VehicleList;
};
