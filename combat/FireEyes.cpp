/*
 * Adds the SecondMuzzle field to a ranged weapon and registers the type.
 */
#include "combat/FireEyes.h"

#include "engine/core/Reflect.h"

void FireEyes::describe(vg::TypeBuilder<FireEyes>& b) {
  b.inherit<RangedWeapon>();
  b.field("SecondMuzzle", &FireEyes::SecondMuzzle);
}
VG_REGISTER(FireEyes, "FireEyes")
