// Fights in the real game loop: a gang member hit by the hero calls his mates,
// who target the hero and hurt him within seconds; a civilian killed by the
// hero in front of the police station gives one star and the officers attack.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <vector>

#include "combat/Weapon.h"
#include "core/PoolManager.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Textures.h"
#include "engine/render/Window.h"
#include "engine/testing/TestWorld.h"
#include "npc/FactionsManager.h"
#include "npc/HumanoidNPC.h"
#include "npc/HumanoidStatusNPC.h"
#include "npc/SmartHumanoidController.h"
#include "npc/SmartHumanoidWeaponController.h"
#include "player/Player.h"
#include "tests/e2e/NewGame.h"

namespace {

using Game::Factions::Faction;
using Game::Factions::FactionsManager;

struct SmartFight : ::testing::Test {
  vg::TestWorld world;
  Player* hero = nullptr;

  void Teleport(vg::Vec3 to) { e2e::SetHeroAt(*hero, to); }
  void WaitForNavMesh() { e2e::WaitForNavMesh(world); }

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
  vg::SceneObject* person =
      PoolManager::Instance().GetFromPool(*kind, {152.0f, 0.15f, 3.0f}, vg::Quat::identity());
  ASSERT_NE(person, nullptr);
  world.frames(2);
  auto* civilian = person->getComponent<HumanoidStatusNPC>();
  civilian->OnHit(DamageType::MeleeHit, hero, 10.0f, civilian->transform().position(), {0, 0, 1},
                  0.0f);
  civilian->OnHit(DamageType::MeleeHit, hero, 1000.0f, civilian->transform().position(), {0, 0, 1},
                  0.0f);
  world.frames(2);
  EXPECT_EQ(FactionsManager::Instance().PoliceStars(), 1);
  world.seconds(1.0f);
  EXPECT_GE(targetingHero(police), 2);
}

}  // namespace

namespace {

// The fight in a real window (SDL's offscreen driver), opened once the city and its mesh are
// in: the hero by the gang's fountain has hit one of them, and the frame shows the gang's
// red shirts closing on him.
class WindowSmokeFight : public SmartFight {};

TEST_F(WindowSmokeFight, TheGangClosesOnTheHeroByTheirFountain) {
  e2e::StartNewGame(world, hero, 0.0f);
  if (HasFatalFailure()) return;
  WaitForNavMesh();
  if (HasFatalFailure()) return;
  // South of the fountain: the camera looks north as at the start, over the square.
  Teleport({-48.0f, 0.15f, -66.0f});
  world.seconds(2.5f);
  // The fountain's gang only: gang walkers of the traffic may be out elsewhere.
  std::vector<HumanoidNPC*> gang = of(Faction::Gang);
  std::erase_if(gang, [&](HumanoidNPC* npc) {
    return (npc->transform().position() - hero->transform().position()).length() > 25.0f;
  });
  ASSERT_FALSE(gang.empty());
  auto* status = gang.front()->getComponent<HumanoidStatusNPC>();
  status->OnHit(DamageType::MeleeHit, hero, 5.0f, status->transform().position(), {0, 0, 1}, 0.0f);
  auto& window = world.engine().service<vg::Window>();
  if (!window.open(640, 360, "fight")) GTEST_SKIP() << "no window or GL context here";
  auto& renderer = world.engine().service<vg::Renderer>();
  world.seconds(1.5f);
  vg::Image img;
  ASSERT_TRUE(renderer.capture(img, 1));
  const std::string shot =
      (std::filesystem::temp_directory_path() / "vigil-fight-window.png").string();
  ASSERT_TRUE(vg::textures::writePng(img, shot));
  std::cout << "screenshot: " << shot << "\n";
  // Gang members in the picture, each over a reddish pixel at the chest (their shirts are
  // #A03030 and #B04818; the capture's rows run from the top).
  const vg::Camera* camera = vg::Camera::main();
  ASSERT_NE(camera, nullptr);
  int seen = 0;
  for (HumanoidNPC* npc : gang) {
    const vg::Vec3 p =
        camera->worldToScreenPoint(npc->transform().position() + vg::Vec3{0, 1.25f, 0});
    if (p.z <= 0.0f || p.x < 0 || p.y < 0 || p.x >= img.width || p.y >= img.height) continue;
    bool red = false;
    for (int dy = -2; dy <= 2 && !red; ++dy)
      for (int dx = -2; dx <= 2 && !red; ++dx) {
        const int x = std::clamp(static_cast<int>(p.x) + dx, 0, img.width - 1);
        const int y = std::clamp(img.height - 1 - static_cast<int>(p.y) + dy, 0, img.height - 1);
        const uint8_t* px = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
        red = px[0] > px[1] + 30 && px[0] > px[2] + 30;
      }
    seen += red;
  }
  EXPECT_GE(seen, 2) << "the gang is not in " << shot;
  EXPECT_GE(targetingHero(gang), 2);
}

}  // namespace
