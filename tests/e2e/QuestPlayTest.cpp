// Quests in the real game loop: a new game, the first mission's start point
// by the spawn, its three points walked to with the arrow showing the way,
// the completion panel and the wallet, then quit and Continue: the mission
// stays done and its follow-up is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "GameBinary.h"
#include "LaunchedGame.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponController.h"
#include "core/BaseProfile.h"
#include "core/GameplayUtils.h"
#include "economy/GameItem.h"
#include "economy/ItemsManager.h"
#include "economy/PlayerInfoManager.h"
#include "economy/PlayerStoreProfile.h"
#include "economy/QuestPickUp.h"
#include "economy/ShopManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptRunner.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestWorld.h"
#include "npc/EntityManager.h"
#include "player/HitEntity.h"
#include "player/PlayerInteractionsManager.h"
#include "quests/CollectItemsTask.h"
#include "vehicles/DrivableCar.h"
#include "player/Player.h"
#include "quests/DirectionArrow.h"
#include "quests/GameEventManager.h"
#include "quests/QwestCompletePanel.h"
#include "quests/QwestProfile.h"
#include "quests/QwestStart.h"
#include "quests/QwestTimerManager.h"

namespace {

struct QuestPlay : e2e::LaunchedGameTest {
  GameEventManager* Hub() { return GameEventManager::Find(); }
  bool Available(const char* name) {
    Qwest* q = Hub() ? Hub()->GetQwest(name) : nullptr;
    if (!q) return false;
    const auto& a = Hub()->availableQwests;
    return std::find(a.begin(), a.end(), q) != a.end();
  }
  bool Active(const char* name) {
    Qwest* q = Hub() ? Hub()->GetQwest(name) : nullptr;
    if (!q) return false;
    const auto& a = Hub()->ActiveQwests();
    return std::find(a.begin(), a.end(), q) != a.end();
  }
  // Sets the hero down a few steps short of a point on the sidewalk, facing north.
  void StandBefore(vg::Vec3 point, float metres) {
    Player* hero = Hero();
    const vg::Vec3 at{point.x, point.y + 0.1f, point.z - metres};
    vg::Rigidbody* body = hero->MainRigidbody();
    body->setPosition(at);
    body->setVelocity(vg::Vec3::zero());
    hero->transform().setPosition(at);
    world->seconds(0.3f);
  }
  // Walks north (the camera's forward at the start) until done() or the time is up.
  template <class F>
  bool WalkUntil(F done, float maxSeconds) {
    auto& input = world->engine().service<vg::Input>();
    input.keyEvent(vg::Key::W, true);
    bool ok = false;
    for (float t = 0.0f; t < maxSeconds && !ok; t += 0.1f) {
      world->seconds(0.1f);
      ok = done();
    }
    input.keyEvent(vg::Key::W, false);
    world->seconds(0.2f);
    return ok;
  }
  vg::Vec3 Point(const char* name) {
    vg::SceneObject* o = world->engine().find(std::string("City/Points/") + name);
    return o ? o->transform().position() : vg::Vec3::zero();
  }
};

TEST_F(QuestPlay, FirstStepsIsWalkedToTheEndPaidStoredAndItsFollowUpWaitsAfterContinue) {
  ASSERT_NO_FATAL_FAILURE(LaunchANewGame());
  ASSERT_NE(Hub(), nullptr);
  ASSERT_NE(Hero(), nullptr);
  world->seconds(1.0f);
  EXPECT_TRUE(Available("FirstSteps"));
  EXPECT_TRUE(Available("GearUp"));
  EXPECT_TRUE(Available("Patrol"));
  EXPECT_FALSE(Available("AgainstTheClock"));
  const vg::Vec3 start = Point("QuestStart1");
  const vg::Vec3 spawn = Hero()->transform().position();
  EXPECT_LT(std::hypot(start.x - spawn.x, start.z - spawn.z), 40.0f);
  auto* arrow = world->engine().findObjectOfType<DirectionArrow>();
  ASSERT_NE(arrow, nullptr);
  EXPECT_FALSE(arrow->Shown());

  StandBefore(start, 6.0f);
  ASSERT_TRUE(WalkUntil([&] { return Active("FirstSteps"); }, 5.0f))
      << "the start point did not start it";
  world->seconds(0.2f);
  EXPECT_TRUE(arrow->Shown());
  const int moneyBefore = PlayerInfoManager::Money();

  for (const char* p : {"QuestPoint1", "QuestPoint2", "QuestPoint3"}) {
    SCOPED_TRACE(p);
    Qwest* q = Hub()->GetQwest("FirstSteps");
    BaseTask* before = q->GetCurrentTask();
    StandBefore(Point(p), 6.0f);
    ASSERT_TRUE(
        WalkUntil([&] { return q->GetCurrentTask() != before || !Active("FirstSteps"); }, 5.0f));
  }
  EXPECT_FALSE(Active("FirstSteps"));
  EXPECT_GE(PlayerInfoManager::Money(), moneyBefore + 100);
  EXPECT_EQ(QwestProfile::QwestStatus().count("FirstSteps"), 1u);
  EXPECT_TRUE(Available("AgainstTheClock"));
  ASSERT_NE(QwestCompletePanel::Find(), nullptr);
  EXPECT_TRUE(QwestCompletePanel::Find()->rewardShow);
  EXPECT_TRUE(GameplayUtils::OnPause());
  EXPECT_EQ(QwestCompletePanel::Find()->ShownLines(),
            (std::vector<std::string>{"+100 money!", "+50 EXP!"}));
  Play(
      "0.2 expect object HUD/QwestCompletePanel/CloseButton\n"
      "+0.1s press HUD/QwestCompletePanel/CloseButton\n",
      1.0f);
  EXPECT_FALSE(GameplayUtils::OnPause());
  EXPECT_FALSE(QwestCompletePanel::Find()->rewardShow);
  const int money = PlayerInfoManager::Money();
  Quit();

  Launch();
  Play("0.5 press UI/MainPanel/ContinueButton\n", 2.0f);
  ASSERT_EQ(Scene(), "Game");
  world->seconds(0.5f);
  EXPECT_EQ(PlayerInfoManager::Money(), money);
  EXPECT_FALSE(Available("FirstSteps"));
  EXPECT_TRUE(Available("AgainstTheClock"));
  EXPECT_TRUE(Available("Patrol"));
  Quit();
}

}  // namespace

