/*
 * Checks how pick-ups are generated, capped, taken and returned to the pool, and what they give
 * the hero. One fixture drops money into a bare world and watches the pool, the wallet and the
 * feed; the other runs health and energy pick-ups against a hero's stats. In both, the manager is
 * built on an inactive object so that its template list is filled before activation. Most tests
 * then generate a pick-up, call its touch directly and compare the drop count, the taken mark and
 * the feed line; the sensor test goes through physics steps instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/WeaponEnums.h"
#include "core/PoolManager.h"
#include "core/SectorManager.h"
#include "economy/EnergyPickup.h"
#include "economy/HealthPickup.h"
#include "economy/MoneyPickup.h"
#include "economy/PickUpManager.h"
#include "economy/PlayerInfoManager.h"
#include "economy/StatsManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "player/CharacterSensor.h"
#include "tests/economy/PickUpTestKit.h"
#include "tests/player/HeroWorld.h"

namespace {

using PickUpTests::MakeTemplate;
using PickUpTests::RecordingFeed;

struct Drops : ::testing::Test {
  vg::TestWorld world;
  PoolManager* pool = nullptr;
  PlayerInfoManager* wallet = nullptr;
  RecordingFeed* feed = nullptr;
  PickUpManager* manager = nullptr;

  // The template must exist under its name and be listed in the manager before the manager's
  // object is activated, so the activation comes last.
  void SetUp() override {
    pool = world.add<PoolManager>("PoolManager");
    wallet = world.add<PlayerInfoManager>("Wallet");
    feed = world.add<RecordingFeed>("Feed");
    MakeTemplate<MoneyPickup>(world, "TestMoney");
    vg::SceneObject* o = world.create("PickUpManager");
    o->setActive(false);
    manager = o->addComponent<PickUpManager>();
    manager->Pickups = {vg::TemplateRef("TestMoney")};
    o->setActive(true);
  }

  // The result is in drop order, so index 0 is the oldest drop and the first one the cap sends
  // back.
  std::vector<PickUp*> DropMany(int n, vg::Vec3 at = {0, 0, 0}) {
    std::vector<PickUp*> out;
    for (int i = 0; i < n; ++i) out.push_back(manager->GenerateMoneyOnPoint(at));
    return out;
  }
  // True when the instance is back in the pool, that is, out of the world and no longer in use.
  bool Out(PickUp* p) { return !pool->IsTaken(&p->object()); }
};

// The cap is twenty placed drops. The twenty-first pushes out exactly one, so the count stays at
// 20, the second oldest remains, and the evicted one carries the taken mark although nobody
// touched it.
TEST_F(Drops, TheTwentyFirstDropSendsTheOldestBackMarkedTaken) {
  std::vector<PickUp*> placed = DropMany(20);
  EXPECT_EQ(manager->DropCount(), 20);
  EXPECT_FALSE(Out(placed[0]));
  PickUp* twentyFirst = manager->GenerateMoneyOnPoint({});
  EXPECT_EQ(manager->DropCount(), 20);
  EXPECT_TRUE(Out(placed[0]));
  EXPECT_TRUE(manager->PickupWasTaked(placed[0]->object()));
  EXPECT_FALSE(Out(placed[1]));
  EXPECT_FALSE(Out(twentyFirst));
}

TEST_F(Drops, ADropTakenBeforeTheCapNoLongerCounts) {
  std::vector<PickUp*> placed = DropMany(20);
  // A take from the middle of the list frees a place: 20 becomes 19, the next drop makes 20 again
  // without an eviction, and only the one after that exceeds the cap and pushes out the oldest.
  placed[5]->Touch();
  EXPECT_EQ(manager->DropCount(), 19);
  manager->GenerateMoneyOnPoint({});
  EXPECT_FALSE(Out(placed[0])) << "twenty placed again, none over the cap";
  manager->GenerateMoneyOnPoint({});
  EXPECT_TRUE(Out(placed[0]));
}

TEST_F(Drops, MoneyPaysEightyToHundredTwentyPlusTheVipBonusAndTheFeedShowsTheSumBefore) {
  struct Case {
    int vip;
    // The factor expected for the VIP level, a tenth more per level: level 2 pays 1.2 times the
    // shown sum and level 5 pays 1.5 times.
    float bonus;
  } cases[] = {{0, 1.0f}, {2, 1.2f}, {5, 1.5f}};
  for (const Case& c : cases) {
    PlayerInfoManager::SetVipLevel(c.vip);
    for (int i = 0; i < 20; ++i) {
      // Fixed seeds from 100 to 119 make the random sums repeatable, so a failure shows up again
      // on the next run.
      vg::Random::seed(100 + i);
      feed->lines.clear();
      const int before = PlayerInfoManager::Money();
      manager->GenerateMoneyOnPoint({})->Touch();
      ASSERT_EQ(feed->lines.size(), 1u);
      EXPECT_EQ(feed->lines[0].first, MessageType::Money);
      const int shown = std::stoi(feed->lines[0].second);
      EXPECT_GE(shown, 80);
      EXPECT_LE(shown, 120);
      // The feed shows the sum before the bonus while the wallet receives it with the bonus,
      // truncated: a shown 83 at VIP 2 gives 99.6 and pays 99. The small addend keeps a product
      // that float rounding leaves just under a whole number from losing one.
      EXPECT_EQ(PlayerInfoManager::Money() - before,
                static_cast<int>(static_cast<float>(shown) * c.bonus + 0.0001f))
          << "VIP " << c.vip << ", shown " << shown;
    }
  }
}

TEST_F(Drops, TwoTouchesInOneStepTakeOnce) {
  PickUp* p = manager->GenerateMoneyOnPoint({});
  p->Touch();
  // The second touch finds the pick-up already taken and must do nothing; otherwise the feed would
  // show two lines for one drop.
  p->Touch();
  EXPECT_EQ(feed->lines.size(), 1u);
  EXPECT_EQ(manager->DropCount(), 0);
  EXPECT_TRUE(manager->PickupWasTaked(p->object()));
}

TEST_F(Drops, TheTakenMarkClearsWhenTheInstanceLeavesThePoolAgain) {
  PickUp* p = manager->GenerateMoneyOnPoint({});
  p->Touch();
  ASSERT_TRUE(manager->PickupWasTaked(p->object()));
  // The next drop reuses the vacant instance: a new pick-up, not taken.
  PickUp* again = manager->GenerateMoneyOnPoint({});
  // The check below only means something if the pool handed out the same instance, so the test
  // stops here when it did not. The mark belongs to one use of an instance, not to the instance
  // for good.
  ASSERT_EQ(again, p);
  EXPECT_FALSE(manager->PickupWasTaked(p->object()));
}

TEST_F(Drops, TheHerosSensorTakesThePickUpAndAStrangerDoesNot) {
  PickUp* p = manager->GenerateMoneyOnPoint({0, 0.5f, 0});
  // Builds a kinematic trigger sphere five units away from the pick-up. With radii of 0.5 on both
  // sides nothing overlaps at first, so the later move creates a real entry for physics to report.
  auto mover = [&](const char* name, bool sensor) {
    vg::SceneObject* o = world.create(name);
    o->transform().setPosition({5, 0.5f, 0});
    auto* body = o->addComponent<vg::Rigidbody>();
    body->isKinematic = true;
    auto* sphere = o->addComponent<vg::SphereCollider>();
    sphere->radius = 0.5f;
    sphere->isTrigger = true;
    if (sensor) o->addComponent<CharacterSensor>();
    return body;
  };
  vg::Rigidbody* stranger = mover("Stranger", false);
  // The stranger differs from the hero only by lacking the sensor component, and it stays in
  // place, so the hero later enters while another sphere already overlaps the pick-up.
  stranger->setPosition({0, 0.5f, 0});
  world.fixedSteps(3);
  EXPECT_FALSE(Out(p));
  EXPECT_TRUE(feed->lines.empty());
  vg::Rigidbody* hero = mover("HeroSensor", true);
  hero->setPosition({0, 0.5f, 0});
  // Contacts are found while physics steps run, so moving the body alone would take nothing.
  world.fixedSteps(3);
  EXPECT_TRUE(Out(p));
  EXPECT_EQ(feed->lines.size(), 1u);
}

TEST_F(Drops, TheModelSpinsOneDegreeAFrame) {
  PickUp* p = manager->GenerateMoneyOnPoint({});
  vg::Transform& model = p->RotateCenter->transform();
  const vg::Vec3 before = model.forward();
  // Ninety frames at one degree each turn the model by 90 degrees, where the dot product of the
  // two directions is 0. The tolerance of 0.03 allows about 1.7 degrees of error.
  world.frames(90);
  const vg::Vec3 after = model.forward();
  EXPECT_NEAR(vg::dot(before, after), 0.0f, 0.03f);  // about a quarter turn
}

TEST_F(Drops, ADropReturnedByItsSectorCheckLeavesTheListAndIsNotTakenFromItsNextUser) {
  auto* sectors = world.add<SectorManager>("Sectors");
  sectors->SectorSize = 100.0f;
  sectors->SectorLineCount = 10;
  vg::SceneObject* viewer = world.create("Viewer");
  // The viewer stands near one corner while the drop lands at 400, which is 850 units away on both
  // axes, more than eight sectors of 100.
  viewer->transform().setPosition({-450, 0, -450});
  sectors->SetViewer(&viewer->transform());
  world.fixedSteps(2);
  PickUp* far = manager->GenerateMoneyOnPoint({400, 0, 400});
  world.fixedSteps(2);
  ASSERT_TRUE(Out(far)) << "outside the active sectors it goes back by itself";
  EXPECT_EQ(manager->DropCount(), 0);
  // Going back because of distance is not a take, so the mark must stay clear even though the
  // instance is in the pool, unlike an eviction by the cap.
  EXPECT_FALSE(manager->PickupWasTaked(far->object()));

  // A respawner-like user takes the same instance straight from the pool.
  vg::SceneObject* reused =
      pool->GetFromPool(*world.engine().templates().get("TestMoney"), {-440, 0, -440}, {});
  // The pool must give out the very instance that was dropped before, or the checks on the cap
  // below would prove nothing.
  ASSERT_EQ(reused, &far->object());
  // Had the list kept the far drop as its oldest entry, these twenty would make twenty-one and the
  // cap would pull the instance away from its new user. They land beside the viewer so that their
  // own sector check leaves them placed.
  DropMany(20, {-450, 0, -450});
  EXPECT_FALSE(Out(far)) << "the cap leaves the instance's new use alone";
  EXPECT_FALSE(manager->PickupWasTaked(*reused));
}

TEST_F(Drops, AMissingTemplateIsThrownByTheGeneratorAndLoggedByTheDropper) {
  vg::SceneObject* o = world.create("Bare");
  // This manager is activated with an empty template list, so each request has to fail for want of
  // its template.
  o->setActive(false);
  auto* bare = o->addComponent<PickUpManager>();
  o->setActive(true);
  struct Case {
    // An empty drop function marks a kind that is only tested through its generator; the loop
    // skips the second half for it.
    std::function<void()> generate, drop;
    const char* text;
  } cases[] = {
      {[&] { bare->GenerateMoneyOnPoint({}); }, [&] { bare->DropMoney({}); },
       "Pickup Money not assigned!"},
      {[&] { bare->GenerateEnergyOnPoint({}); }, nullptr, "Energy prefab not assigned!"},
      {[&] { bare->GenerateBulletsOnPoint({}, static_cast<int>(AmmoTypes::mm9)); },
       [&] { bare->DropBullets({}, static_cast<int>(AmmoTypes::mm9)); },
       "Pickup bullets for weapon mm9 not assigned!"},
      {[&] { bare->GenerateHealthPackOnPoint({}, HealthPackType::Large); }, nullptr,
       "Pickup for Helathpack type of Large not assigned!"},
  };
  for (const Case& c : cases) {
    try {
      c.generate();
      // Reached only when the generator returned normally, which would let the missing template
      // pass unnoticed.
      ADD_FAILURE() << "no exception for " << c.text;
    } catch (const PickUpManager::PickupError& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
    if (!c.drop) continue;
    // Clearing the log first makes sure the message found afterwards was written by the dropper
    // and not by an earlier step.
    world.log().clear();
    EXPECT_NO_THROW(c.drop());
    EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, c.text)) << c.text;
  }
}

// The hero's own stats: health packs and energy.
struct HeroPickUps : ::testing::Test {
  PlayerTests::HeroWorld hero;
  RecordingFeed* feed = nullptr;
  PickUpManager* manager = nullptr;

  // The three health templates differ only in their size field, which is what the generator has to
  // go by when a size is asked for. All templates are listed before the manager is activated.
  void SetUp() override {
    feed = hero.world.add<RecordingFeed>("Feed");
    MakeTemplate<HealthPickup>(hero.world, "TestHealthS")->HealthPackType = HealthPackType::Small;
    MakeTemplate<HealthPickup>(hero.world, "TestHealthM")->HealthPackType = HealthPackType::Medium;
    MakeTemplate<HealthPickup>(hero.world, "TestHealthL")->HealthPackType = HealthPackType::Large;
    MakeTemplate<EnergyPickup>(hero.world, "TestEnergy");
    vg::SceneObject* o = hero.world.create("PickUpManager");
    o->setActive(false);
    manager = o->addComponent<PickUpManager>();
    manager->Pickups = {vg::TemplateRef("TestHealthS"), vg::TemplateRef("TestHealthM"),
                        vg::TemplateRef("TestHealthL"), vg::TemplateRef("TestEnergy")};
    o->setActive(true);
  }
};

TEST_F(HeroPickUps, AHealthPackHealsItsShareOfTheMaximumAndStaysWhileTheHeroIsUnhurt) {
  struct Case {
    HealthPackType type;
    // Packs restore 20, 40 or 80 percent of the maximum, and the feed shows the percentage, not
    // the points. Medium at a maximum of 250 gives 100 points, so 10 becomes 110 while the feed
    // says 40; Large at 90 of 100 stops at 100.
    float max, current, expected;
    const char* shown;  // null: not taken
  } cases[] = {
      {HealthPackType::Large, 100, 90, 100, "80"},  {HealthPackType::Large, 100, 100, 100, nullptr},
      {HealthPackType::Small, 100, 50, 70, "20"},   {HealthPackType::Medium, 250, 10, 110, "40"},
      {HealthPackType::Small, 333, 100, 166, "20"},  // trunc(0.2 x 333) = 66
  };
  for (const Case& c : cases) {
    // Setup takes the current value first and the maximum second, the reverse of the order in the
    // table.
    hero.player->Health.Setup(c.current, c.max);
    feed->lines.clear();
    PickUp* p = manager->GenerateHealthPackOnPoint({50, 0, 50}, c.type);
    p->Touch();
    EXPECT_FLOAT_EQ(hero.player->Health.Current, c.expected) << c.current << "/" << c.max;
    if (c.shown) {
      ASSERT_EQ(feed->lines.size(), 1u);
      EXPECT_EQ(feed->lines[0].first, MessageType::HealthPack);
      EXPECT_EQ(feed->lines[0].second, c.shown);
      EXPECT_TRUE(manager->PickupWasTaked(p->object()));
    } else {
      EXPECT_TRUE(feed->lines.empty());
      EXPECT_TRUE(PoolManager::Instance().IsTaken(&p->object())) << "it stays where it lies";
      EXPECT_FALSE(p->Taken());
      // The refused pack is still placed, so the test sends it back by hand and the next case
      // starts without it.
      p->ReturnPickup();
    }
  }
}

TEST_F(HeroPickUps, ARandomPackIsOneOfTheThreeSizes) {
  // One point out of 1000 leaves room for the largest pack, which brings the hero to 801. The
  // reset at the end of each round keeps him hurt, since a pack is refused at full health.
  hero.player->Health.Setup(1, 1000);
  for (int i = 0; i < 12; ++i) {
    feed->lines.clear();
    manager->GenerateHealthPackOnPoint({50, 0, 50}, HealthPackType::Random)->Touch();
    ASSERT_EQ(feed->lines.size(), 1u);
    const std::string& shown = feed->lines[0].second;
    // Twelve draws check that each result is one of the three sizes, not that all three turn up.
    EXPECT_TRUE(shown == "20" || shown == "40" || shown == "80") << shown;
    hero.player->Health.Setup(1, 1000);
  }
}

TEST_F(HeroPickUps, EnergyAddsStaminaUpToItsMaximum) {
  StatsManager* stats = hero.player->Stats();
  ASSERT_NE(stats, nullptr);
  struct Case {
    // A pick-up adds 35 and stops at 100: 10 becomes 45 and 80 becomes 100. At full stamina it is
    // still taken and the feed still says 35, unlike a health pack, which stays when it cannot
    // help.
    float current, expected;
  } cases[] = {{10, 45}, {80, 100}, {100, 100}};
  for (const Case& c : cases) {
    stats->stamina.Setup(c.current, 100);
    feed->lines.clear();
    manager->GenerateEnergyOnPoint({50, 0, 50})->Touch();
    EXPECT_FLOAT_EQ(stats->stamina.Current, c.expected);
    ASSERT_EQ(feed->lines.size(), 1u);
    EXPECT_EQ(feed->lines[0].first, MessageType::Enegry);
    EXPECT_EQ(feed->lines[0].second, "35");
  }
}

}  // namespace
