// People in the demo city, in the real loop: a new game finds pooled NPCs
// standing in the active sectors, they go with their sectors and come back,
// the dead fly off as ragdolls that go after 10 s, and one pushed fast falls
// and gets up. A real frame shows them standing in the street.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/BaseProfile.h"
#include "core/PoolManager.h"
#include "core/SectorManager.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptRunner.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Textures.h"
#include "engine/testing/TestWorld.h"
#include "npc/HumanoidNPC.h"
#include "npc/HumanoidStatusNPC.h"
#include "player/Player.h"
#include "tests/e2e/NewGame.h"
#include "tests/e2e/GameBinary.h"

namespace {

// The pool name of a kind's ragdoll (written without a concatenation GCC 12 misreads).
std::string RagdollPool(const char* kind) {
  char name[64];
  std::snprintf(name, sizeof name, "%sRagdoll", kind);
  return name;
}

struct PeopleInTheCity : ::testing::Test {
  vg::TestWorld world;
  Player* hero = nullptr;

  void StartNewGame() { e2e::StartNewGame(world, hero); }

  std::vector<HumanoidNPC*> people() { return world.engine().findObjectsOfType<HumanoidNPC>(); }

  // The NPC standing nearest to a point, or null.
  HumanoidNPC* nearest(vg::Vec3 p, float within) {
    HumanoidNPC* best = nullptr;
    float bestD = within;
    for (HumanoidNPC* npc : people()) {
      const vg::Vec3 d = npc->transform().position() - p;
      const float h = std::hypot(d.x, d.z);
      if (h < bestD) {
        bestD = h;
        best = npc;
      }
    }
    return best;
  }

  void Teleport(vg::Vec3 to) {
    vg::Rigidbody* body = hero->MainRigidbody();
    body->setPosition(to);
    body->setVelocity(vg::Vec3::zero());
    hero->transform().setPosition(to);
  }

  int ragdollsOut(const char* kind) {
    const auto* c = PoolManager::Instance().FindConfig(RagdollPool(kind));
    return c ? c->ItemsInUse : 0;
  }
};

// The civilian of the hero's block stands on its rim ahead of him.
const vg::Vec3 kAhead{9.0f, 0.15f, 38.0f};

TEST_F(PeopleInTheCity, NpcsStandInTheActiveSectorsAndGoAndComeBackWithThem) {
  StartNewGame();
  const std::vector<HumanoidNPC*> around = people();
  ASSERT_GE(around.size(), 2u);
  for (HumanoidNPC* npc : around) {
    const vg::Vec3 p = npc->transform().position();
    EXPECT_TRUE(SectorManager::Instance().IsInActiveSector(p)) << npc->object().name();
    EXPECT_NEAR(p.y, 0.15f, 0.3f) << npc->object().name();
    EXPECT_GT(npc->transform().up().y, 0.99f);
    EXPECT_EQ(npc->CurrentControllerType(), BaseNPC::NPCControllerType::Simple);
  }
  vg::Ref<HumanoidNPC> ahead = nearest(kAhead, 1.0f);
  ASSERT_TRUE(ahead) << "no civilian on the rim ahead";
  EXPECT_EQ(ahead->getComponent<HumanoidStatusNPC>()->Faction, Game::Factions::Faction::Civilian);

  // Far away: the sector of the start is stashed and its civilian back in the pool.
  Teleport({-250.0f, 0.15f, -270.0f});
  world.seconds(4.0f);
  EXPECT_EQ(nearest(kAhead, 1.0f), nullptr);
  for (HumanoidNPC* npc : people())
    EXPECT_TRUE(SectorManager::Instance().IsInActiveSector(npc->transform().position()));
  EXPECT_NE(nearest({-266.0f, 0.15f, -291.0f}, 2.0f), nullptr);

  Teleport({10.0f, 0.15f, 30.0f});
  world.seconds(3.0f);
  EXPECT_NE(nearest(kAhead, 1.0f), nullptr);
}

TEST_F(PeopleInTheCity, TheDeadFlyOffAsRagdollsGoneAfterTenSecondsAndTheFastFallAndRise) {
  StartNewGame();
  HumanoidNPC* victim = nearest(kAhead, 1.0f);
  ASSERT_NE(victim, nullptr);
  auto* status = victim->getComponent<HumanoidStatusNPC>();
  status->OnHit(DamageType::MeleeHit, hero, 1000.0f, status->transform().position(), {0, 0, 1}, 0);
  EXPECT_TRUE(status->Dead);
  EXPECT_FALSE(PoolManager::Instance().IsTaken(&victim->object()));
  EXPECT_EQ(ragdollsOut("NpcCivilian"), 1);
  world.seconds(9.5f);
  EXPECT_EQ(ragdollsOut("NpcCivilian"), 1);
  world.seconds(1.0f);
  EXPECT_EQ(ragdollsOut("NpcCivilian"), 0);

  // Away from the respawner, so the killed one's spot stays empty; another one is pushed at 9 m/s.
  // One standing still (by now the traffic has sent walkers out too).
  std::vector<HumanoidNPC*> standing = people();
  std::erase_if(standing, [](HumanoidNPC* n) {
    return n->CurrentControllerType() != BaseNPC::NPCControllerType::Simple;
  });
  ASSERT_FALSE(standing.empty());
  // The one farthest from the traffic's lanes (roads run every 100 m on x and z).
  auto offRoad = [](HumanoidNPC* n) {
    const vg::Vec3 p = n->transform().position();
    return std::min(std::fabs(p.x - 100.0f * std::round(p.x / 100.0f)),
                    std::fabs(p.z - 100.0f * std::round(p.z / 100.0f)));
  };
  std::stable_sort(standing.begin(), standing.end(),
                   [&](HumanoidNPC* a, HumanoidNPC* b) { return offRoad(a) > offRoad(b); });
  vg::Ref<HumanoidNPC> pushed = standing.front();
  auto* s = pushed->getComponent<HumanoidStatusNPC>();
  float t = 0.0f;
  while (!s->CurrentRagdoll() && t < 2.5f) {
    pushed->NPCRigidbody->setVelocity({9.0f, 0.0f, 0.0f});
    world.frames(1);
    t += 1.0f / 60.0f;
  }
  ASSERT_NE(s->CurrentRagdoll(), nullptr) << "not knocked down by the speed";
  float up = 0.0f;
  while (!pushed->object().activeSelf() && up < 8.0f) {
    world.frames(1);
    up += 1.0f / 60.0f;
  }
  EXPECT_TRUE(pushed->object().activeSelf());
  EXPECT_LT(up, 6.0f);
  EXPECT_FALSE(s->Dead);
}

// The new game's first frame in a real window: the civilian ahead stands on
// the rim of the hero's block, in its olive shirt.
TEST(WindowSmokePeople, AFrameOfTheCityShowsANpcStandingInTheStreet) {
  const e2e::WindowShot run = e2e::gameSceneShot("people-window", 90);
  const std::string& shot = run.shot;
  if (run.noWindow) GTEST_SKIP() << "no window here: " << run.output;
  ASSERT_TRUE(run.ok) << run.output;
  const vg::Image& img = run.image;
  int shirt = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* px = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      if (std::abs(px[0] - 138) < 30 && std::abs(px[1] - 154) < 30 && std::abs(px[2] - 91) < 30)
        ++shirt;
    }
  EXPECT_GT(shirt, 20) << "no civilian in " << shot;
  std::filesystem::copy_file(shot, std::filesystem::temp_directory_path() / "vigil-people-last.png",
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