namespace {

// The pause panel's quest list cancels the mission; its start point comes back
// under the hero and waits until he has stepped off it.
TEST_F(QuestPlay, ACancelledMissionsStartPointWaitsUntilTheHeroHasLeftIt) {
  ASSERT_NO_FATAL_FAILURE(LaunchANewGame());
  world->seconds(1.0f);
  const vg::Vec3 start = Point("QuestStart1");
  StandBefore(start, 6.0f);
  ASSERT_TRUE(WalkUntil([&] { return Active("FirstSteps"); }, 5.0f));
  Play(
      "0.1 press HUD/HudPanel/MenuButton\n"
      "+0.4s expect object HUD/PausePanel/QuestList/Record1\n"
      "+0.0s expect inactive HUD/PausePanel/QuestList/Record0\n"
      "+0.1s press HUD/PausePanel/QuestList/Record1/CancelButton\n"
      "+0.2s expect object HUD/PausePanel/QuestList/Record0\n"
      "+0.1s press HUD/PausePanel/ResumeButton\n",
      1.5f);
  EXPECT_FALSE(Active("FirstSteps"));
  ASSERT_TRUE(Available("FirstSteps"));
  QwestStart* point = Hub()->StartPointOf(*Hub()->GetQwest("FirstSteps"));
  ASSERT_NE(point, nullptr);
  EXPECT_TRUE(point->WaitsForExit());
  world->seconds(1.0f);
  EXPECT_FALSE(Active("FirstSteps")) << "restarted under the hero";
  // Off it and back: it starts again.
  StandBefore(start, 12.0f);
  world->seconds(0.5f);
  EXPECT_FALSE(point->WaitsForExit());
  ASSERT_TRUE(WalkUntil([&] { return Active("FirstSteps"); }, 5.0f));
  Quit();
}

}  // namespace

