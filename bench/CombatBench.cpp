// Aiming and hit effects: one hit effect, one auto-aim search and one shot
// cast in the demo city, with the heap allocations each makes once warm.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <memory>

#include "bench/GameScene.h"
#include "combat/BloodHitEffect.h"
#include "combat/RangedWeapon.h"
#include "combat/TargetManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateRef.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "player/HitEntity.h"
#include "player/Player.h"
#include "player/PlayerManager.h"
#include "tools/HitDummyReviver.h"

// Every malloc of this thread is counted, whoever makes it (operator new
// included): the binary's own malloc stands in front of glibc's. Other
// threads (navigation builds in the city) are not counted.
extern "C" void* __libc_malloc(std::size_t n);
namespace {
thread_local long tMallocs = 0;
}
extern "C" void* malloc(std::size_t n) noexcept {
  ++tMallocs;
  return __libc_malloc(n);
}

namespace {

void quiet() {
  vg::log::setLevel(vg::LogLevel::Error);
}

void reportAllocations(benchmark::State& state, long before) {
  state.counters["allocs_per_op"] =
      static_cast<double>(tMallocs - before) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
}

// One blood hit: the emitter moves, bursts 6 particles in each of its two
// systems and plays the hit sound. The systems age 0.1 s per hit, so the live
// particles stay at a steady count as in play.
void BM_HitEffectPlay(benchmark::State& state) {
  quiet();
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  vg::SceneObject* prefab = vg::TemplateRef("BloodHitEffect").get();
  auto* blood =
      prefab ? world.engine().instantiate(*prefab)->getComponent<BloodHitEffect>() : nullptr;
  IHitEffect* hit = IHitEffect::Current(HitEffectType::Blood);
  if (!blood || hit != blood) {
    state.SkipWithError("no BloodHitEffect template");
    return;
  }
  const auto step = [&](int i) {
    hit->Play({static_cast<float>(i % 7), 1.0f, 3.0f});
    for (auto& ps : blood->Emmiters()) ps->simulate(0.1f);
  };
  for (int i = 0; i < 200; ++i) step(i);
  const long before = tMallocs;
  int i = 0;
  for (auto _ : state) step(i++);
  reportAllocations(state, before);
}
BENCHMARK(BM_HitEffectPlay);

// One auto-aim search with the hero's capsule in front of the camera, so the
// search looks past him to the thug behind.
void BM_AutoAimSearch(benchmark::State& state) {
  quiet();
  vg::TestWorld world;
  world.engine().platform().setScreenSize(1280, 720);
  auto* cam = world.add<vg::Camera>("Cam");
  const auto body = [&](const char* name, vg::Vec3 at) {
    vg::SceneObject* o = world.create(name);
    o->transform().setPosition(at);
    o->setLayer(vg::layers::nameToLayer("Character"));
    o->addComponent<vg::BoxCollider>()->setSize({1, 2, 1});
    auto* e = o->addComponent<HitEntity>();
    e->Faction = Game::Factions::Faction::Gang;
    return e;
  };
  HitEntity* hero = body("Hero", {0, 0, 3});
  hero->Faction = Game::Factions::Faction::Player;
  body("Thug", {0, 0, 25});
  auto* aim = world.add<TargetManager>("TargetManager");
  aim->camera = cam;
  aim->SetPlayer(hero);
  auto* start = world.add<vg::RectTransform>("CrosshairStart");
  start->transform().setPosition({640, 360, 0});
  aim->CrosshairStart = start;
  aim->CrosshairImage = world.add<vg::UiImage>("Crosshair");
  world.frames(2);
  for (int i = 0; i < 100; ++i) aim->SlowUpdate();
  const long before = tMallocs;
  for (auto _ : state) {
    aim->SlowUpdate();
    benchmark::DoNotOptimize(aim->AutoAimTarget());
  }
  if (!aim->HasAutoAimTarget()) state.SkipWithError("the search found no target");
  reportAllocations(state, before);
}
BENCHMARK(BM_AutoAimSearch);

// The demo city's "Game" scene, loaded once for the shot benchmarks.
struct City {
  std::unique_ptr<vg::Engine> engine;
  TargetManager* aim = nullptr;
  HitEntity* hero = nullptr;
  City() {
    quiet();
    engine = std::make_unique<vg::Engine>(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
    loadGameSettled(*engine);
    for (int i = 0; i < 5; ++i) engine->frame(1.0f / 60.0f);
    aim = TargetManager::Instance();
    if (PlayerManager* players = PlayerManager::Instance()) hero = players->Player();
  }
};

// A shot from the hero's hand height along the street in one of 16 headings,
// up to the camera's far clip distance (1000 m), with the city's colliders.
void BM_CastWithRayCity(benchmark::State& state) {
  City city;
  if (!city.aim || !city.hero) {
    state.SkipWithError("no TargetManager or hero in the Game scene");
    return;
  }
  const vg::Vec3 from = city.hero->transform().position() + vg::Vec3(0, 1.2f, 0);
  vg::Ray rays[16];
  for (int i = 0; i < 16; ++i) {
    const float a = static_cast<float>(i) * 0.3927f;
    rays[i] = vg::Ray(from, {std::sin(a), -0.02f * static_cast<float>(i % 3), std::cos(a)});
  }
  for (int i = 0; i < 64; ++i) city.aim->CastWithRay(city.hero, rays[i % 16], 0);
  const long before = tMallocs;
  int i = 0;
  float length = 0;
  for (auto _ : state) length += city.aim->CastWithRay(city.hero, rays[i++ % 16], 0).RayLength;
  benchmark::DoNotOptimize(length);
  state.counters["mean_ray_m"] = length / static_cast<float>(state.iterations());
  reportAllocations(state, before);
}
BENCHMARK(BM_CastWithRayCity);

// A hero shot through the crosshair in the city: the camera ray that finds
// the aim point, then the shot cast from the hand.
void BM_ShootFromCameraCity(benchmark::State& state) {
  City city;
  if (!city.aim || !city.hero) {
    state.SkipWithError("no TargetManager or hero in the Game scene");
    return;
  }
  const vg::Transform& hand = city.hero->transform();
  vg::Vec3 direction;
  for (int i = 0; i < 64; ++i) city.aim->ShootFromCamera(city.hero, {}, direction, 0, &hand, true);
  const long before = tMallocs;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        city.aim->ShootFromCamera(city.hero, {}, direction, 0, &hand, true).RayLength);
  reportAllocations(state, before);
}
BENCHMARK(BM_ShootFromCameraCity);


// The hero's gun in the range beside his spawn, built in code: the camera
// looks over his shoulder at a dummy (made immortal so every shot lands), and
// each shot is the whole road: the friendly check, the camera ray to the aim
// point, the shot ray, the damage event turned into the dummy's hit, blood
// and the hit sound.
struct RangeShot {
  City city;
  RangedWeapon* gun = nullptr;
  HitEntity* dummy = nullptr;
  int hits = 0;

