#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RagdollWorld.h"
#include "core/IEntityKillRegistry.h"
#include "core/PoolManager.h"
#include "economy/IKillExperience.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/TestWorld.h"
#include "npc/EntityManager.h"
#include "npc/FactionsManager.h"
#include "npc/IStatusNpc.h"
#include "player/Player.h"
#include "player/PlayerManager.h"

namespace EntityManagerTests {
// An NPC status as the registry sees it: counts the alarms it hears.
class FakeNpc : public HitEntity, public IStatusNpc {
  VG_TYPE(FakeNpc)
 public:
  bool coward = false;
  int alarms = 0;
  HitEntity* lastDisturber = nullptr;
  void OnStatusAlarm(HitEntity* disturber) override {
    ++alarms;
    lastDisturber = disturber;
  }
  bool IsCoward() const override { return coward; }
};
}  // namespace EntityManagerTests

void EntityManagerTests::FakeNpc::describe(vg::TypeBuilder<FakeNpc>& b) {
  b.inherit<HitEntity>();
}
VG_REGISTER(EntityManagerTests::FakeNpc, "Tests.EntityManagerFakeNpc")

namespace {

using EntityManagerTests::FakeNpc;
using Game::Character::Extras::EntityManager;
using Game::Factions::Faction;

// Registered for its own lifetime only; the destructor takes it out so that no pointer to a dead
// local remains.
struct Experience : IKillExperience {
  float total = 0.0f;
  Experience() { Register(this); }
  ~Experience() override { Unregister(this); }
  void AddExperience(float amount, bool vip) override {
    EXPECT_TRUE(vip);
    total += amount;
  }
};

// A bare hero at the origin that sees through everything but the "Default" layer.
struct RegistryWorld {
  RegistryWorld() {
    pool = world.add<PoolManager>("PoolManager");
    hero = world.add<Player>("Hero");
    hero->Faction = Faction::Player;
    manager = world.add<PlayerManager>("PlayerManager");
    manager->PlayerSignlineMask = vg::layers::mask({"Default"});
    registry().RegisterPlayer(*hero);
    world.frames(1);
  }
  static EntityManager& registry() { return EntityManager::Instance(); }
  // Side, cowardice and position are set before Initialization, which enters the NPC into the
  // registry.
  FakeNpc* npc(const char* name, Faction side, vg::Vec3 at, bool coward = false) {
    auto* n = world.add<FakeNpc>(name);
    n->Faction = side;
    n->coward = coward;
    n->transform().setPosition(at);
    n->Initialization();
    return n;
  }

  vg::TestWorld world;
  PoolManager* pool = nullptr;
  Player* hero = nullptr;
  PlayerManager* manager = nullptr;
};

TEST(EntityManager, IsTheRegisteredRegistryFromProcessStart) {
  EntityManager* registry = &EntityManager::Instance();
  EXPECT_EQ(IEntityRegistry::Current(), registry);
  EXPECT_EQ(ICombatantRegistry::Current(), registry);
  EXPECT_EQ(ILivingRagdollRegistry::Current(), registry);
  EXPECT_EQ(IEntityKillRegistry::Current(), registry);
  // A stand-in registered over it hands back to it.
  struct Other : IEntityKillRegistry {
    bool EntityWasKilled(vg::SceneObject&) override { return true; }
  } other;
  IEntityKillRegistry::Register(&other);
  EXPECT_EQ(IEntityKillRegistry::Current(), &other);
  // other is a local, so it must be taken out before the test ends.
  IEntityKillRegistry::Unregister(&other);
  EXPECT_EQ(IEntityKillRegistry::Current(), registry);
}

TEST(EntityManager, OneAcceptedAlarmPerDisturberEveryTwoSecondsButMeleeAlwaysPasses) {
  RegistryWorld w;
  FakeNpc* officer = w.npc("Officer", Faction::Police, {0, 0, 5});
  HitEntity* victim = w.npc("Victim", Faction::Gang, {0, 0, 6});
  struct Step {
    float at;  // seconds after the first alarm
    bool melee;
    int heard;  // the officer's alarms so far
  };
  // A melee alarm passes inside the window and starts a new one. After the one at 1.9 s, 3.8 is
  // 1.9 s later and refused, 3.95 is 2.05 s later and heard, and 4.0 falls into the window opened
  // at 3.95.
  const Step steps[] = {{0.0f, false, 1}, {1.9f, false, 1},  {1.9f, true, 2},
                        {3.8f, false, 2}, {3.95f, false, 3}, {4.0f, false, 3}};
  // Steps are timed from here in frames of 0.05 s; the 1e-4 below keeps float rounding from adding
  // a frame. The two steps at 1.9 run with no frame between them.
  const float start = vg::Time::time();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.at);
    while (vg::Time::time() < start + s.at - 1e-4f) w.world.frames(1, 0.05f);
    w.registry().OverallAlarm(w.hero, victim, {0, 0, 0}, 20.0f, s.melee);
    EXPECT_EQ(officer->alarms, s.heard);
  }
  EXPECT_EQ(officer->lastDisturber, w.hero);
}