namespace {

// The race after the first mission: run out of time, it fails and waits again; run it
// through and it pays gems and is stored.
TEST_F(QuestPlay, AgainstTheClockFailsAtZeroAndIsWonOnTheSecondRun) {
  Launch();
  QwestProfile::SetQwestStatus({{"FirstSteps", true}});
  Play("0.5 press UI/AcceptButton\n+0.5s press UI/MainPanel/ContinueButton\n", 2.7f);
  ASSERT_EQ(Scene(), "Game");
  world->seconds(0.5f);
  ASSERT_TRUE(Available("AgainstTheClock"));
  EXPECT_FALSE(Available("FirstSteps"));
  ASSERT_NE(QwestTimerManager::Find(), nullptr);
  ASSERT_TRUE(QwestTimerManager::Find()->TimerText);
  vg::SceneObject* timerText = &QwestTimerManager::Find()->TimerText->object();
  const vg::Vec3 start = Point("QuestStart2");
  StandBefore(start, 6.0f);
  ASSERT_TRUE(WalkUntil([&] { return Active("AgainstTheClock"); }, 5.0f));
  EXPECT_TRUE(timerText->activeSelf());
  EXPECT_EQ(Hub()->CurrentTimeQwest, Hub()->GetQwest("AgainstTheClock"));
  // The hero waits on the sidewalk: the countdown runs out.
  world->seconds(90.0f);
  EXPECT_FALSE(Active("AgainstTheClock"));
  EXPECT_TRUE(Available("AgainstTheClock"));
  EXPECT_FALSE(timerText->activeSelf());
  EXPECT_EQ(Hub()->CurrentTimeQwest, nullptr);

  // Again, and this time to every point in turn.
  StandBefore(start, 12.0f);
  world->seconds(0.5f);
  StandBefore(start, 6.0f);
  ASSERT_TRUE(WalkUntil([&] { return Active("AgainstTheClock"); }, 5.0f));
  const int gems = PlayerInfoManager::Gems();
  for (const char* p : {"QuestPoint4", "QuestPoint5", "QuestPoint6", "QuestPoint7"}) {
    SCOPED_TRACE(p);
    Qwest* q = Hub()->GetQwest("AgainstTheClock");
    BaseTask* before = q->GetCurrentTask();
    StandBefore(Point(p), 6.0f);
    ASSERT_TRUE(WalkUntil(
        [&] { return q->GetCurrentTask() != before || !Active("AgainstTheClock"); }, 5.0f));
  }
  EXPECT_FALSE(Active("AgainstTheClock"));
  EXPECT_EQ(PlayerInfoManager::Gems(), gems + 5);
  EXPECT_EQ(QwestProfile::QwestStatus().count("AgainstTheClock"), 1u);
  EXPECT_FALSE(timerText->activeSelf());
  Quit();
}

}  // namespace

namespace {

// Three folders lie in the streets only while the search is on; taking them
// counts for the task, then one more point ends the mission.
TEST_F(QuestPlay, LostDocumentsAreCollectedFromTheirSpotsAndDelivered) {
  ASSERT_NO_FATAL_FAILURE(LaunchANewGame());
  world->seconds(0.5f);
  ASSERT_TRUE(Available("LostDocuments"));
  vg::SceneObject* items = world->engine().find("GameEventManager/QuestItems");
  ASSERT_NE(items, nullptr);
  auto folders = [&] {
    int n = 0;
    for (vg::Transform* t : items->transform().children())
      if (t->object().activeSelf() && t->object().getComponent<QuestPickUp>()) ++n;
    return n;
  };
  EXPECT_EQ(folders(), 0) << "no folders before the mission";
  StandBefore(Point("QuestStart3"), 6.0f);
  ASSERT_TRUE(WalkUntil([&] { return Active("LostDocuments"); }, 5.0f));
  EXPECT_EQ(folders(), 3);
  Qwest* q = Hub()->GetQwest("LostDocuments");
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    char name[16];
    std::snprintf(name, sizeof name, "QuestItem%d", i);
    StandBefore(Point(name), 4.0f);
    ASSERT_TRUE(WalkUntil([&] { return folders() == 3 - i; }, 4.0f));
  }
  EXPECT_EQ(q->GetCurrentTask()->TaskText, "Bring them round the corner");
  StandBefore(Point("QuestPoint8"), 6.0f);
  ASSERT_TRUE(WalkUntil([&] { return !Active("LostDocuments"); }, 5.0f));
  EXPECT_EQ(QwestProfile::QwestStatus().count("LostDocuments"), 1u);
  Quit();
}

}  // namespace

