/*
 * Picks a random template from the list, using either the engine's shared generator or one the
 * caller passes in.
 */
#include "vehicles/CarList.h"

#include "engine/core/Reflect.h"
#include "engine/math/Random.h"

void CarList::describe(vg::TypeBuilder<CarList>& b) {
  b.field("m_Details", &CarList::m_Details);
}
VG_REGISTER(CarList, "CarList")

vg::SceneObject* CarList::GetRandomVehicle() const {
  return GetRandomVehicle(vg::Random::global());
}

vg::SceneObject* CarList::GetRandomVehicle(vg::Random& random) const {
  // Returns before drawing, so an empty list leaves the generator's sequence untouched.
  if (m_Details.empty()) return nullptr;
  return m_Details[static_cast<size_t>(random.rangeInt(0, Count()))].get();
}
