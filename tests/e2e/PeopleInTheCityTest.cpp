// People in the demo city, in the real loop: a new game finds pooled NPCs
// standing in the active sectors, they go with their sectors and come back,
// the dead fly off as ragdolls that go after 10 s, and one pushed fast falls
// and gets up. In a real window a walker of the traffic shows on the sidewalk
// ahead of the hero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/PoolManager.h"
#include "core/SectorManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Textures.h"
#include "engine/render/Window.h"
#include "engine/testing/TestWorld.h"
#include "npc/HumanoidNPC.h"
#include "npc/HumanoidStatusNPC.h"
#include "player/Player.h"
#include "tests/e2e/NewGame.h"
#include "vehicles/RoadMap.h"
#include "vehicles/TrafficManager.h"

namespace {

using Game::Traffic::TrafficManager;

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

  // A passer-by from the civilians' pool, standing at p.
  HumanoidNPC* PlaceCivilian(vg::Vec3 p) {
    vg::SceneObject* kind = world.engine().templates().get("NpcCivilian");
    vg::SceneObject* o = kind ? PoolManager::Instance().GetFromPool(*kind, p, vg::Quat::identity()) : nullptr;
    return o ? o->getComponent<HumanoidNPC>() : nullptr;
  }

  // The ragdolls of a kind now out of their pool.
  std::vector<vg::SceneObject*> ragdollsOut(const char* kind) {
    const vg::SceneObject* prefab = world.engine().templates().get(RagdollPool(kind));
    std::vector<vg::Animator*> taken(4096);
    const PoolManager& pools = PoolManager::Instance();
    taken.resize(pools.GetItemInUse<vg::Animator>(taken));
    std::vector<vg::SceneObject*> out;
    for (vg::Animator* a : taken)
      if (prefab && pools.PrefabOf(&a->object()) == prefab) out.push_back(&a->object());
    return out;
  }
};

// On the rim of the hero's block, ahead of him.
const vg::Vec3 kAhead{9.0f, 0.15f, 38.0f};
// The gang member north of the fountain on the square of block (2, 2).
const vg::Vec3 kFountainNorth{-50.0f, 0.15f, -42.0f};

TEST_F(PeopleInTheCity, NpcsStandInTheActiveSectorsAndGoAndComeBackWithThem) {
  StartNewGame();
  ASSERT_NE(PlaceCivilian(kAhead), nullptr);
  world.seconds(0.5f);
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
  vg::Ref<HumanoidNPC> gang = nearest(kFountainNorth, 1.0f);
  ASSERT_TRUE(gang) << "no gang at the fountain";
  EXPECT_EQ(gang->getComponent<HumanoidStatusNPC>()->Faction, Game::Factions::Faction::Gang);

  // Far away: the sectors of the start and of the square are stashed, their people back in
  // the pool.
  Teleport({-250.0f, 0.15f, -270.0f});
  world.seconds(4.0f);
  EXPECT_EQ(nearest(kAhead, 1.0f), nullptr);
  EXPECT_FALSE(PoolManager::Instance().IsTaken(&ahead->object()));
  EXPECT_EQ(nearest(kFountainNorth, 1.0f), nullptr);
  for (HumanoidNPC* npc : people())
    EXPECT_TRUE(SectorManager::Instance().IsInActiveSector(npc->transform().position()));

  // Back at the start the gang stands at its fountain again.
  Teleport({10.0f, 0.15f, 30.0f});
  world.seconds(3.0f);
  EXPECT_NE(nearest(kFountainNorth, 1.0f), nullptr);
}