  explicit RangeShot(bool shotgun) {
    if (!city.aim || !city.hero) return;
    for (HitDummyReviver* r : city.engine->findObjectsOfType<HitDummyReviver>())
      if (r->Dummy() && r->object().name() == "HitDummy2") dummy = r->Dummy();
    vg::Camera* cam = vg::Camera::main();
    if (!dummy || !cam) return;
    dummy->Immortal = true;
    const vg::Vec3 heroAt = city.hero->transform().position();
    const vg::Vec3 aimAt = dummy->transform().position() + vg::Vec3(0, 1.2f, 0);
    cam->transform().setPosition(heroAt + vg::Vec3(0.4f, 1.7f, -2.5f));
    cam->transform().lookAt(aimAt);
    city.hero->transform().lookAt({aimAt.x, heroAt.y, aimAt.z});

    vg::Scene* scene = city.engine->scenes().activeScene();
    vg::SceneObject* o = scene->createObject(shotgun ? "BenchShotgun" : "BenchPistol");
    o->transform().setParent(&city.hero->transform(), false);
    o->transform().setLocalPosition({0.3f, 1.3f, 0.4f});
    gun = o->addComponent<RangedWeapon>();
    gun->RangedWeaponType = shotgun ? ::RangedWeaponType::Shotgun : ::RangedWeaponType::Pistol;
    gun->ShotgunBulletsCount = 8;
    gun->ScatterAngle = shotgun ? 5.0f : 0.0f;
    gun->Damage = 10.0f;
    gun->AttackDelay = 0.5f;
    gun->AttackDistance = 0.0f;  // the camera's far clip
    gun->IsFiniteAmmo = false;
    gun->AmmoCartridgeCapacity = 1 << 30;
    gun->Tracer = vg::TemplateRef("TraceSFX");  // each pellet leaves a trace
    scene->createObject("Muzzle")->transform().setParent(&o->transform(), false);
    gun->Init();
    // The holder's part: the damage event becomes the victim's hit.
    gun->InflictDamageEvent.add([this](Weapon* w, HitEntity* owner, HitEntity* victim,
                                       vg::Vec3 at, vg::Vec3 v, float reduction) {
      ++hits;
      victim->OnHit(w->WeaponDamageType, owner, w->Damage, at, v, reduction);
    });
  }
  void Shoot() {
    gun->lastAttackTime = -1e9f;  // always cool: the clock stands still here
    gun->Attack(city.hero);
  }
};

void RunRangeShot(benchmark::State& state, bool shotgun) {
  RangeShot range(shotgun);
  if (!range.gun) {
    state.SkipWithError("no hero, camera or range dummy in the Game scene");
    return;
  }
  for (int i = 0; i < 64; ++i) range.Shoot();
  if (range.hits < 64) {
    state.SkipWithError("the warm-up shots missed the dummy");
    return;
  }
  const int warm = range.hits;
  const long before = tMallocs;
  for (auto _ : state) range.Shoot();
  // Counted before the counters map takes its own node.
  reportAllocations(state, before);
  state.counters["hits_per_shot"] =
      static_cast<double>(range.hits - warm) / static_cast<double>(state.iterations());
}

// A pistol shot: one friendly ray, one camera ray, one shot ray. Goal < 50 us.
void BM_PistolShotCity(benchmark::State& state) {
  RunRangeShot(state, false);
}
BENCHMARK(BM_PistolShotCity);

// A shotgun shot: eight pellets from one unit of ammunition. Goal < 0.2 ms.
void BM_ShotgunShotCity(benchmark::State& state) {
  RunRangeShot(state, true);
}
BENCHMARK(BM_ShotgunShotCity);

}  // namespace
