#pragma once
// What one kind of traffic spawns: the driver template and the cars.
#include "engine/core/TemplateRef.h"
#include "vehicles/CarList.h"

class SpawnVehicleList {
  VG_TYPE(SpawnVehicleList)
 public:
  vg::TemplateRef m_AutoPilotPrefab;  // the driver: a TrafficDriver for civilians, an Autopilot for police
  CarList m_VehicleList;
};
