#pragma once
// The police spawn lists, one per wanted-star count (the first for one star).
#include <vector>

#include "vehicles/SpawnVehicleList.h"

class CopsSpawnLists {
  VG_TYPE(CopsSpawnLists)
 public:
  std::vector<SpawnVehicleList> m_Details;

  // The entry at clamp(stars - 1, 0, count - 1); null for no entries.
  const SpawnVehicleList* GetListByStar(int stars) const;
};