namespace {

// Gear up: the money for the jacket comes at the start; buying it ends the mission.
TEST_F(QuestPlay, GearUpPaysForTheJacketAndTheShopPurchaseEndsIt) {
  ASSERT_NO_FATAL_FAILURE(LaunchANewGame());
  world->seconds(0.5f);
  ASSERT_TRUE(Available("GearUp"));
  const int money = PlayerInfoManager::Money();
  StandBefore(Point("QuestStart4"), 6.0f);
  ASSERT_TRUE(WalkUntil([&] { return Active("GearUp"); }, 5.0f));
  EXPECT_EQ(PlayerInfoManager::Money(), money + 500);
  ASSERT_NE(ShopManager::Instance(), nullptr);
  GameItem* jacket = ItemsManager::Instance()->GetItem(101);
  ASSERT_NE(jacket, nullptr);
  ShopManager::Instance()->Buy(*jacket);
  world->seconds(0.2f);
  EXPECT_TRUE(ShopManager::Instance()->BoughtAlredy(101));
  EXPECT_FALSE(Active("GearUp"));
  EXPECT_EQ(QwestProfile::QwestStatus().count("GearUp"), 1u);
  Quit();
}

}  // namespace

namespace {

// The missions of the gang, the car and the ride: each started at its point in
// a new game and played to its end, then stored as done.
struct MissionPlay : QuestPlay {
  void NewGame() {
    ASSERT_NO_FATAL_FAILURE(LaunchANewGame());
    world->seconds(0.5f);
  }
  void StartAt(const char* name, const char* start) {
    ASSERT_TRUE(Available(name));
    StandBefore(Point(start), 6.0f);
    ASSERT_TRUE(WalkUntil([&] { return Active(name); }, 5.0f));
  }
  // Someone of the faction who has just died, as the NPC code reports it.
  HitEntity& Victim(Game::Factions::Faction faction) {
    vg::SceneObject* o = world->engine().scenes().activeScene()->createObject("Victim");
    o->transform().setPosition({0, -50, 0});
    auto* e = o->addComponent<HitEntity>();
    e->Faction = faction;
    return *e;
  }
  bool Done(const char* name) { return QwestProfile::QwestStatus().count(name) == 1; }
};

TEST_F(MissionPlay, GangPhonesDropWhereGangMembersDieAndThreeTakenEndIt) {
  NewGame();
  StartAt("GangPhones", "QuestStart6");
  auto* task = dynamic_cast<CollectItemsTask*>(Hub()->GetQwest("GangPhones")->GetCurrentTask());
  ASSERT_NE(task, nullptr);
  HitEntity& gang = Victim(Game::Factions::Faction::Gang);
  HitEntity& civilian = Victim(Game::Factions::Faction::Civilian);
  const vg::Vec3 ahead = Hero()->transform().position() + vg::Vec3{0, 0, 3};
  // A civilian carries no phone.
  Hub()->NpcKilledEvent(ahead, Game::Factions::Faction::Civilian, civilian, nullptr);
  std::vector<QuestPickUp*> phones;
  auto dropped = [&] {
    phones.clear();
    for (QuestPickUp* p : world->engine().findObjectsOfType<QuestPickUp>())
      if (p->object().activeInHierarchy() && p->RelatedTask == task) phones.push_back(p);
    return phones.size();
  };
  EXPECT_EQ(dropped(), 0u);
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    Hub()->NpcKilledEvent(Hero()->transform().position() + vg::Vec3{0, 0, 3},
                          Game::Factions::Faction::Gang, gang, nullptr);
    ASSERT_EQ(dropped(), 1u);
    EXPECT_EQ(phones[0]->type, QwestPickupType::Phone);
    if (i < 3) {
      ASSERT_TRUE(WalkUntil([&] { return task->itemsCollected == i; }, 4.0f));
    } else {
      ASSERT_TRUE(WalkUntil([&] { return !Active("GangPhones"); }, 4.0f));
    }
  }
  EXPECT_TRUE(Done("GangPhones"));
  Quit();
}

