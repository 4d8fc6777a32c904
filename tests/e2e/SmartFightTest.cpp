// Fights in the real game loop: a gang member hit by the hero calls his mates,
// who target the hero and hurt him within seconds; a civilian killed by the
// hero in front of the police station gives one star and the officers attack.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "core/PoolManager.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "npc/FactionsManager.h"
#include "npc/HumanoidNPC.h"
#include "npc/HumanoidStatusNPC.h"
#include "npc/SmartHumanoidController.h"
#include "npc/SmartHumanoidWeaponController.h"
#include "combat/Weapon.h"
#include "player/Player.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "tests/e2e/NewGame.h"

namespace {

using Game::Factions::Faction;
using Game::Factions::FactionsManager;

struct SmartFight : ::testing::Test {
  vg::TestWorld world;
  Player* hero = nullptr;

  void Teleport(vg::Vec3 to) {
    vg::Rigidbody* body = hero->MainRigidbody();
    body->setPosition(to);
    body->setVelocity(vg::Vec3::zero());
    hero->transform().setPosition(to);
  }

  // The city's navigation mesh builds on worker threads at load: the fight waits for it.
  void WaitForNavMesh() {
    auto& nav = world.engine().service<vg::NavMesh>();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (nav.building() && std::chrono::steady_clock::now() < until) world.frames(1);
    ASSERT_TRUE(nav.ready());
  }

  std::vector<HumanoidNPC*> of(Faction side) {
    std::vector<HumanoidNPC*> out;
    for (HumanoidNPC* npc : world.engine().findObjectsOfType<HumanoidNPC>())
      if (const auto* s = npc->getComponent<HumanoidStatusNPC>();
          s && s->Faction == side && npc->object().activeInHierarchy())
        out.push_back(npc);
    return out;
  }

  // How many of them fight the hero now.
  int targetingHero(const std::vector<HumanoidNPC*>& npcs) {
    int n = 0;
    for (HumanoidNPC* npc : npcs)
      if (auto* brain = dynamic_cast<SmartHumanoidController*>(npc->CurrentController()))
        if (brain->EnemyTarget() == hero) ++n;
    return n;
  }
};

TEST_F(SmartFight, AHitGangMemberCallsTwoMatesWithinASecondAndTheyHurtTheHero) {
  e2e::StartNewGame(world, hero, 0.0f);
  if (HasFatalFailure()) return;
  WaitForNavMesh();
  if (HasFatalFailure()) return;
  // Beside the fountain square of the gang, a few steps from the nearest of them.
  Teleport({-44.0f, 0.15f, -38.0f});
  world.seconds(3.0f);
  std::vector<HumanoidNPC*> gang = of(Faction::Gang);
  ASSERT_GE(gang.size(), 3u) << "the gang is not in its square";
  HumanoidNPC* victim = gang.front();
  for (HumanoidNPC* npc : gang)
    if ((npc->transform().position() - hero->transform().position()).length() <
        (victim->transform().position() - hero->transform().position()).length())
      victim = npc;
  const float healthBefore = hero->Health.Current;
  auto* status = victim->getComponent<HumanoidStatusNPC>();
  status->OnHit(DamageType::MeleeHit, hero, 5.0f, status->transform().position(), {0, 0, 1}, 0.0f);
  world.seconds(1.0f);
  std::vector<HumanoidNPC*> mates;
  for (HumanoidNPC* npc : gang)
    if (npc != victim) mates.push_back(npc);
  EXPECT_GE(targetingHero(mates), 2);
  // Read before a death could bring the hero back whole.
  EXPECT_LT(hero->Health.Current, healthBefore);
}

TEST_F(SmartFight, ACivilianKilledAtThePoliceStationGivesOneStarAndTheOfficersAttack) {
  e2e::StartNewGame(world, hero, 0.0f);
  if (HasFatalFailure()) return;
  WaitForNavMesh();
  if (HasFatalFailure()) return;
  Teleport({150.0f, 0.15f, 2.0f});
  world.seconds(3.0f);
  std::vector<HumanoidNPC*> police = of(Faction::Police);
  ASSERT_GE(police.size(), 2u) << "no officers at the station";
  // A passer-by from the civilians' pool, at the hero's side.
  vg::SceneObject* kind = world.engine().templates().get("NpcCivilian");
  ASSERT_NE(kind, nullptr);
  vg::SceneObject* person = PoolManager::Instance().GetFromPool(*kind, {152.0f, 0.15f, 3.0f},
                                                                vg::Quat::identity());
  ASSERT_NE(person, nullptr);
  world.frames(2);
  auto* civilian = person->getComponent<HumanoidStatusNPC>();
  civilian->OnHit(DamageType::MeleeHit, hero, 10.0f, civilian->transform().position(), {0, 0, 1},
                  0.0f);
  civilian->OnHit(DamageType::MeleeHit, hero, 1000.0f, civilian->transform().position(),
                  {0, 0, 1}, 0.0f);
  world.frames(2);
  EXPECT_EQ(FactionsManager::Instance().PoliceStars(), 1);
  world.seconds(1.0f);
  EXPECT_GE(targetingHero(police), 2);
}

}  // namespace
