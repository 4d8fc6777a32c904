/*
 * Registers the IsDebug and Distribution fields for reflection and contains no other logic.
 */
#include "vehicles/CivilianWeightObject.h"

#include "engine/core/Reflect.h"

void CivilianWeightObject::describe(vg::TypeBuilder<CivilianWeightObject>& b) {
  b.field("IsDebug", &CivilianWeightObject::IsDebug).field("Distribution", &CivilianWeightObject::Distribution);
}
VG_REGISTER(CivilianWeightObject, "CivilianWeightObject")
