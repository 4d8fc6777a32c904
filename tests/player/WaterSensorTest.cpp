/*
 * Checks how the sensors tell whether a body is in water and what ground or water lies below it.
 * WaterWorld builds flat boxes as ground or as water triggers. The WaterSensor tests call the
 * trigger handlers by hand and then refresh the state, while the SurfaceSensor tests place a body
 * and let fixed steps run the sensing.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/TestWorld.h"
#include "player/SurfaceSensor.h"
#include "player/WaterSensor.h"

namespace {

struct WaterWorld {
  vg::TestWorld world;

  // A box of the given top height; water volumes are triggers on "Water".
  vg::BoxCollider* Box(const char* name, vg::Vec3 center, float top, bool water) {
    auto* o = world.create(name);
    // The box is one unit high, so its centre sits half a unit below the wanted top. The y of the
    // given center is not used.
    o->transform().setPosition({center.x, top - 0.5f, center.z});
    auto* box = o->addComponent<vg::BoxCollider>();
    box->size = {4, 1, 4};
    if (water) {
      o->setLayer(vg::layers::nameToLayer("Water"));
      box->setTrigger(true);
    }
    return box;
  }
};

TEST(WaterSensor, CountsOverlappingVolumesAndNeverBelowZero) {
  WaterWorld w;
  auto* a = w.Box("Lake", {100, 0, 0}, 1.0f, true);
  auto* b = w.Box("Canal", {110, 0, 0}, 2.0f, true);
  auto* sensor = w.world.add<WaterSensor>("Sensor");

  sensor->onTriggerEnter(*a);
  sensor->onTriggerEnter(*b);
  // The enter and exit calls keep the count; CheckSurface is called before the in-water answer and
  // the height are read.
  sensor->CheckSurface();
  EXPECT_TRUE(sensor->InWater());
  EXPECT_FLOAT_EQ(sensor->CurrWaterSurfaceHeight(), 1.5f);  // the last volume's object height

  sensor->onTriggerExit(*a);
  sensor->CheckSurface();
  EXPECT_TRUE(sensor->InWater());

  sensor->onTriggerExit(*b);
  // This exit has no matching enter. The count must stop at 0, since at -1 the next volume entered
  // would only bring it back to 0 and go unnoticed.
  sensor->onTriggerExit(*b);
  sensor->CheckSurface();
  EXPECT_FALSE(sensor->InWater());
  EXPECT_EQ(sensor->WaterTriggersCount(), 0);
}

TEST(WaterSensor, TheSameVolumeTwiceInARowCountsOnce) {
  WaterWorld w;
  auto* a = w.Box("Lake", {100, 0, 0}, 1.0f, true);
  auto* sensor = w.world.add<WaterSensor>("Sensor");
  sensor->onTriggerEnter(*a);
  // Were the repeat counted, the single exit below would leave one volume behind and the sensor
  // would stay in water.
  sensor->onTriggerEnter(*a);
  EXPECT_EQ(sensor->WaterTriggersCount(), 1);
  sensor->onTriggerExit(*a);
  sensor->CheckSurface();
  EXPECT_FALSE(sensor->InWater());
}

TEST(WaterSensor, IgnoresTriggersOffTheWaterLayerAndResetsClean) {
  WaterWorld w;
  auto* zone = w.Box("Zone", {100, 0, 0}, 1.0f, false);
  auto* lake = w.Box("Lake", {120, 0, 0}, 3.0f, true);
  auto* sensor = w.world.add<WaterSensor>("Sensor");
  sensor->onTriggerEnter(*zone);
  EXPECT_EQ(sensor->WaterTriggersCount(), 0);
  sensor->onTriggerEnter(*lake);
  // No CheckSurface call is needed on this path: after Init the sensor already reports the lake.
  sensor->Init();
  EXPECT_TRUE(sensor->InWater());
  sensor->Reset();
  EXPECT_FALSE(sensor->InWater());
  EXPECT_EQ(sensor->CurrWaterSurfaceHeight(), WaterSensor::defaultSurfaceHeight);
  EXPECT_EQ(sensor->WaterTriggersCount(), 0);
}

struct SurfaceCase {
  const char* what;
  vg::Vec3 at;
  bool inWater, aboveGround, aboveWater;
  float groundHeight, waterHeight;
};

TEST(SurfaceSensor, FindsGroundAndWaterBelow) {
  // Over the lake, the body at 1.5 has the water top at 0.25 and the bed at -1 below it, so both
  // are found. Swimming at 0.0 puts it under the water top, so aboveWater is false while the bed
  // still counts as ground.
  const SurfaceCase cases[] = {
      {"street", {0, 1.5f, 0}, false, true, false, 0.5f, WaterSensor::defaultSurfaceHeight},
      {"over the lake", {20, 1.5f, 0}, false, true, true, -1.0f, 0.25f},
      {"swimming", {20, 0.0f, 0}, true, true, false, -1.0f, 0.25f},
  };
  for (const auto& c : cases) {
    WaterWorld w;
    w.Box("Street", {0, 0, 0}, 0.5f, false);
    auto* lake = w.Box("Lake", {20, 0, 0}, 0.25f, true);
    w.Box("Lakebed", {20, 0, 0}, -1.0f, false);
    auto* o = w.world.create("Body");
    o->transform().setPosition(c.at);
    auto* sensor = o->addComponent<SurfaceSensor>();
    if (c.inWater) sensor->onTriggerEnter(*lake);  // as the volume would report
    w.world.fixedSteps(3);
    EXPECT_EQ(sensor->InWater(), c.inWater) << c.what;
    EXPECT_EQ(sensor->AboveGround(), c.aboveGround) << c.what;
    EXPECT_EQ(sensor->AboveWater(), c.aboveWater) << c.what;
    if (c.aboveGround) {
      EXPECT_FLOAT_EQ(sensor->CurrGroundSurfaceHeight(), c.groundHeight) << c.what;
    }
    // The water height is compared only for bodies out of the water, so the 0.25 in the swimming
    // row goes unchecked.
    if (!c.inWater) {
      EXPECT_FLOAT_EQ(sensor->CurrWaterSurfaceHeight(), c.waterHeight) << c.what;
    }
  }
}

TEST(SurfaceSensor, WithNothingBelowTheHeightsKeepTheirLastValues) {
  WaterWorld w;
  w.Box("Lake", {0, 0, 0}, 0.25f, true);
  w.Box("Lakebed", {0, 0, 0}, -1.0f, false);
  auto* o = w.world.create("Body");
  o->transform().setPosition({0, 1.0f, 0});
  auto* sensor = o->addComponent<SurfaceSensor>();
  w.world.fixedSteps(3);
  ASSERT_TRUE(sensor->AboveWater());
  // From 40 units up, both surfaces are out of the sensor's reach. The flags must drop, while the
  // heights keep what was found from 1.0.
  o->transform().setPosition({0, 40.0f, 0});
  w.world.fixedSteps(3);
  EXPECT_FALSE(sensor->AboveGround());
  EXPECT_FALSE(sensor->AboveWater());
  EXPECT_FLOAT_EQ(sensor->CurrGroundSurfaceHeight(), -1.0f);
  EXPECT_FLOAT_EQ(sensor->CurrWaterSurfaceHeight(), 0.25f);
}

}  // namespace
