/*
 * Binds a stat bonus's type and amount to their data keys.
 */
#include "economy/StatAttribute.h"

#include "engine/core/Reflect.h"

void StatAttribute::describe(vg::TypeBuilder<StatAttribute>& b) {
  b.field("statType", &StatAttribute::statType).field("value", &StatAttribute::value);
}
VG_REGISTER(StatAttribute, "StatAttribute")
