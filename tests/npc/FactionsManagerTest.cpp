/*
 * Checks how the player's standing with factions is looked up, changed, saved and shown on the
 * HUD. Most tests build a FactionsWorld, drive the manager with crimes, attacks or direct changes,
 * and read the standing back, stepping the clock where recovery over time matters. A standing is a
 * plain number: -10 or less counts as hostile, 10 or more as friendly, and crimes push the police
 * value down until it reaches hostile. The save tests must fill the profile before they add the
 * manager, because its stored arrays are read at that point. The last test loads relation tables
 * without a manager.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/BaseProfile.h"
#include "core/PoolManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Slider.h"
#include "npc/FactionsManager.h"
#include "npc/GameEvent.h"
#include "npc/GameEventListener.h"
#include "player/HitEntity.h"
#include "ui/CurrentRelationsView.h"

namespace {

using Game::Factions::Faction;
using Game::Factions::FactionsManager;
using Game::Factions::PlayerRelations;
using Game::Factions::RelationManager;
using Game::Factions::Relations;

// The shipped relation table, a pool, and the manager on a stepped clock.
struct FactionsWorld {
  FactionsWorld() {
    pool = world.add<PoolManager>("PoolManager");
    factions = world.add<FactionsManager>("FactionsManager");
    world.frames(1);
  }
  float police() { return factions->GetPlayerRelationsValue(Faction::Police); }
  HitEntity* person(const char* name, Faction side) {
    auto* e = world.add<HitEntity>(name);
    e->Faction = side;
    return e;
  }

  // The components live in this world, so the two pointers below are borrowed and last only as
  // long as it does.
  vg::TestWorld world;
  PoolManager* pool = nullptr;
  FactionsManager* factions = nullptr;
};

TEST(FactionsManager, AnswersRelationsFromTheShippedTable) {
  FactionsWorld w;
  // A standing of -12 lies past the hostile threshold of -10, so the Gang and Player rows below
  // expect Hostile. Pairs with the player are answered from this number, not from the table of NPC
  // pairs.
  w.factions->ChangePlayerRelations(Faction::Gang, -12.0f);
  struct Case {
    Faction a, b;
    Relations expected;
  };
  const Case cases[] = {
      {Faction::Police, Faction::Police, Relations::Friendly},
      {Faction::Gang, Faction::Gang, Relations::Friendly},
      {Faction::NoneFaction, Faction::Police, Relations::Neutral},
      {Faction::Player, Faction::NoneFaction, Relations::Neutral},
      {Faction::Civilian, Faction::Police, Relations::Friendly},
      {Faction::Police, Faction::Civilian, Relations::Friendly},  // pairs are unordered
      {Faction::Police, Faction::Gang, Relations::Hostile},
      {Faction::Gang, Faction::Player, Relations::Hostile},  // the hero's standing with the gang
      {Faction::Player, Faction::Gang, Relations::Hostile},
      {Faction::Player, Faction::Police, Relations::Neutral},
      {Faction::Civilian, Faction::Gang, Relations::Neutral},  // not in the table
  };
  for (const Case& c : cases) {
    // Packs the pair into one number for the failure message: first faction times 100 plus the
    // second.
    SCOPED_TRACE(static_cast<int>(c.a) * 100 + static_cast<int>(c.b));
    EXPECT_EQ(w.factions->GetRelations(c.a, c.b), c.expected);
    EXPECT_EQ(Game::Factions::IFactionRelations::Resolve(c.a, c.b), c.expected);
  }
  // The pair lookup alone treats equal factions like any pair.
  EXPECT_EQ(w.factions->GetNPCRelations(Faction::Police, Faction::Police), Relations::Friendly);
  // Gang with itself has no row, so the pair lookup falls back to Neutral. GetRelations says
  // Friendly for the same pair, so it must settle equal factions before it reaches this lookup.
  EXPECT_EQ(w.factions->GetNPCRelations(Faction::Gang, Faction::Gang), Relations::Neutral);
}

TEST(FactionsManager, StandingThresholdsAndTheSetter) {
  struct Case {
    float value;
    Relations expected;
  };
  // Both thresholds are inclusive: -10 is already Hostile and 10 already Friendly, while -9.99 and
  // 9.99 are still Neutral.
  const Case cases[] = {{-10.5f, Relations::Hostile}, {-10.0f, Relations::Hostile},
                        {-9.99f, Relations::Neutral}, {0.0f, Relations::Neutral},
                        {9.99f, Relations::Neutral},  {10.0f, Relations::Friendly},
                        {40.0f, Relations::Friendly}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ((PlayerRelations{Faction::Gang, c.value}.CurrentRelations()), c.expected);
  }
  PlayerRelations r{Faction::Gang, 3.0f};
  // The setter overwrites the number with the threshold of the wanted relation, so the earlier 3
  // is lost and the value becomes exactly -10.
  r.SetCurrentRelations(Relations::Hostile);
  EXPECT_FLOAT_EQ(r.RelationValue, -10.0f);
  r.SetCurrentRelations(Relations::Friendly);
  EXPECT_FLOAT_EQ(r.RelationValue, 10.0f);
  r.SetCurrentRelations(static_cast<Relations>(7));  // out of range: unchanged
  EXPECT_FLOAT_EQ(r.RelationValue, 10.0f);
  r.ChangeRelationValue(5.5f);  // no clamp
  EXPECT_FLOAT_EQ(r.RelationValue, 15.5f);

  FactionsWorld w;
  w.factions->ChangePlayerRelations(Faction::Mafia, 5.0f);
  // Normalizing divides by the threshold of 10, so 5 gives 0.5. The result is not limited to
  // -1..1: after the next change the standing is 5 - 20 = -15, which gives -1.5.
  EXPECT_FLOAT_EQ(w.factions->GetPlayerRelationNormalized(Faction::Mafia), 0.5f);
  w.factions->ChangePlayerRelations(Faction::Mafia, -20.0f);
  EXPECT_FLOAT_EQ(w.factions->GetPlayerRelationNormalized(Faction::Mafia), -1.5f);
}

// Asking about an unknown pair is not a pure read: it adds a Neutral row. The row must then be
// found in either order, or each reversed question would grow the table again.
TEST(FactionsManager, AMissingPairIsAppendedOnceAsNeutral) {
  FactionsWorld w;
  RelationManager& tables = w.factions->RelationTables();
  const int before = tables.CountNPCRelations();
  EXPECT_EQ(w.factions->GetRelations(Faction::Yakuza, Faction::Mafia), Relations::Neutral);
  // A fatal check, because the next lines read the row at index before, which exists only if the
  // append took place.
  ASSERT_EQ(tables.CountNPCRelations(), before + 1);
  EXPECT_EQ(tables.GetNPCRelation(before).FirstFaction, Faction::Yakuza);
  EXPECT_EQ(tables.GetNPCRelation(before).SecondFaction, Faction::Mafia);
  EXPECT_EQ(w.factions->GetRelations(Faction::Mafia, Faction::Yakuza), Relations::Neutral);
  EXPECT_EQ(tables.CountNPCRelations(), before + 1);
  // What a run adds does not outlive it.
  tables.OnDisable();
  EXPECT_EQ(tables.CountNPCRelations(), before);
}

TEST(FactionsManager, OneCrimePerVictimUntilItsPooledBodyIsReused) {
  FactionsWorld w;
  vg::SceneObject* prefab = w.world.create("Civilian");
  prefab->addComponent<HitEntity>()->Faction = Faction::Civilian;
  // The prefab is switched off so that only the copy taken from the pool takes part as a living
  // civilian.
  prefab->setActive(false);
  vg::SceneObject* body = w.pool->GetFromPool(*prefab);
  ASSERT_NE(body, nullptr);
  // The victim is the component on the pooled copy, not the one on the prefab. The manager
  // remembers victims, and returning this body to the pool is what makes it forget this one.
  HitEntity* civilian = body->getComponent<HitEntity>();
  HitEntity* gangster = w.person("Gangster", Faction::Gang);
  HitEntity* officer = w.person("Officer", Faction::Police);

  // The first attack takes the police from 0 to -1; the second finds the same victim already
  // counted and changes nothing.
  w.factions->PlayerAttackHuman(*civilian);
  w.factions->PlayerAttackHuman(*civilian);
  EXPECT_FLOAT_EQ(w.police(), -1.0f);
  // Police's friends suffer with them; the hero's standing with its victims' own side too.
  EXPECT_FLOAT_EQ(w.factions->GetPlayerRelationsValue(Faction::Civilian), -1.0f);
  w.factions->PlayerAttackHuman(*gangster);  // the police do not protect the gang
  EXPECT_FLOAT_EQ(w.police(), -1.0f);
  w.factions->PlayerAttackHuman(*officer);  // but do protect their own
  EXPECT_FLOAT_EQ(w.police(), -2.0f);

  // Once returned, the same HitEntity stands for a new person, so the next attack counts again (-2
  // to -3) and the one after it does not. Without that reset, a reused body could be attacked with
  // no effect on the standing.
  ASSERT_TRUE(w.pool->ReturnToPool(body));
  w.factions->PlayerAttackHuman(*civilian);
  EXPECT_FLOAT_EQ(w.police(), -3.0f);
  w.factions->PlayerAttackHuman(*civilian);
  EXPECT_FLOAT_EQ(w.police(), -3.0f);
}

TEST(FactionsManager, CrimesStopAtHostileYetRestartTheCoolingDelay) {
  FactionsWorld w;
  w.factions->ChangePlayerRelations(Faction::Police, -10.0f);
  // Moves the clock on, so the crime time checked below cannot be matched by a value left from the
  // start.
  w.world.seconds(5.0f);
  w.factions->CommitedACrime();
  EXPECT_FLOAT_EQ(w.police(), -10.0f);
  EXPECT_FLOAT_EQ(w.factions->LastCrimeTime(), vg::Time::time());
  // Neither step reaches the civilians: a direct change touches only the named faction, and a
  // crime at the hostile limit lowers nobody.
  EXPECT_FLOAT_EQ(w.factions->GetPlayerRelationsValue(Faction::Civilian), 0.0f);
}

TEST(FactionsManager, PoliceWarmBackHalfAPointASecondTwentySecondsAfterTheLastCrime) {
  FactionsWorld w;
  w.world.seconds(1.0f);
  w.factions->CommitedACrime();
  w.factions->CommitedACrime();
  const float crimeAt = vg::Time::time();
  ASSERT_FLOAT_EQ(w.police(), -2.0f);
  w.world.seconds(19.5f);
  EXPECT_FLOAT_EQ(w.police(), -2.0f);  // still inside the attention time
  // Ticks come once a second: the first after crimeAt + 20 adds 0.5, and so on up to zero.
  std::vector<float> seen;
  // Four steps of 0.5 bring -2 up to zero by about 24 s after the crime. Running on to 27 s leaves
  // room for further ticks, which must change nothing.
  while (vg::Time::time() < crimeAt + 27.0f) {
    const float before = w.police();
    w.world.frames(1);
    // Only frames where the value moved are recorded, so seen lists the steps themselves and not
    // every frame between them.
    if (w.police() != before) {
      EXPECT_GT(vg::Time::time(), crimeAt + 20.0f);
      seen.push_back(w.police());
    }
  }
  // Exact comparison is fine here, since multiples of 0.5 have no rounding error in a float.
  EXPECT_EQ(seen, (std::vector<float>{-1.5f, -1.0f, -0.5f, 0.0f}));
  EXPECT_FLOAT_EQ(w.factions->GetPlayerRelationsValue(Faction::Civilian), 0.0f);

  // No clamp at zero: -0.3 warms to 0.2 and stops.
  w.factions->ChangePlayerRelations(Faction::Police, -0.3f);
  // The last crime is over 20 s old and a direct change does not count as a new one, so warming
  // starts at the next tick. The later ticks find a value above zero and leave it alone.
  w.world.seconds(3.0f);
  EXPECT_NEAR(w.police(), 0.2f, 1e-5f);
}

TEST(CurrentRelationsView, ShowsStarsOnlyForAStandingBelowZero) {
  FactionsWorld w;
  vg::SceneObject* hud = w.world.create("Stars");
  auto* main = w.world.add<vg::Slider>("Main", hud);
  auto* sub = w.world.add<vg::Slider>("Sub", hud);
  // The HUD object stays inactive while it is wired, so the view and the listener first become
  // active with their sliders, event name and response in place.
  hud->setActive(false);
  auto* view = hud->addComponent<Game::UI::CurrentRelationsView>();
  view->RelationSlider = main;
  view->RelationSubSlider = sub;
  auto* listener = hud->addComponent<Game::Events::GameEventListener>();
  listener->Event = "RelationChange";
  // This is the path under test: a changed standing raises RelationChange, and the listener
  // refreshes the view. The loop below never calls Refresh itself.
  listener->Response.addListener([view] { view->Refresh(); });
  hud->setActive(true);
  EXPECT_FLOAT_EQ(main->maxValue, 5.0f);
  EXPECT_FLOAT_EQ(sub->minValue, 0.0f);

  // Two points below zero make one star. The sub slider shows the exact fraction and the main one
  // only whole stars: -3.5 gives 3.5 / 2 = 1.75, so sub is 1.75 and main is 1. At -10 both reach
  // the maximum of 5.
  struct Case {
    float police;
    float stars;
    float sub;
  };
  // A positive standing once showed stars; it shows none now.
  const Case cases[] = {{4.0f, 0, 0},      {0.0f, 0, 0},     {-1.9f, 0, 0.95f}, {-2.0f, 1, 1},
                        {-3.5f, 1, 1.75f}, {-9.0f, 4, 4.5f}, {-10.0f, 5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.police);
    // Changes are relative, so the step is the target minus the current value: from 0 to -1.9 it
    // passes -1.9, from -1.9 to -2 about -0.1.
    w.factions->ChangePlayerRelations(Faction::Police, c.police - w.police());
    EXPECT_FLOAT_EQ(main->value(), c.stars);
    EXPECT_NEAR(sub->value(), c.sub, 1e-5f);
    EXPECT_EQ(w.factions->PoliceStars(), static_cast<int>(c.stars));
  }
}

TEST(GameEvent, ListenersAnswerLastRegisteredFirstAndOnlyWhileEnabled) {
  vg::TestWorld world;
  std::vector<int> order;
  std::vector<Game::Events::GameEventListener*> listeners;
  for (int i = 0; i < 3; ++i) {
    vg::SceneObject* o = world.create("Listener");
    // A listener registers when it is enabled, so its event name has to be set while the object is
    // still inactive.
    o->setActive(false);
    auto* l = o->addComponent<Game::Events::GameEventListener>();
    l->Event = "TestOrderEvent";
    l->Response.addListener([&order, i] { order.push_back(i); });
    o->setActive(true);
    listeners.push_back(l);
  }
  auto& event = Game::Events::GameEvent::Named("TestOrderEvent");
  event.RegisterListener(*listeners[0]);  // already listed: no second entry
  event.Raise();
  EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
  // Deactivating the object takes its listener off the event, while the other two keep their
  // order.
  listeners[1]->object().setActive(false);
  order.clear();
  event.Raise();
  EXPECT_EQ(order, (std::vector<int>{2, 0}));
}

// The police value is dropped on both sides: a stored -8 loads as 0, and the -6 set later is not
// written. Other standings survive, so Gang loads as -4 and is saved again along with Mafia.
TEST(FactionsStore, SavesSkipPoliceAndCiviliansAndANewRunStartsWithoutStars) {
  vg::TestWorld world;
  BaseProfile::StoreArray(
      std::vector<int>{static_cast<int>(Faction::Police), static_cast<int>(Faction::Gang)},
      FactionsManager::PlayerRelationsFactionsArrayName);
  BaseProfile::StoreArray(std::vector<float>{-8.0f, -4.0f},
                          FactionsManager::PlayerRelationsValuesArrayName);
  auto* factions = world.add<FactionsManager>("FactionsManager");
  EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), 0.0f);
  EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Gang), -4.0f);
  factions->ChangePlayerRelations(Faction::Mafia, 3.0f);
  factions->ChangePlayerRelations(Faction::Police, -6.0f);
  factions->SavePlayerRelations();
  auto stored = BaseProfile::ResolveArray<int>(FactionsManager::PlayerRelationsFactionsArrayName);
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored,
            (std::vector<int>{static_cast<int>(Faction::Gang), static_cast<int>(Faction::Mafia)}));

  // A new game clears them with the rest of the progress.
  BaseProfile::ClearBaseProfileWithoutSystemSettings();
  EXPECT_FALSE(BaseProfile::ResolveArray<int>(FactionsManager::PlayerRelationsFactionsArrayName));
  EXPECT_FALSE(BaseProfile::ResolveArray<float>(FactionsManager::PlayerRelationsValuesArrayName));
}

TEST(FactionsStore, DamagedStoredEntriesAreSkippedWithAnErrorNamingKeyAndIndex) {
  const std::string factionsKey = FactionsManager::PlayerRelationsFactionsArrayName;
  const std::string valuesKey = FactionsManager::PlayerRelationsValuesArrayName;
  // Factions and values are two parallel arrays matched by index. A bad entry must be skipped
  // without shifting the rest: with 99 at index 1, Mafia at index 2 still gets the value at index
  // 2.
  struct Case {
    const char* name;
    std::vector<int> factions;
    std::vector<float> values;
    const char* damagedKey;  // element stored as text instead of a number, or null
    int damagedIndex;
    const char* error;
    // Expected standings after loading; 0 means the entry was skipped and the default stayed.
    float gang, mafia;
  };
  const int gang = static_cast<int>(Faction::Gang), mafia = static_cast<int>(Faction::Mafia);
  const Case cases[] = {
      {"unknown faction",
       {gang, 99, mafia},
       {-3, -5, 2},
       nullptr,
       0,
       "PlayerRelationsFactions[1]",
       -3,
       2},
      {"faction of the wrong type",
       {gang, mafia},
       {-3, 2},
       "PlayerRelationsFactions",
       0,
       "PlayerRelationsFactions[0]",
       0,
       2},
      {"value of the wrong type",
       {gang, mafia},
       {-3, 2},
       "PlayerRelationsValues",
       1,
       "PlayerRelationsValues[1]",
       -3,
       0},
      {"fewer values",
       {gang, mafia},
       {-3},
       nullptr,
       0,
       "PlayerRelationsValues holds 1 values",
       -3,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vg::TestWorld w;
    BaseProfile::StoreArray(c.factions, factionsKey);
    BaseProfile::StoreArray(c.values, valuesKey);
    // Overwrites a single element of an array already stored, so its neighbours stay readable.
    if (c.damagedKey)
      BaseProfile::StoreValue(std::string("seven"),
                              BaseProfile::ElementKey(c.damagedKey, c.damagedIndex));
    // Cleared just before the manager loads, so a matching error can only come from that load.
    w.log().clear();
    auto* factions = w.add<FactionsManager>("FactionsManager");
    EXPECT_TRUE(w.log().containsAt(vg::LogLevel::Error, c.error));
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Gang), c.gang);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Mafia), c.mafia);
  }
}

TEST(RelationManager, TableRowsWithUnknownNamesAreSkippedWithFileAndRow) {
  vg::TestWorld world;
  RelationManager tables;
  // Bad rows do not fail the load: the call returns true and keeps the good ones. Here one player
  // row and one NPC row survive.
  ASSERT_TRUE(tables.LoadDefaults(R"({
    "PlayerRelations": [{"Faction": "Gang", "Value": -4}, {"Faction": "Pirates", "Value": 1},
                        {"Faction": "Mafia", "Value": "x"}],
    "NpcRelations": [{"First": "Gang", "Second": "Police", "Relations": "Hostile"},
                     {"First": "Ninjas", "Second": "Police", "Relations": "Hostile"},
                     {"First": "Gang", "Second": "Mafia", "Relations": "Frenemy"}, 5]
  })",
                                  "Config/TestRelations"));
  // Row numbers count from zero within their own list, so Pirates is row 1 and the bare 5 is row
  // 3.
  const char* errors[] = {
      "Config/TestRelations: PlayerRelations row 1", "Config/TestRelations: PlayerRelations row 2",
      "Config/TestRelations: NpcRelations row 1", "Config/TestRelations: NpcRelations row 2",
      "Config/TestRelations: NpcRelations row 3"};
  for (const char* e : errors) EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, e)) << e;
  EXPECT_EQ(tables.CountPlayerRelations(), 1);
  EXPECT_FLOAT_EQ(tables.GetPlayerRelation(Faction::Gang), -4.0f);
  EXPECT_EQ(tables.CountNPCRelations(), 1);
  // Stored as Gang and Police but asked the other way round, since pairs have no order.
  EXPECT_EQ(tables.GetNpcRelations(Faction::Police, Faction::Gang), Relations::Hostile);

  // A document that is not an object fails as a whole, and the rows loaded before are gone too:
  // the NPC count drops from 1 to 0.
  EXPECT_FALSE(tables.LoadDefaults("[1, 2]", "Config/TestRelations"));
  EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, "relation tables not read"));
  EXPECT_EQ(tables.CountNPCRelations(), 0);
}

}  // namespace
