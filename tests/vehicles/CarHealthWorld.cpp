/*
 * Gives the two recording components empty type descriptions and registers them with the engine
 * under names used by tests.
 */
#include "CarHealthWorld.h"

#include "engine/core/Reflect.h"

namespace car_health_test {
void RecordingBlast::describe(vg::TypeBuilder<RecordingBlast>&) {}
void RecordingAiDriver::describe(vg::TypeBuilder<RecordingAiDriver>&) {}
}  // namespace car_health_test

VG_REGISTER(car_health_test::RecordingBlast, "TestRecordingBlast")
VG_REGISTER(car_health_test::RecordingAiDriver, "TestRecordingAiDriver")
