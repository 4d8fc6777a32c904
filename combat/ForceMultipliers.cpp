/*
 * Exposes the push factors as fields, each under the exact name of its struct member, hevyVehicle
 * included. Fields left unset keep the defaults given in the struct.
 */
#include "combat/ForceMultipliers.h"

#include "engine/core/Reflect.h"

void ForceMultipliers::describe(vg::TypeBuilder<ForceMultipliers>& b) {
  b.field("none", &ForceMultipliers::none)
      .field("car", &ForceMultipliers::car)
      .field("motorcycle", &ForceMultipliers::motorcycle)
      .field("human", &ForceMultipliers::human)
      .field("ragdoll", &ForceMultipliers::ragdoll)
      .field("PDO", &ForceMultipliers::PDO)
      .field("hevyVehicle", &ForceMultipliers::hevyVehicle);
}
VG_REGISTER(ForceMultipliers, "ForceMultipliers")
