/*
 * Registers the marker type with an empty description, since it has no fields.
 */
#include "core/CityObject.h"

#include "engine/core/Reflect.h"

void CityObject::describe(vg::TypeBuilder<CityObject>&) {}
VG_REGISTER(CityObject, "CityObject")
