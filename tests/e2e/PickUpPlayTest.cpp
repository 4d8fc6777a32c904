// Pick-ups and collections in the real loop: a new game, the hero walks over
// a money pick-up and a health pack (after a hard fall), then over a battery
// of a park's collection; the pause stores the find, and after quit and
// Continue the battery is still found and gone from its spot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "GameBinary.h"
#include "LaunchedGame.h"
#include "core/BaseProfile.h"
#include "core/ObjectRespawner.h"
#include "core/PoolManager.h"
#include "economy/CollectionPickUpsManager.h"
#include "economy/MoneyPickup.h"
#include "economy/PickUp.h"
#include "economy/PlayerInfoManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptRunner.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Image.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "player/DamageType.h"
#include "player/HitEntity.h"
#include "player/Player.h"

namespace {

struct PickUpPlay : e2e::LaunchedGameTest {

  void Teleport(vg::Vec3 to) {
    Player* hero = Hero();
    vg::Rigidbody* body = hero->MainRigidbody();
    body->setPosition(to);
    body->setVelocity(vg::Vec3::zero());
    hero->transform().setPosition(to);
  }
  // The hero walks forward (+z, the way he faces at the start) for seconds.
  void Walk(float seconds) {
    auto& input = world->engine().service<vg::Input>();
    input.keyEvent(vg::Key::W, true);
    world->seconds(seconds);
    input.keyEvent(vg::Key::W, false);
    world->seconds(0.3f);
  }
  // A respawner under the city, shown or stashed with its sector.
  ObjectRespawner* Respawner(const char* path) {
    vg::SceneObject* city = world->engine().find("City");
    vg::Transform* t = city ? city->transform().find(path) : nullptr;
    return t ? t->object().getComponent<ObjectRespawner>() : nullptr;
  }
  // Stands the hero 5 m short of a respawner's spot and lets its sector wake.
  vg::SceneObject* ApproachAndShow(ObjectRespawner* r) {
    const vg::Vec3 at = r->transform().position();
    Teleport({at.x, at.y + 0.1f, at.z - 5.0f});
    world->seconds(3.0f);
    return r->GetControlledObject();
  }
  bool FeedShows(const std::string& part) {
    for (vg::Text* t : world->engine().findObjectsOfType<vg::Text>())
      if (t->object().activeInHierarchy() && t->text.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(PickUpPlay, MoneyAHealthPackAndABatteryAndTheBatteryIsStillFoundAfterContinue) {
  Launch();
  Play(
      "0.5 press UI/AcceptButton\n"
      "+0.5s press UI/MainPanel/NewGameButton\n"
      "+0.2s press UniversalYesNoPanel/Content/Box/YesButton\n",
      3.0f);
  ASSERT_EQ(Scene(), "Game");
  ASSERT_NE(Hero(), nullptr);

  // Money on the range beside the start.
  ObjectRespawner* money = Respawner("PickUps/Money1");
  ASSERT_NE(money, nullptr);
  vg::SceneObject* note = ApproachAndShow(money);
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->activeInHierarchy());
  const int before = PlayerInfoManager::Money();
  Walk(2.5f);
  EXPECT_EQ(money->GetControlledObject(), nullptr) << "the money was not taken";
  const int paid = PlayerInfoManager::Money() - before;
  EXPECT_GE(paid, 80);
  EXPECT_LE(paid, 120);

  // A hard fall hurts; the health pack beyond heals 40 % of the maximum.
  Player* hero = Hero();
  Teleport(hero->transform().position() + vg::Vec3{0.0f, 14.0f, 0.0f});
  world->seconds(2.5f);
  for (int i = 0; i < 20 && !hero->object().activeSelf(); ++i) world->seconds(1.0f);
  ASSERT_TRUE(hero->object().activeSelf()) << "the hero never got up";
  world->seconds(1.0f);
  const float hurt = hero->Health.Current;
  ASSERT_LT(hurt, hero->Health.Max) << "the fall did not hurt";
  ObjectRespawner* pack = Respawner("PickUps/HealthMedium2");
  ASSERT_NE(pack, nullptr);
  ASSERT_NE(ApproachAndShow(pack), nullptr);
  Walk(2.5f);
  EXPECT_EQ(pack->GetControlledObject(), nullptr) << "the health pack was not taken";
  EXPECT_FLOAT_EQ(hero->Health.Current,
                  std::min(hero->Health.Max, hurt + std::trunc(0.4f * hero->Health.Max)));

  // The first battery of the collection, in a park.
  ObjectRespawner* battery = Respawner("Collections/Battery1");
  ASSERT_NE(battery, nullptr);
  ASSERT_NE(ApproachAndShow(battery), nullptr);
  Walk(2.5f);
  CollectionPickUpsManager* collections = CollectionPickUpsManager::Instance();
  ASSERT_NE(collections, nullptr);
  EXPECT_EQ(collections->Count(CollectionTypes::Battery), 1);
  EXPECT_EQ(collections->Total(CollectionTypes::Battery), 5);
  EXPECT_TRUE(FeedShows("1 / 5")) << "no collection line in the feed";

  // The pause stores the find; quit and Continue.
  Play("0.2 press HUD/HudPanel/MenuButton\n", 1.0f);
  Quit();
  Launch();
  Play("0.5 press UI/MainPanel/ContinueButton\n", 3.0f);
  ASSERT_EQ(Scene(), "Game");
  collections = CollectionPickUpsManager::Instance();
  ASSERT_NE(collections, nullptr);
  EXPECT_EQ(collections->Count(CollectionTypes::Battery), 1);
  battery = Respawner("Collections/Battery1");
  ASSERT_NE(battery, nullptr);
  EXPECT_EQ(ApproachAndShow(battery), nullptr) << "a found battery came back";
  EXPECT_TRUE(battery->IsTaken());
}

TEST_F(PickUpPlay, AKilledCivilianDropsMoneyThatTheHeroPicksUp) {
  Launch();
  Play("0.5 press UI/AcceptButton\n"
       "+0.5s press UI/MainPanel/NewGameButton\n"
       "+0.2s press UniversalYesNoPanel/Content/Box/YesButton\n",
       3.0f);
  ASSERT_EQ(Scene(), "Game");
  // A passer-by from the civilians' pool on the rim ahead of the start.
  vg::SceneObject* kind = world->engine().templates().get("NpcCivilian");
  ASSERT_NE(kind, nullptr);
  const vg::Vec3 spot{9.0f, 0.15f, 38.0f};
  vg::SceneObject* civilian = PoolManager::Instance().GetFromPool(*kind, spot, vg::Quat::identity());
  ASSERT_NE(civilian, nullptr);
  world->frames(2);
  HitEntity* body = civilian->getComponentInChildren<HitEntity>();
  ASSERT_NE(body, nullptr);
  body->OnHit(DamageType::MeleeHit, Hero(), 1.0e6f, vg::Vec3::zero(), vg::Vec3::zero(), 0.0f);
  world->seconds(0.5f);
  MoneyPickup* drop = nullptr;
  for (MoneyPickup* m : world->engine().findObjectsOfType<MoneyPickup>())
    if (m->object().activeInHierarchy() &&
        vg::distance(m->transform().position(), spot) < 4.0f)
      drop = m;
  ASSERT_NE(drop, nullptr) << "no money where the civilian fell";
  const vg::Vec3 at = drop->transform().position();
  const int before = PlayerInfoManager::Money();
  Teleport({at.x, 0.25f, at.z - 5.0f});
  world->seconds(0.5f);
  Walk(2.5f);
  EXPECT_FALSE(drop->object().activeInHierarchy()) << "the drop was not taken";
  EXPECT_GE(PlayerInfoManager::Money() - before, 80);
}

// The new game's first frame in a window: ahead and to the right of the hero,
// on the range's edge, the green bundle of notes and the white health pack
// with its red cross spin above the ground.
TEST(WindowSmokePickUps, TheFirstFrameShowsAMoneyPickUpAndAHealthPackBesideTheStreet) {
  const e2e::WindowShot run = e2e::gameSceneShot("pickups-window", 90);
  if (run.noWindow) GTEST_SKIP() << "no window here: " << run.output;
  ASSERT_TRUE(run.ok) << run.output;
  const vg::Image& img = run.image;
  int cross = 0, notes = 0;
  // Right of the hero, below the horizon: clear of the cars on the road at the left.
  for (int y = img.height / 2; y < img.height * 3 / 4; ++y)
    for (int x = img.width / 2 + img.width / 20; x < img.width * 4 / 5; ++x) {
      const uint8_t* px = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      if (px[0] > 140 && px[1] < 50 && px[2] < 50) ++cross;
      if (px[1] > 110 && px[1] > px[0] + 50 && px[1] > px[2] + 40) ++notes;
    }
  EXPECT_GT(cross, 6) << "no red cross in " << run.shot;
  EXPECT_GT(notes, 6) << "no money in " << run.shot;
  std::filesystem::copy_file(run.shot,
                             std::filesystem::temp_directory_path() / "vigil-pickups-last.png",
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
