/*
 * Registers TestSmartBrain by name, with the reflected data of BaseControllerNPC and nothing
 * added.
 */
#include "NpcWorld.h"
#include "engine/core/Reflect.h"

namespace npc_test {
void TestSmartBrain::describe(vg::TypeBuilder<TestSmartBrain>& b) {
  b.inherit<BaseControllerNPC>();
}
}  // namespace npc_test
VG_REGISTER(npc_test::TestSmartBrain, "TestSmartBrain")