TEST_F(MissionPlay, TheMassacreEndsAtTheTenthKillAndTheComboMissionIsHeldBack) {
  NewGame();
  // The combo mission waits for the kill combos; the others are all there.
  EXPECT_EQ(Hub()->GetQwest("ComboStreak"), nullptr);
  for (const char* name : {"GangPhones", "Massacre", "CarThief", "RideOut"})
    EXPECT_NE(Hub()->GetQwest(name), nullptr) << name;
  StartAt("Massacre", "QuestStart7");
  HitEntity& victim = Victim(Game::Factions::Faction::Civilian);
  auto& kills = Game::Character::Extras::EntityManager::Instance().PlayerKillEvent;
  for (int i = 0; i < 9; ++i) kills.invoke(&victim);
  world->seconds(0.2f);
  EXPECT_TRUE(Active("Massacre"));
  kills.invoke(&victim);
  world->seconds(0.2f);
  EXPECT_FALSE(Active("Massacre"));
  EXPECT_TRUE(Done("Massacre"));
  Quit();
}

TEST_F(MissionPlay, ACarIsStolenDrivenToTheLotAndLeftThere) {
  NewGame();
  StartAt("CarThief", "QuestStart8");
  Qwest* q = Hub()->GetQwest("CarThief");
  EXPECT_EQ(q->GetCurrentTask()->TaskText, "Steal a car");
  Game::Vehicle::DrivableCar* car = nullptr;
  float nearest = 1e9f;
  for (auto* c : world->engine().findObjectsOfType<Game::Vehicle::DrivableCar>()) {
    const float d = vg::distance(c->transform().position(), Hero()->transform().position());
    if (c->object().activeInHierarchy() && d < nearest) {
      nearest = d;
      car = c;
    }
  }
  ASSERT_NE(car, nullptr);
  auto* manager = PlayerInteractionsManager::Instance();
  manager->InstantEnterVehicle(*car, false);
  ASSERT_TRUE(manager->IsInVehicle());
  world->seconds(0.5f);
  ASSERT_TRUE(Active("CarThief"));
  EXPECT_EQ(q->GetCurrentTask()->TaskText, "Drive it to the lot");
  const vg::Vec3 lot = Point("QuestPoint11") + vg::Vec3{0, 0.6f, 0};
  car->MainRigidbody()->setPosition(lot);
  car->MainRigidbody()->setVelocity(vg::Vec3::zero());
  car->transform().setPosition(lot);
  world->seconds(1.0f);
  ASSERT_TRUE(Active("CarThief"));
  EXPECT_EQ(q->GetCurrentTask()->TaskText, "Leave it there");
  manager->InstantExitVehicle(false);
  world->seconds(1.0f);
  EXPECT_FALSE(Active("CarThief"));
  EXPECT_TRUE(Done("CarThief"));
  Quit();
}

TEST_F(MissionPlay, TheRideOutTakesTheHeroEastAndEndsAtTheMeetingSpot) {
  NewGame();
  StartAt("RideOut", "QuestStart9");
  world->seconds(1.5f);
  const vg::Vec3 at = Hero()->transform().position();
  EXPECT_NEAR(at.x, 190.5f, 1.0f);
  EXPECT_NEAR(at.z, 40.0f, 1.0f);
  Qwest* q = Hub()->GetQwest("RideOut");
  ASSERT_TRUE(Active("RideOut"));
  EXPECT_EQ(q->GetCurrentTask()->TaskText, "Find the meeting spot");
  StandBefore(Point("QuestPoint12"), 6.0f);
  ASSERT_TRUE(WalkUntil([&] { return !Active("RideOut"); }, 5.0f));
  EXPECT_TRUE(Done("RideOut"));
  Quit();
}

}  // namespace

namespace {

// Sent to the background after a mission and never quit (the phone kills the
// game there): Continue finds the mission done and the others still offered.
TEST_F(MissionPlay, AMissionDoneBeforeTheGameIsPausedAndKilledStaysDoneAfterContinue) {
  NewGame();
  StartAt("Massacre", "QuestStart7");
  HitEntity& victim = Victim(Game::Factions::Faction::Civilian);
  for (int i = 0; i < 10; ++i)
    Game::Character::Extras::EntityManager::Instance().PlayerKillEvent.invoke(&victim);
  world->seconds(0.2f);
  ASSERT_FALSE(Active("Massacre"));
  world->engine().sendApplicationPause(true);
  world.reset();
  Launch();
  Play("0.5 press UI/MainPanel/ContinueButton\n", 2.0f);
  ASSERT_EQ(Scene(), "Game");
  world->seconds(0.5f);
  EXPECT_FALSE(Available("Massacre"));
  for (const char* name : {"GangPhones", "CarThief", "RideOut", "FirstSteps"})
    EXPECT_TRUE(Available(name)) << name;
  Quit();
}

}  // namespace