TEST(EntityManager, WhoHearsAnAlarm) {
  RegistryWorld w;
  auto* wall = w.world.add<vg::BoxCollider>("Wall");
  wall->setSize({2, 4, 0.2f});
  // Halfway along the line from the hero to {10, 0, 6}. The NPC there is about 11.7 away and so in
  // range, which leaves the wall as the reason it hears nothing.
  wall->transform().setPosition({5, 0, 3});
  HitEntity* victim = w.npc("Victim", Faction::Civilian, {1, 0, 1});
  struct Case {
    const char* name;
    Faction side;
    vg::Vec3 at;
    bool coward;
    int heard;
  };
  // One alarm goes to a coward or a police NPC and another to a friend of the victim, so a coward
  // friend hears 2. Distance, a blocked view or being on the hero's side cancels both: the last
  // case is a coward in range and hears 0.
  const Case cases[] = {
      {"coward friend of the victim", Faction::Civilian, {2, 0, 0}, true, 2},
      {"friend of the victim", Faction::Civilian, {-2, 0, 0}, false, 1},
      {"police", Faction::Police, {0, 0, 4}, false, 1},
      {"coward stranger", Faction::Gang, {0, 0, -4}, true, 1},
      {"gang", Faction::Gang, {3, 0, 3}, false, 0},
      {"out of range", Faction::Police, {0, 0, 25}, false, 0},
      {"hidden behind a wall", Faction::Police, {10, 0, 6}, false, 0},
      {"on the hero's side", Faction::Player, {0, 0, 3}, true, 0},
  };
  std::vector<FakeNpc*> npcs;
  for (const Case& c : cases) npcs.push_back(w.npc(c.name, c.side, c.at, c.coward));
  FakeNpc* stashed = w.npc("Stashed", Faction::Police, {1, 0, 0});
  // Police and in range, so being inactive is what keeps it silent.
  stashed->object().setActive(false);
  // A physics step puts the moved wall in place before sight is tested.
  w.world.fixedSteps(1);

  w.registry().OverallAlarm(w.hero, victim, {0, 0, 0}, 20.0f, false);
  for (size_t i = 0; i < npcs.size(); ++i)
    EXPECT_EQ(npcs[i]->alarms, cases[i].heard) << cases[i].name;
  EXPECT_EQ(stashed->alarms, 0);
  EXPECT_EQ(static_cast<FakeNpc*>(victim)->alarms, 0);  // neither coward nor police

  // The disturber never alarms itself; a missing victim leaves only the first rule.
  FakeNpc* shooter = w.npc("Shooter", Faction::Police, {0, 0, 2});
  // The counts go on from the first alarm: the coward rises from 2 to 3 and the police from 1 to
  // 2, while the friend stays at 1.
  w.registry().OverallAlarm(shooter, nullptr, {0, 0, 0}, 20.0f, true);
  EXPECT_EQ(shooter->alarms, 0);
  EXPECT_EQ(npcs[0]->alarms, 3);  // coward
  EXPECT_EQ(npcs[1]->alarms, 1);  // friend of no victim now
  EXPECT_EQ(npcs[2]->alarms, 2);  // police
  // Without a disturber nothing is sent, even when melee is set.
  w.registry().OverallAlarm(nullptr, victim, {0, 0, 0}, 20.0f, true);
  EXPECT_EQ(npcs[0]->alarms, 3);

  // A single alarm reaches only the NPC it names, hidden or not.
  w.registry().SingleAlarm(w.hero, npcs[6]);
  EXPECT_EQ(npcs[6]->alarms, 1);
  w.registry().SingleAlarm(nullptr, npcs[6]);
  w.registry().SingleAlarm(w.hero, w.hero);  // not an NPC
  EXPECT_EQ(npcs[6]->alarms, 1);
}

