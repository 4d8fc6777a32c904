/*
 * Registers the recording feed with the engine's reflection, describing no fields.
 */
#include "tests/economy/PickUpTestKit.h"

#include "engine/core/Reflect.h"

namespace PickUpTests {
void RecordingFeed::describe(vg::TypeBuilder<RecordingFeed>&) {}
}  // namespace PickUpTests
VG_REGISTER(PickUpTests::RecordingFeed, "TestRecordingFeed")
