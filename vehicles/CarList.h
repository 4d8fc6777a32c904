#pragma once
// A list of car templates (each with a DrivableVehicle) to spawn from.
#include <vector>

#include "core/BaseListScriptable.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeRegistry.h"

namespace vg {
class Random;
class SceneObject;
}  // namespace vg

class CarList : public BaseListScriptable<vg::TemplateRef> {
  VG_TYPE(CarList)
 public:
  // A uniform pick; null for an empty list.
  vg::SceneObject* GetRandomVehicle() const;
  vg::SceneObject* GetRandomVehicle(vg::Random& random) const;
};