TEST(EntityManager, OnlyTheHerosKillsPayExperienceAndRaiseTheKillEvent) {
  RegistryWorld w;
  Experience experience;
  std::vector<HitEntity*> killed;
  // The listener holds killed by reference and the registry outlives the test, so it has to be
  // removed at the end.
  auto sub = w.registry().PlayerKillEvent.add([&](HitEntity* e) { killed.push_back(e); });
  w.world.add<Game::Factions::FactionsManager>("FactionsManager")
      ->ChangePlayerRelations(Faction::Mafia, Game::Factions::Relations::Friendly);
  FakeNpc* gangKiller = w.npc("GangKiller", Faction::Gang, {5, 0, 0});
  struct Case {
    const char* name;
    Faction side;
    bool byHero;
    float experience;
    bool event;
  };
  // A friendly victim still raises the event but pays nothing; a kill by someone else does
  // neither.
  const Case cases[] = {{"gang by the hero", Faction::Gang, true, 40, true},
                        {"friendly mafia by the hero", Faction::Mafia, true, 0, true},
                        {"gang by a gang mate", Faction::Gang, false, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeNpc* victim = w.npc(c.name, c.side, {0, 0, 3});
    victim->ExperienceForAKill = 40.0f;
    experience.total = 0.0f;
    killed.clear();
    ASSERT_TRUE(w.registry().IsEnemy(*victim));
    victim->Die(c.byHero ? static_cast<HitEntity*>(w.hero) : gangKiller);
    EXPECT_FLOAT_EQ(experience.total, c.experience);
    EXPECT_EQ(killed.size(), c.event ? 1u : 0u);
    EXPECT_TRUE(w.registry().EntityWasKilled(*victim));
    EXPECT_TRUE(w.registry().EntityWasKilled(victim->object()));
    EXPECT_FALSE(w.registry().IsEnemy(*victim));
    // Registering again (a reused body) brings it back among the living.
    victim->Initialization();
    EXPECT_FALSE(w.registry().EntityWasKilled(*victim));
    EXPECT_TRUE(w.registry().IsEnemy(*victim));
  }
  w.registry().PlayerKillEvent.remove(sub);
}

TEST(EntityManager, TheAreaSweepReturnsPooledNpcsWithinItsRadius) {
  RegistryWorld w;
  vg::SceneObject* prefab = w.world.create("PooledNpc");
  prefab->addComponent<FakeNpc>()->Faction = Faction::Civilian;
  prefab->setActive(false);
  struct Case {
    vg::Vec3 at;
    bool swept;
  };
  // The radius is inclusive: at 160, the bodies at 159 and 160 go back and the one at 161 stays.
  const Case cases[] = {{{10, 0, 0}, true},
                        {{0, 0, 159}, true},
                        {{0, 0, 160}, true},
                        {{0, 0, 161}, false},
                        {{300, 0, 0}, false}};
  std::vector<vg::SceneObject*> bodies;
  for (const Case& c : cases) {
    vg::SceneObject* body = w.pool->GetFromPool(*prefab, c.at, vg::Quat::identity());
    body->getComponent<FakeNpc>()->Initialization();
    bodies.push_back(body);
  }
  HitEntity* plain = w.world.add<HitEntity>("Lamp");  // not an NPC: stays
  plain->Initialization();
  w.registry().ReturnToPoolAllEnemiesAroundPoint({0, 0, 0}, 160.0f);
  for (size_t i = 0; i < bodies.size(); ++i)
    EXPECT_EQ(w.pool->IsTaken(bodies[i]), !cases[i].swept) << i;
  EXPECT_TRUE(plain->object().activeSelf());
}

TEST(EntityManager, DestroyedMembersAreDropped) {
  EntityManager& registry = EntityManager::Instance();
  // Clears out destroyed entries that earlier tests left, so they do not distort the starting
  // counts.
  registry.SweepDestroyed();
  const size_t enemies = registry.EnemyCount();
  const size_t killedBefore = registry.KilledCount();
  {
    vg::TestWorld world;
    for (int i = 0; i < 50; ++i) {
      auto* e = world.add<HitEntity>("Short-lived");
      e->Initialization();
      // Odd numbers die, so the 50 entities split into 25 living and 25 killed.
      if (i % 2) e->Die();
    }
    EXPECT_EQ(registry.EnemyCount(), enemies + 25);
    EXPECT_EQ(registry.KilledCount(), killedBefore + 25);
  }
  registry.SweepDestroyed();
  EXPECT_EQ(registry.EnemyCount(), enemies);
  EXPECT_EQ(registry.KilledCount(), killedBefore);

  // Bodies that come and go one by one are dropped as others register, with no explicit sweep.
  vg::TestWorld world;
  const size_t held = registry.EnemyCount() + registry.KilledCount();
  size_t peak = 0;
  // The bound allows 64 stale entries, or as many as held when that is more, plus the one just
  // entered. With held at 0 the peak may reach 65 while 1000 entities pass, so the registry has to
  // drop dead ones as it goes.
  for (int i = 0; i < 1000; ++i) {
    vg::SceneObject* o = world.create("Passer-by");
    auto* e = o->addComponent<HitEntity>();
    e->Initialization();
    if (i % 2) e->Die();
    world.engine().destroyImmediate(o);
    peak = std::max(peak, registry.EnemyCount() + registry.KilledCount());
  }
  EXPECT_LE(peak, held + std::max<size_t>(64, held) + 1);
}

TEST(EntityManager, TheRagdollSweepLaysDownRagdollsWithinItsRadiusAfterAFifthOfASecond) {
  ragdoll_test::RagdollWorld w;
  // Both bodies are made at the same place and their ragdolls at 90 and 120, so it is the
  // ragdoll's distance that the radius of 100 is held against.
  HitEntity* nearBody = w.body<HitEntity>("NearNpc", {0, 0, 0});
  HitEntity* farBody = w.body<HitEntity>("FarNpc", {0, 0, 0});
  w.world.frames(1);
  w.ragdollFor(*nearBody, {0, 0, 90});
  w.ragdollFor(*farBody, {0, 0, 120});
  w.world.frames(1);
  EntityManager::Instance().ReturnAllLivingRagdollsAroundPoint({0, 0, 0}, 100.0f);
  // After 0.15 s the delay is still running; the next 0.1 s makes 0.25 and takes it past 0.2.
  w.world.seconds(0.15f);
  EXPECT_FALSE(nearBody->IsDead());
  w.world.seconds(0.1f);
  EXPECT_TRUE(nearBody->IsDead());  // laid down as dead, its death reported
  EXPECT_FALSE(farBody->IsDead());
}

TEST(EntityManager, APooledDisturberStartsAFreshAlarmWindowWhenReused) {
  RegistryWorld w;
  FakeNpc* officer = w.npc("Officer", Faction::Police, {0, 0, 5});
  vg::SceneObject* prefab = w.world.create("Brawler");
  prefab->addComponent<HitEntity>()->Faction = Faction::Gang;
  prefab->setActive(false);
  vg::SceneObject* body = w.pool->GetFromPool(*prefab);
  HitEntity* brawler = body->getComponent<HitEntity>();
  w.registry().OverallAlarm(brawler, nullptr, {0, 0, 0}, 20.0f, false);
  EXPECT_EQ(officer->alarms, 1);
  const size_t callers = w.registry().CallerCount();
  ASSERT_TRUE(w.pool->ReturnToPool(body));
  EXPECT_EQ(w.registry().CallerCount(), callers - 1);
  // It must be the same body, or the second alarm would come from a disturber that never had a
  // window. No time passes in between, so the alarm is heard because the return to the pool
  // dropped the caller's entry.
  ASSERT_EQ(w.pool->GetFromPool(*prefab), body);  // the same body, back at once
  w.registry().OverallAlarm(brawler, nullptr, {0, 0, 0}, 20.0f, false);
  EXPECT_EQ(officer->alarms, 2);
}

TEST(EntityManager, FindPicksTheNearestMemberNotCarryingTheIgnoredTag) {
  RegistryWorld w;
  FakeNpc* near = w.npc("Near", Faction::Gang, {0, 0, 100});
  FakeNpc* tagged = w.npc("Tagged", Faction::Gang, {0, 0, 100.5f});
  tagged->object().setTag("DemoIgnore");
  FakeNpc* far = w.npc("Far", Faction::Gang, {0, 0, 104});
  struct Case {
    vg::Vec3 from;
    float radius;
    HitEntity* expected;
  };
  // From 100.6 Tagged is nearest at 0.1 but is passed over for Near at 0.6, and Far at 3.4 is out
  // of reach. From 103 Far at 1 beats Near at 3. The last two cases have no member within the
  // radius and give null.
  const Case cases[] = {{{0, 0, 100.6f}, 3, near},
                        {{0, 0, 103}, 3, far},
                        {{0, 0, 103}, 0.5f, nullptr},
                        {{0, 0, 50}, 10, nullptr}};
  for (const Case& c : cases)
    EXPECT_EQ(w.registry().Find(c.from, c.radius, "DemoIgnore"), c.expected) << c.from.z;
}

}  // namespace
