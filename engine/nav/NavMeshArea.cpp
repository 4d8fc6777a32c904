/*
 * Looks the area name up afresh on every call, so a changed name counts at once; the error is
 * logged once per component, even if another bad name follows.
 */
#include "engine/nav/NavMeshArea.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/nav/NavMesh.h"

namespace vg {

void NavMeshArea::describe(TypeBuilder<NavMeshArea>& b) { b.field("area", &NavMeshArea::area); }
VG_REGISTER(NavMeshArea, "NavMeshArea")

int NavMeshArea::Area() const {
  const int a = NavMesh::areaFromName(area);
  if (a < 0 && !warned_) {
    warned_ = true;
    log::error("NavMeshArea: unknown area \"" + area + "\"; the floor stays walkable", &object());
  }
  return a;
}

}  // namespace vg
