/*
 * Drives ambient sound zones by moving a hero object and letting simulated time pass, then reads
 * whether the zone plays, mutes or fades. The fixture supplies what a zone works with: a pool
 * manager, an emitter template and a component that hands out the hero. Sphere zones are tested by
 * distance, box zones by a trigger around them. Zones react at intervals, so a move is judged only
 * after heroAt() has let 0.6 s pass.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/AmbientSoundPoint.h"
#include "core/GameplayUtils.h"
#include "core/IPlayerLocator.h"
#include "core/PoolManager.h"
#include "core/SoundManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/Templates.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"

namespace {

class HeroLocator : public vg::Component, public IPlayerLocator {
  VG_TYPE(HeroLocator)
 public:
  vg::Ref<vg::SceneObject> hero;
  vg::SceneObject* PlayerObject() override { return hero.get(); }
};
void HeroLocator::describe(vg::TypeBuilder<HeroLocator>&) {}
VG_REGISTER(HeroLocator, "TestHeroLocator")

AmbientSoundPoint::AmbientPoint point(float minVolume, float maxVolume) {
  AmbientSoundPoint::AmbientPoint p;
  p.Name = "Birds";
  p.AmbientSound = "EngineHum";
  p.MinVolume = minVolume;
  p.MaxVolume = maxVolume;
  return p;
}

class AmbientSoundPointTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so world can already take objects. The hero starts 50
  // m out, beyond the switching distances used below.
  AmbientSoundPointTest() {
    GameplayUtils::Reset();
    SoundManager::ResetInstance();
    world.add<PoolManager>("PoolManager");
    auto* emitter = world.engine().templates().create("AmbientEmitter");
    emitter->addComponent<vg::AudioSource>()->playOnAwake = false;
    hero = world.create("Hero");
    hero->transform().setPosition({50, 0, 0});
    world.add<HeroLocator>("Locator")->hero = hero;
  }
  ~AmbientSoundPointTest() override {
    SoundManager::ResetInstance();
    GameplayUtils::Reset();
  }

  AmbientSoundPoint* zone(AmbientSoundPoint::ZoneType type, float distance,
                          std::vector<AmbientSoundPoint::AmbientPoint> points,
                          vg::SceneObject* parent = nullptr) {
    auto* o = world.create("Zone", parent);
    // The fields are set while the object is inactive, so the component first wakes with its type,
    // distance and points already in place.
    o->setActive(false);
    auto* z = o->addComponent<AmbientSoundPoint>();
    z->CurrZoneType = type;
    z->SwitchingDistance = distance;
    z->BoxRect = {4, 6, 8};
    z->AmbiantPointPrefab = vg::TemplateRef("AmbientEmitter");
    z->AmbientPoints = std::move(points);
    o->setActive(true);
    return z;
  }
  void heroAt(vg::Vec3 p) {
    hero->transform().setPosition(p);
    world.seconds(0.6f);  // one distance check at least
  }

  vg::TestWorld world;
  vg::SceneObject* hero = nullptr;
};

TEST_F(AmbientSoundPointTest, SphereZonePlaysWhileTheHeroIsInsideAndFadesNearItsEdge) {
  AmbientSoundPoint* z = zone(AmbientSoundPoint::ZoneType::Sphere, 10, {point(0, 1)});
  world.seconds(0.6f);
  ASSERT_TRUE(z->Initialized());
  EXPECT_EQ(z->AmbientPoints[0].AudioSource->object().name(), "Zone_0");
  struct Case {
    float x;
    bool playing, muting;
  };
  // With a distance of 10 the zone still plays at 9.5 while muting, is silent at 12 and comes back
  // unmuted at 3. The cases run on one zone, so each starts from the state the last one left.
  for (const Case& c : {Case{5, true, false}, Case{9.5f, true, true}, Case{12, false, true},
                        Case{3, true, false}}) {
    heroAt({c.x, 0, 0});
    EXPECT_EQ(z->IsPlaing(), c.playing) << c.x;
    EXPECT_EQ(z->AmbientPoints[0].AudioSource->isPlaying(), c.playing) << c.x;
    EXPECT_EQ(z->Muting(), c.muting) << c.x;
  }
}

TEST_F(AmbientSoundPointTest, FadeMovesEveryPointAndEndsOnlyWhenAllHaveArrived) {
  // The quiet point comes first: it arrives long before the loud one.
  AmbientSoundPoint* z =
      zone(AmbientSoundPoint::ZoneType::Sphere, 10, {point(0, 0.05f), point(0, 1)});
  world.seconds(0.6f);
  int passes = 0;
  // The cap on passes ends the loop if the fade never finishes. An unfinished pass must already
  // have lifted the loud point above 0, which fails if the fade stalls at the quiet one.
  while (!z->FadePass(0.1f, false) && passes < 10000) {
    ++passes;
    EXPECT_GT(z->AmbientPoints[1].CurrentVolume, 0.0f);
  }
  for (const auto& p : z->AmbientPoints)
    EXPECT_NEAR(p.AudioSource->volume, p.MaxVolume, AmbientSoundPoint::GoalTolerance);
  EXPECT_GT(passes, 0);
}

TEST_F(AmbientSoundPointTest, NestedPlayingZoneMutesTheOuterOne) {
  AmbientSoundPoint* outer = zone(AmbientSoundPoint::ZoneType::Sphere, 30, {point(0, 1)});
  AmbientSoundPoint* inner =
      zone(AmbientSoundPoint::ZoneType::Sphere, 5, {point(0, 1)}, &outer->object());
  world.seconds(0.6f);
  heroAt({1, 0, 0});
  // The outer zone's muting follows from the inner one's playing, so a second wait gives the outer
  // a check after the inner has changed.
  heroAt({1, 0, 0});
  EXPECT_TRUE(inner->IsPlaing());
  EXPECT_TRUE(outer->Muting());
  heroAt({8, 0, 0});
  heroAt({8, 0, 0});
  EXPECT_FALSE(inner->IsPlaing());
  EXPECT_FALSE(outer->Muting());
}

TEST_F(AmbientSoundPointTest, BoxZonePlaysOnEnteringAndFadesOutBeforeStoppingOnLeaving) {
  auto* body = hero->addComponent<vg::Rigidbody>();
  body->isKinematic = true;
  // Entering a box zone is a physics contact, so here the hero needs a collider; his position
  // alone serves the sphere tests.
  hero->addComponent<vg::SphereCollider>();
  AmbientSoundPoint* z = zone(AmbientSoundPoint::ZoneType::Box, 10, {point(0, 1)});
  world.seconds(0.6f);
  ASSERT_NE(z->BoxTrigger(), nullptr);
  // (4 + 6 + 8) / 3 = 6 replaces the 10 passed to zone().
  EXPECT_FLOAT_EQ(z->SwitchingDistance, 6.0f);  // mean of the sides
  EXPECT_FALSE(z->BoxTrigger()->enabled()) << "hero 50 m away";

  heroAt({10, 0, 0});
  EXPECT_TRUE(z->BoxTrigger()->enabled());
  EXPECT_FALSE(z->IsPlaing());
  heroAt({0, 0, 0});
  EXPECT_TRUE(z->IsPlaing());
  world.seconds(3.0f);
  const float loud = z->AmbientPoints[0].CurrentVolume;
  EXPECT_GT(loud, 0.0f);

  heroAt({10, 0, 0});
  EXPECT_TRUE(z->FadingOut());
  EXPECT_TRUE(z->IsPlaing());
  EXPECT_LT(z->AmbientPoints[0].CurrentVolume, loud);
  world.seconds(20.0f);
  EXPECT_FALSE(z->IsPlaing());
  EXPECT_FALSE(z->AmbientPoints[0].AudioSource->isPlaying());
}

}  // namespace
