#pragma once
// Marks a static object under the city root that the stash switches with its sector.
#include "engine/core/Component.h"

class CityObject : public vg::Component {
  VG_TYPE(CityObject)
};
