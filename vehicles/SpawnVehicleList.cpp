/*
 * Registers the driver template and the car list as fields; it has no other behaviour.
 */
#include "vehicles/SpawnVehicleList.h"

#include "engine/core/Reflect.h"

void SpawnVehicleList::describe(vg::TypeBuilder<SpawnVehicleList>& b) {
  b.field("m_AutoPilotPrefab", &SpawnVehicleList::m_AutoPilotPrefab)
      .field("m_VehicleList", &SpawnVehicleList::m_VehicleList);
}
VG_REGISTER(SpawnVehicleList, "SpawnVehicleList")
