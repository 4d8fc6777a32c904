/*
 * Follows the hero's death from the fatal hit to the report. PlayerDieManager revives him at once
 * at a place chosen by the kind of death, while a flow types and erases a message; the report
 * comes two seconds after the flow ends. DeathWorld adds the manager, its points and an officer to
 * HeroWorld, and Kill and Run drive it. The recording types capture what is sent through global
 * registrations, so the tests that swap one in put the former one back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "controls_camera/CameraManager.h"
#include "core/GameplayUtils.h"
#include "core/IInGameLog.h"
#include "core/IWalletStore.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "player/CharacterSensor.h"
#include "player/ICombatantRegistry.h"
#include "player/IFactionRelations.h"
#include "player/IPlayerDeadEvents.h"
#include "player/PlayerDieManager.h"
#include "tests/player/HeroWorld.h"
#include "ui/UniversalYesNoPanel.h"

namespace {

using Game::Factions::Faction;
using PlayerTests::HeroWorld;

// The two lists grow together: entry i of at is the time of entry i of kinds.
struct Reports : IPlayerDeadEvents {
  std::vector<DethType> kinds;
  std::vector<float> at;  // game time
  void PlayerDead(DethType kind) override {
    kinds.push_back(kind);
    at.push_back(vg::Time::time());
  }
};

// What the death tells the police side and the registry.
struct Calming : Game::Factions::IFactionRelations, ICombatantRegistry {
  // One list for both interfaces, so the order of calls across them can be checked too.
  std::vector<std::string> told;
  Game::Factions::Relations GetRelations(Faction, Faction) const override {
    return Game::Factions::Relations::Neutral;
  }
  void ChangePlayerRelations(Faction f, Game::Factions::Relations r) override {
    if (f == Faction::Police && r == Game::Factions::Relations::Neutral) told.push_back("police neutral");
  }
  void SetDefalutFriendlyFactionsRelation(Faction root) override {
    if (root == Faction::Police) told.push_back("police friends default");
  }
  void OverallAlarm(HitEntity&, HitEntity*, vg::Vec3, float, bool) override {}
  void RegisterPlayer(HitEntity&) override {}
  void ReturnToPoolAllEnemiesAroundPoint(vg::Vec3 at, float radius) override {
    char line[64];
    std::snprintf(line, sizeof line, "enemies within %.0f of %.0f,%.0f", radius, at.x, at.z);
    told.push_back(line);
  }
};

// Keeps the text of money losses and drops other kinds of message.
struct Feed : IInGameLog {
  std::vector<std::string> lines;
  void RegisterNewMessage(MessageType type, const std::string& text) override {
    if (type == MessageType::NegativeMoney) lines.push_back(text);
  }
};

// Holds just the money; experience and upgrade points read as zero and ignore writes.
struct Wallet : IWalletStore {
  int money = 0;
  int Money() const override { return money; }
  void SetMoney(int value) override { money = value; }
  int Experience() const override { return 0; }
  void SetExperience(int) override {}
  int UpgradePoints() const override { return 0; }
  void SetUpgradePoints(int) override {}
  bool GetOldWeapon(const std::string&) override { return false; }
};

// The hero beside a die manager with a hospital, a police point and two ports.
struct DeathWorld : HeroWorld {
  PlayerDieManager* manager = nullptr;
  vg::SceneObject* hospital = nullptr;
  vg::SceneObject* police = nullptr;
  vg::SceneObject* portNear = nullptr;
  vg::SceneObject* portFar = nullptr;
  vg::Text* text = nullptr;
  HitEntity* officer = nullptr;
  Reports reports;

  DeathWorld() {
    hospital = point("Hospital", {40, 0, 0});
    police = point("PoliceStation", {-40, 0, 0});
    portFar = point("PortFar", {0, 0, 90});
    portNear = point("PortNear", {0, 0, 30});
    auto* o = world.create("DeathManager");
    manager = o->addComponent<PlayerDieManager>();
    manager->HospitalRessurectPoint = hospital;
    manager->PoliceRessurectPoint = police;
    manager->Ports = {nullptr, portFar, portNear};  // a hole in the list is skipped
    manager->DeadMessage = "HERO DOWN!";            // ten letters
    text = world.create("DeadText")->addComponent<vg::Text>();
    manager->Links.DeadMessageText = text;
    auto* cop = world.create("Officer");
    officer = cop->addComponent<HitEntity>();
    // The faction of the hit's owner is what makes a death count as one by the police.
    officer->Faction = Game::Factions::Faction::Police;
    IPlayerDeadEvents::Register(&reports);
    // One frame passes before a test acts, so the new components have been through an update.
    world.frames(1);
  }
  // Runs before the member reports is destroyed, so the registration does not outlive it.
  ~DeathWorld() { IPlayerDeadEvents::Unregister(&reports); }

  vg::SceneObject* point(const char* name, vg::Vec3 at) {
    auto* p = world.create(name);
    p->transform().setPosition(at);
    return p;
  }
  void Kill(DamageType type, HitEntity* owner) {
    // The damage is far above the hero's health, so a single hit kills; the direction is zero and
    // adds no push.
    player->OnHit(type, owner, 100000.0f, vg::Vec3::zero(), vg::Vec3::zero(), 0.0f);
  }
  // Real seconds and game seconds pass alike here (time scale 1).
  void Run(float seconds) { world.seconds(seconds, 0.02f); }
};

TEST(PlayerDieManager, BringsTheHeroBackAtThePlaceHisDeathChooses) {
  struct Case {
    const char* what;
    DamageType type;
    bool byOfficer;
    vg::Vec3 at;
    const char* expected;
  };
  const Case cases[] = {
      {"drowned, though an officer hit last: the nearest port", DamageType::Water, true, {0, 0, 40}, "PortNear"},
      {"drowned far out: the nearer of the two", DamageType::Water, false, {0, 0, 80}, "PortFar"},
      {"a police bullet: the police point", DamageType::Bullet, true, {0, 0, 0}, "PoliceStation"},
      {"a fall: the hospital", DamageType::Collision, false, {0, 0, 0}, "Hospital"},
  };
  // Dying at z 40, the hero is 10 from PortNear at 30 and 50 from PortFar at 90; at z 80 the
  // distances swap. The first row also has an officer as owner, which shows that drowning is
  // decided before the police.
  for (const Case& c : cases) {
    DeathWorld w;
    // Must come before Kill, because the nearest port is measured from where he dies.
    w.hero->transform().setPosition(c.at);
    w.Kill(c.type, c.byOfficer ? w.officer : nullptr);
    // No frame has run since the hit: he is already revived and moved when Kill returns.
    EXPECT_FALSE(w.player->Dead) << c.what;
    const vg::Vec3 p = w.hero->transform().position();
    vg::SceneObject* expected = vg::engine().find(c.expected);
    ASSERT_NE(expected, nullptr);
    EXPECT_LT(vg::distance(p, expected->transform().position()), 0.01f) << c.what;
  }
}

// Falls back step by step: drowned with no ports he goes to the hospital, and with no points at
// all he is still revived.
TEST(PlayerDieManager, WithoutPortsOrPointsTheHeroStillComesBack) {
  DeathWorld w;
  w.manager->Ports.clear();
  w.Kill(DamageType::Water, nullptr);
  EXPECT_LT(vg::distance(w.hero->transform().position(), w.hospital->transform().position()), 0.01f);
  // Longer than the four-second flow, so the next death starts a flow of its own and does not have
  // to wait.
  w.Run(5.0f);
  w.manager->HospitalRessurectPoint = nullptr;
  w.manager->PoliceRessurectPoint = nullptr;
  w.Kill(DamageType::Bullet, w.officer);
  EXPECT_FALSE(w.player->Dead);
  w.Run(5.0f);
  EXPECT_FALSE(w.manager->FlowRunning());
}

TEST(PlayerDieManager, TypesTheMessageErasesItAndReportsTheKindTwoSecondsLater) {
  DeathWorld w;
  const float died = vg::Time::time();
  w.Kill(DamageType::Bullet, w.officer);
  EXPECT_TRUE(w.manager->FlowRunning());
  // Five letters at 0.2 seconds take one second, and the space counts as a letter; the extra
  // hundredth steps clear of the boundary.
  w.Run(1.01f);
  EXPECT_EQ(w.text->text, "HERO ");  // 0.2 s a letter
  w.Run(2.0f);
  EXPECT_EQ(w.text->text, "HERO DOWN!");  // typed, then held a second
  w.Run(0.5f);
  EXPECT_EQ(w.text->text, "HERO D");  // erased at 0.1 s a letter
  w.Run(0.6f);  // 0.2 x 10 + 1 + 0.1 x 10 = 4 s
  EXPECT_EQ(w.text->text, "");
  EXPECT_FALSE(w.manager->FlowRunning());
  // The end of the flow is not yet the report, which waits two more seconds.
  EXPECT_TRUE(w.reports.kinds.empty());
  w.Run(2.1f);
  ASSERT_EQ(w.reports.kinds.size(), 1u);
  EXPECT_EQ(w.reports.kinds[0], DethType::Shooting);
  // Four seconds of flow and two of waiting make six; the tolerance leaves room for the 0.02
  // second steps.
  EXPECT_NEAR(w.reports.at[0] - died, 6.0f, 0.1f);
}

TEST(PlayerDieManager, ADeathInACarReportsACarAccidentWhateverTheLastHit) {
  DeathWorld w;
  // The hit kind is set to drowning on purpose, and PlayerDied is called directly, so the car flag
  // has to win over it.
  w.player->LastDamageType = DamageType::Water;
  w.player->Dead = true;
  w.manager->PlayerDied(*w.player, true);
  w.Run(7.0f);
  ASSERT_EQ(w.reports.kinds.size(), 1u);
  EXPECT_EQ(w.reports.kinds[0], DethType::CarAccident);
}

// Dying again while the message still runs: the hero is not left dead.
TEST(PlayerDieManager, ADeathDuringTheFlowStartsTheNextFlowWhenItEnds) {
  DeathWorld w;
  w.Kill(DamageType::Collision, nullptr);
  w.Run(1.0f);
  w.Kill(DamageType::Bullet, w.officer);
  // While a flow runs a new death is not handled at once, unlike the first one, so he stays dead
  // until that flow is over.
  EXPECT_TRUE(w.player->Dead);
  // The first flow ends at about 4 seconds and this run reaches 4.5, by which time the second
  // death has been handled and he stands at the police point.
  w.Run(3.5f);  // the first flow ends, the second begins at once
  EXPECT_FALSE(w.player->Dead);
  EXPECT_LT(vg::distance(w.hero->transform().position(), w.police->transform().position()), 0.01f);
  // The first report is due at about 6 seconds and the second at about 10; this run reaches 11.5.
  // The second flow must not swallow the first report.
  w.Run(7.0f);
  ASSERT_EQ(w.reports.kinds.size(), 2u);
  EXPECT_EQ(w.reports.kinds[0], DethType::Falling);
  EXPECT_EQ(w.reports.kinds[1], DethType::Shooting);
}

TEST(PlayerDieManager, ResurrectionRestoresBodyStatsCameraAndControls) {
  DeathWorld w;
  // Emptied first, so that a full value afterwards proves the refill.
  w.Stamina().Current = 0.0f;
  w.Kill(DamageType::Explosion, nullptr);
  EXPECT_FALSE(w.player->Dead);
  EXPECT_EQ(w.player->CurrentRagdoll(), nullptr);
  EXPECT_TRUE(w.hero->activeSelf());
  EXPECT_EQ(w.hero->transform().parent(), nullptr);
  EXPECT_FALSE(w.body->isKinematic);
  EXPECT_TRUE(vg::approxEqual(w.body->velocity(), vg::Vec3::zero()));
  EXPECT_TRUE(w.player->enabled());
  EXPECT_FLOAT_EQ(w.player->Health.Current, w.player->Health.Max);
  EXPECT_FLOAT_EQ(w.Stamina().Current, w.Stamina().Max);
  EXPECT_TRUE(w.hero->getComponent<vg::Animator>()->enabled());
  EXPECT_TRUE(w.anim->enabled());
  auto* camera = Game::Character::CameraManager::Instance();
  ASSERT_NE(camera->GetCurrentCameraMode(), nullptr);
  EXPECT_NE(camera->GetCurrentCameraMode()->Type(), Game::Character::Modes::Type::Dead);
  EXPECT_EQ(w.CameraSet(), "Default");
  w.Run(0.5f);
  // Half a second later he is still up: the 40 unit move to the hospital must not be taken for a
  // speed that knocks him down.
  EXPECT_FALSE(w.KnockedDown());
}

TEST(PlayerDieManager, ADeathCalmsThePoliceAndSendsTheEnemiesAroundTheBodyAway) {
  DeathWorld w;
  Calming calming;
  // Remembered so they can be registered again below; either may be null, hence the checks there.
  auto* relationsBefore = Game::Factions::IFactionRelations::Current();
  auto* registryBefore = ICombatantRegistry::Current();
  Game::Factions::IFactionRelations::Register(&calming);
  ICombatantRegistry::Register(&calming);
  // The expected text names 7,3, so the enemies are cleared around the place of death and not
  // around the point where he comes back.
  w.hero->transform().setPosition({7, 0, 3});
  w.Kill(DamageType::Bullet, w.officer);
  Game::Factions::IFactionRelations::Unregister(&calming);
  ICombatantRegistry::Unregister(&calming);
  if (relationsBefore) Game::Factions::IFactionRelations::Register(relationsBefore);
  if (registryBefore) ICombatantRegistry::Register(registryBefore);
  const std::vector<std::string> expected{"police neutral", "police friends default",
                                          "enemies within 160 of 7,3"};
  EXPECT_EQ(calming.told, expected);
}

// Declining costs 2000 or whatever is left: 1500 goes to 0 and the feed shows -1500, while 5000
// goes to 3000. Accepting costs nothing, and with an empty wallet there is no feed line either.
TEST(PlayerDieManager, OfferHelpTakesAtMostTheDeadCost) {
  DeathWorld w;
  Wallet wallet;
  Feed feed;
  IWalletStore* before = IWalletStore::Current();
  IWalletStore::Register(&wallet);
  IInGameLog* feedBefore = IInGameLog::Current();
  IInGameLog::Register(&feed);
  const struct {
    int money;
    bool answer;
    int left;
    const char* line;  // the feed's money line, "" for none
  } cases[] = {{1500, false, 0, "-1500"}, {5000, false, 3000, "-2000"}, {5000, true, 5000, ""}, {0, false, 0, ""}};
  for (const auto& c : cases) {
    wallet.money = c.money;
    feed.lines.clear();
    w.manager->OfferHelp(c.answer);
    EXPECT_EQ(wallet.money, c.left) << c.money << (c.answer ? " yes" : " no");
    // An empty feed reads as an empty string, so a case that expects no line also fails when one
    // appears.
    EXPECT_EQ(feed.lines.empty() ? "" : feed.lines[0], std::string(c.line)) << c.money;
  }
  IWalletStore::Unregister(&wallet);
  if (before) IWalletStore::Register(before);
  IInGameLog::Unregister(&feed);
  if (feedBefore) IInGameLog::Register(feedBefore);
}

TEST(PlayerDieManager, ASpecialRagdollByTheKindOfTheLastHit) {
  DeathWorld w;
  w.world.engine().templates().create("BurntRagdoll");
  // Two entries share the same kind and the first wins; a kind that is not listed gives null.
  w.manager->RagdolChangers = {{DamageType::Explosion, vg::TemplateRef("BurntRagdoll")},
                               {DamageType::Explosion, vg::TemplateRef("Other")}};
  EXPECT_EQ(w.manager->GetSpecificRagdoll(DamageType::Explosion),
            w.world.engine().templates().get("BurntRagdoll"));
  EXPECT_EQ(w.manager->GetSpecificRagdoll(DamageType::Bullet), nullptr);
}

}  // namespace

namespace {

// An offer made while the flow runs is kept pending, not lost. CanShow is false until the flow
// ends, then the dialog shows its content and pauses the game until it is answered.
TEST(PlayerDieManager, AConfirmationOfferMadeDuringTheFlowShowsWhenItEnds) {
  DeathWorld w;
  auto* dialog = w.world.add<UniversalYesNoPanel>("Dialog");
  vg::SceneObject* content = w.world.create("Content", &dialog->object());
  dialog->Content = content;
  // Hidden at the start, so its active state later tells whether the dialog has shown itself.
  content->setActive(false);
  w.Kill(DamageType::Bullet, nullptr);
  ASSERT_TRUE(w.manager->FlowRunning());
  EXPECT_FALSE(UniversalYesNoPanel::CanShow);
  int refused = 0;
  dialog->DisplayOffer("", "Watch a video to keep your money?", [] {}, [&] { ++refused; }, false);
  EXPECT_TRUE(dialog->IsPending());
  // Half of the flow: the offer must still be waiting.
  w.Run(2.0f);
  EXPECT_FALSE(content->activeSelf());
  // The flow takes four real seconds; the dialog pauses the game once it shows.
  for (int i = 0; i < 200 && w.manager->FlowRunning(); ++i) w.world.frames(1, 0.02f);
  // Leaves the dialog a moment to notice that it may show now.
  w.world.frames(2, 0.02f);
  EXPECT_FALSE(w.manager->FlowRunning());
  EXPECT_TRUE(UniversalYesNoPanel::CanShow);
  EXPECT_TRUE(content->activeSelf());
  EXPECT_TRUE(GameplayUtils::OnPause());
  dialog->NoClick();
  // The refusal callback runs once, and the same click lifts the pause.
  EXPECT_EQ(refused, 1);
  EXPECT_FALSE(GameplayUtils::OnPause());
  // The pause state is global, so it is cleared for the tests that follow.
  GameplayUtils::Reset();
}

}  // namespace
