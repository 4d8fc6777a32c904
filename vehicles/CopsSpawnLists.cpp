/*
 * Picks the spawn list for a star count, holding out-of-range counts to the nearest end.
 */
#include "vehicles/CopsSpawnLists.h"

#include <algorithm>

#include "engine/core/Reflect.h"

void CopsSpawnLists::describe(vg::TypeBuilder<CopsSpawnLists>& b) {
  b.field("m_Details", &CopsSpawnLists::m_Details);
}
VG_REGISTER(CopsSpawnLists, "CopsSpawnLists")

const SpawnVehicleList* CopsSpawnLists::GetListByStar(int stars) const {
  if (m_Details.empty()) return nullptr;
  const int last = static_cast<int>(m_Details.size()) - 1;
  // With 5 entries, 0 stars gives index 0, 3 stars index 2 and 9 stars index 4.
  return &m_Details[static_cast<size_t>(std::clamp(stars - 1, 0, last))];
}
