/*
 * Registers RectMask with an empty description, so it reflects no fields.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/Reflect.h"

namespace vg {

void RectMask::describe(TypeBuilder<RectMask>&) {}
VG_REGISTER(RectMask, "RectMask")

}  // namespace vg