namespace {

// The massacre lends the hero a shotgun with endless ammunition: he holds it
// from the start point, through a death at the hospital, and not after the
// game was left and continued; done, his own shotgun is back in its slot.
TEST_F(MissionPlay, TheMassacresShotgunIsLentNeverStoredAndTheHerosOwnComesBack) {
  constexpr int kMain = 3;
  NewGame();
  auto weapons = [&] { return Hero()->object().getComponent<WeaponController>(); };
  ASSERT_NE(weapons(), nullptr);
  Weapon* own = weapons()->WeaponSet.WeaponInSlot(kMain);
  ASSERT_NE(own, nullptr);
  StartAt("Massacre", "QuestStart7");
  auto lent = [&] { return dynamic_cast<RangedWeapon*>(weapons()->CurrentWeapon()); };
  ASSERT_NE(lent(), nullptr);
  EXPECT_TRUE(weapons()->IsLentSlot(kMain));
  EXPECT_NE(lent(), own);
  EXPECT_EQ(weapons()->CurrentSlotIndex(), kMain);
  EXPECT_FALSE(lent()->IsFiniteAmmo);
  ASSERT_TRUE(weapons()->AmmoText);
  EXPECT_EQ(weapons()->AmmoText->text, std::to_string(lent()->AmmoInCartridgeCount()));
  EXPECT_EQ(WeaponController::StoredSlotItem(kMain), 0);
  EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.Weapons.count("WeaponSlot3"), 0u);

  // Shot dead: he gets up at the hospital with the lent gun, the task still on.
  Weapon* held = lent();
  Hero()->OnHit(DamageType::Bullet, nullptr, 1.0e6f, vg::Vec3::zero(), vg::Vec3::zero(), 0.0f);
  world->seconds(5.0f);
  EXPECT_FALSE(Hero()->Dead);
  EXPECT_TRUE(Active("Massacre"));
  EXPECT_EQ(weapons()->CurrentWeapon(), held);

  // Left mid-task and continued: his own equipment, the mission offered again.
  Quit();
  Launch();
  Play("0.5 press UI/MainPanel/ContinueButton\n", 2.0f);
  ASSERT_EQ(Scene(), "Game");
  world->seconds(0.5f);
  ASSERT_NE(weapons(), nullptr);
  EXPECT_FALSE(weapons()->HasLentWeapons());
  EXPECT_FALSE(weapons()->WeaponSet.Locked);
  auto* mine = dynamic_cast<RangedWeapon*>(weapons()->WeaponSet.WeaponInSlot(kMain));
  ASSERT_NE(mine, nullptr);
  EXPECT_TRUE(mine->IsFiniteAmmo);
  EXPECT_STREQ(weapons()->CurrentWeaponName(), "Fists");
  EXPECT_EQ(WeaponController::StoredSlotItem(kMain), 0);
  ASSERT_TRUE(Available("Massacre"));

  // Played to the end: the lent gun goes, his own comes back, the fists in hand as before.
  StartAt("Massacre", "QuestStart7");
  ASSERT_TRUE(weapons()->IsLentSlot(kMain));
  HitEntity& victim = Victim(Game::Factions::Faction::Civilian);
  for (int i = 0; i < 10; ++i)
    Game::Character::Extras::EntityManager::Instance().PlayerKillEvent.invoke(&victim);
  world->seconds(0.2f);
  EXPECT_TRUE(Done("Massacre"));
  EXPECT_FALSE(weapons()->HasLentWeapons());
  EXPECT_EQ(weapons()->WeaponSet.WeaponInSlot(kMain), mine);
  EXPECT_TRUE(mine->IsFiniteAmmo);
  EXPECT_STREQ(weapons()->CurrentWeaponName(), "Fists");
  EXPECT_EQ(WeaponController::StoredSlotItem(kMain), 0);
  Quit();
}

}  // namespace
