#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "engine/core/Reflect.h"
#include "engine/testing/TestWorld.h"
#include "player/CloakResetter.h"

namespace CloakTests {
// Stands in for the cape's simulation.
class Cape : public vg::Component {
  VG_TYPE(Cape)
};
}  // namespace CloakTests

void CloakTests::Cape::describe(vg::TypeBuilder<Cape>&) {}
VG_REGISTER(CloakTests::Cape, "Tests.Cape")

namespace {

TEST(CloakResetter, EnablingSwitchesTheCapeOffForTheGivenFrames) {
  for (int frames : {1, 3}) {
    vg::TestWorld world;
    GameManager::ShowDebugs = true;
    auto* hero = world.create("Cloak");
    hero->setActive(false);
    auto* cape = hero->addComponent<CloakTests::Cape>();
    auto* resetter = hero->addComponent<CloakResetter>();
    resetter->Frames = frames;
    resetter->DebugLog = true;
    hero->setActive(true);
    EXPECT_EQ(resetter->cloak.get(), cape);  // its own cape when none is set
    for (int i = 0; i < frames; ++i) {
      EXPECT_FALSE(cape->enabled()) << frames << " frame " << i;
      world.frames(1);
    }
    EXPECT_TRUE(cape->enabled()) << frames;
    EXPECT_TRUE(world.log().contains("Cloak reseted"));

    // Hidden half-way through a reset: the cape is on again.
    hero->setActive(false);
    hero->setActive(true);
    EXPECT_FALSE(cape->enabled());
    hero->setActive(false);
    EXPECT_TRUE(cape->enabled());
    GameManager::ShowDebugs = false;
  }
}

}  // namespace
