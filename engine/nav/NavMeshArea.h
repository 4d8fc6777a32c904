#pragma once
// Marks the floor of the colliders on its object as a navigation area other
// than plain walkable ground (kerbside pads as "Sidewalk"): read when the mesh
// is built; agents weigh the area by their areaCosts.
#include <string>

#include "engine/core/Component.h"

namespace vg {

class NavMeshArea : public Component {
  VG_TYPE(NavMeshArea)
 public:
  std::string area = "Sidewalk";  // an area name of NavMesh::areaFromName

  // The area index; -1 for an unknown name (the floor stays plain walkable), said once.
  int Area() const;

 private:
  mutable bool warned_ = false;
};

}  // namespace vg