TEST_F(PeopleInTheCity, TheDeadFlyOffAsRagdollsGoneAfterTenSecondsAndTheFastFallAndRise) {
  StartNewGame();
  HumanoidNPC* victim = PlaceCivilian(kAhead);
  ASSERT_NE(victim, nullptr);
  world.frames(2);
  auto* status = victim->getComponent<HumanoidStatusNPC>();
  const std::vector<vg::SceneObject*> before = ragdollsOut("NpcCivilian");
  status->OnHit(DamageType::MeleeHit, hero, 1000.0f, status->transform().position(), {0, 0, 1}, 0);
  EXPECT_TRUE(status->Dead);
  EXPECT_FALSE(PoolManager::Instance().IsTaken(&victim->object()));
  // Followed by itself: a walker the traffic knocks down meanwhile takes one of the same kind.
  std::vector<vg::SceneObject*> made = ragdollsOut("NpcCivilian");
  std::erase_if(made, [&](vg::SceneObject* o) { return std::ranges::count(before, o) > 0; });
  ASSERT_EQ(made.size(), 1u);
  vg::Ref<vg::SceneObject> body = made.front();
  world.seconds(9.5f);
  EXPECT_TRUE(PoolManager::Instance().IsTaken(body.get()));
  world.seconds(1.0f);
  EXPECT_FALSE(PoolManager::Instance().IsTaken(body.get()));

  // Another one is pushed at 9 m/s: one standing still (by now the traffic has sent walkers
  // out too).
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

// Ten seconds into a new game, in a real window: the traffic sends a walker out on the
// sidewalk a few steps ahead of the hero, and the frame shows him in his olive shirt.
class WindowSmokePeople : public PeopleInTheCity {};

TEST_F(WindowSmokePeople, AWalkerOfTheTrafficShowsOnTheSidewalkAheadOfTheHero) {
  StartNewGame();
  if (HasFatalFailure()) return;
  for (int i = 0; i < 30 && !(TrafficManager::Exists() && TrafficManager::Instance().Awaked()); ++i)
    world.seconds(0.5f);
  ASSERT_TRUE(TrafficManager::Exists() && TrafficManager::Instance().Awaked());
  TrafficManager& traffic = TrafficManager::Instance();
  // The sidewalk point in the middle of the rim ahead (9, 50): the hero steps up to 9 m short
  // of it, and the traffic sends a walker out there.
  RoadMapPoint* point = traffic.FindClosestPedestrianPointFullSearch(kAhead);
  ASSERT_NE(point, nullptr);
  Teleport({point->Point.x + 1.5f, 0.15f, point->Point.z - 9.0f});
  world.seconds(1.0f);
  const int sector = SectorManager::Instance().GetSector(point->Point);
  ASSERT_EQ(traffic.SpawnPedestrtianAtPoint(sector, traffic.PedestrianMap().IndexOf(point)), 1);
  vg::Ref<BaseNPC> walker = traffic.SpawnedNpcs().back();
  ASSERT_TRUE(walker);
  EXPECT_EQ(walker->CurrentControllerType(), BaseNPC::NPCControllerType::Pedestrian);

  auto& window = world.engine().service<vg::Window>();
  if (!window.open(640, 360, "people")) GTEST_SKIP() << "no window or GL context here";
  auto& renderer = world.engine().service<vg::Renderer>();
  world.seconds(1.0f);
  vg::Image img;
  ASSERT_TRUE(renderer.capture(img, 1));
  const std::string shot = (std::filesystem::temp_directory_path() / "vigil-people-last.png").string();
  ASSERT_TRUE(vg::textures::writePng(img, shot));
  auto olive = [&](int x, int y) {
    const uint8_t* px = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
    return std::abs(px[0] - 138) < 30 && std::abs(px[1] - 154) < 30 && std::abs(px[2] - 91) < 30;
  };
  int shirt = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) shirt += olive(x, y);
  EXPECT_GT(shirt, 20) << "no civilian in " << shot;
  // The walker's chest (the capture's rows run from the top).
  ASSERT_TRUE(walker && walker->object().activeInHierarchy());
  const vg::Camera* camera = vg::Camera::main();
  ASSERT_NE(camera, nullptr);
  const vg::Vec3 p = camera->worldToScreenPoint(walker->transform().position() + vg::Vec3{0, 1.25f, 0});
  ASSERT_GT(p.z, 0.0f);
  ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x < img.width && p.y < img.height) << "the walker is off the frame";
  bool chest = false;
  for (int dy = -2; dy <= 2 && !chest; ++dy)
    for (int dx = -2; dx <= 2 && !chest; ++dx)
      chest = olive(std::clamp(static_cast<int>(p.x) + dx, 0, img.width - 1),
                    std::clamp(img.height - 1 - static_cast<int>(p.y) + dy, 0, img.height - 1));
  EXPECT_TRUE(chest) << "the walker is not in " << shot;
}

}  // namespace
