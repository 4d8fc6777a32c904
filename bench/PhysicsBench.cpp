// Physics step and query costs on a city-sized world, and the same world in
// bare Bullet for the overhead of our layer.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/testing/TestWorld.h"

namespace {

using namespace vg;

// 2,000 static blocks on a 400 m ground: a 45 x 45 grid, 8 m apart.
Vec3 blockPos(int i) {
  return {-180.0f + (i % 45) * 8.0f, 2.0f, -180.0f + (i / 45) * 8.0f};
}
constexpr int kBlocks = 2000;

struct City {
  TestWorld w;
  PhysicsWorld* physics;
  City(int boxes, int characters, int cars) {
    log::setLevel(LogLevel::Error);
    auto* ground = w.add<BoxCollider>("Ground");
    ground->size = {400, 1, 400};
    ground->transform().setPosition({0, -0.5f, 0});
    for (int i = 0; i < kBlocks; ++i) {
      auto* b = w.add<BoxCollider>("Block");
      b->size = {3, 4, 3};
      b->transform().setPosition(blockPos(i));
    }
    // Dynamic things live in the streets between the blocks.
    for (int i = 0; i < boxes; ++i) {
      auto* o = w.create("Crate");
      o->transform().setPosition({-176.0f + (i % 20) * 8.0f, 0.5f + (i / 20) * 1.01f, -176.0f});
      o->addComponent<BoxCollider>();
      o->addComponent<Rigidbody>()->mass = 20;
    }
    for (int i = 0; i < characters; ++i) {
      auto* o = w.create("Npc");
      o->transform().setPosition({-176.0f + i * 8.0f, 1.0f, -160.0f});
      o->addComponent<CapsuleCollider>()->radius = 0.3f;
      auto* rb = o->addComponent<Rigidbody>();
      rb->mass = 70;
      rb->constraints = FreezeRotation;
    }
    for (int i = 0; i < cars; ++i) {
      auto* o = w.create("Car");
      o->transform().setPosition({-176.0f + i * 8.0f, 0.9f, -140.0f});
      o->addComponent<BoxCollider>()->size = {1.8f, 0.6f, 4.0f};
      o->addComponent<Rigidbody>()->mass = 1200;
      const Vec3 mounts[4] = {
          {-0.8f, -0.2f, 1.4f}, {0.8f, -0.2f, 1.4f}, {-0.8f, -0.2f, -1.4f}, {0.8f, -0.2f, -1.4f}};
      for (int k = 0; k < 4; ++k) {
        auto* wo = w.create("Wheel", o);
        wo->transform().setLocalPosition(mounts[k]);
        auto* wheel = wo->addComponent<WheelCollider>();
        wheel->radius = 0.35f;
        wheel->motorTorque = k >= 2 ? 200.0f : 0.0f;
      }
    }
    physics = &w.engine().service<PhysicsWorld>();
    physics->flush();
    for (int i = 0; i < 30; ++i) physics->fixedStep(0.02f);  // let the stacks settle a little
  }
};

// The world changes as it runs (stacks come to rest and sleep, cars speed up and, given time,
// leave the ground), so the step benchmarks run a fixed 500 steps (10 s) from the same start:
// ours and bare Bullet then average over the same stretch, and runs compare. "awake" counts the
// dynamic bodies still awake at the end.
constexpr int kSteps = 500;

void BM_PhysicsStepCity(benchmark::State& state) {
  City city(200, 40, 30);
  for (auto _ : state) city.physics->fixedStep(0.02f);
  int awake = 0;
  for (auto* rb : city.w.engine().findObjectsOfType<Rigidbody>()) awake += !rb->isSleeping();
  state.counters["awake"] = awake;
  state.SetLabel("200 boxes, 40 capsules, 30 cars, 2000 static blocks");
}
BENCHMARK(BM_PhysicsStepCity)->Unit(benchmark::kMillisecond)->Iterations(kSteps);

// What the engine layer does each step for the static world alone (2,001 colliders, none moving).
void BM_PhysicsSyncStaticCity(benchmark::State& state) {
  City city(0, 0, 0);
  for (auto _ : state) city.physics->syncTransforms();
}
BENCHMARK(BM_PhysicsSyncStaticCity)->Unit(benchmark::kMicrosecond);

void BM_Raycast100m(benchmark::State& state) {
  City city(0, 0, 0);
  RaycastHit hit;
  int i = 0;
  for (auto _ : state) {
    // Along a street at block height, 100 m long, hitting a block now and then.
    const Vec3 o{-184.0f + (i++ % 45) * 8.0f, 2.0f, -184.0f};
    benchmark::DoNotOptimize(Physics::raycast(o, Vec3{0.05f, 0, 1}, hit, 100.0f));
  }
}
BENCHMARK(BM_Raycast100m)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere10m(benchmark::State& state) {
  City city(0, 0, 0);
  std::vector<Collider*> out;
  Collider* buf[64];
  int i = 0;
  for (auto _ : state) {
    const Vec3 p = blockPos(i++ % kBlocks) + Vec3{4, 0, 4};
    benchmark::DoNotOptimize(Physics::overlapSphereNonAlloc(p, 10.0f, buf));
  }
}
BENCHMARK(BM_OverlapSphere10m)->Unit(benchmark::kMicrosecond);

// ---- the same world in bare Bullet ----------------------------------------

struct BareCity {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<btRigidBody*> cars;

  btRigidBody* body(btCollisionShape* s, float mass, btVector3 p) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) s->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s, inertia);
    info.m_startWorldTransform.setOrigin(p);
    auto* b = new btRigidBody(info);
    b->setSleepingThresholds(0.1f, 0.1f);  // as our bodies
    objects.emplace_back(b);
    world.addRigidBody(b);
    return b;
  }

  BareCity(int boxes, int characters, int ncars) {
    world.setGravity({0, -9.81f, 0});
    world.setForceUpdateAllAabbs(false);  // as our world runs
    shapes.emplace_back(new btBoxShape({200, 0.5f, 200}));
    body(shapes.back().get(), 0, {0, -0.5f, 0});
    shapes.emplace_back(new btBoxShape({1.5f, 2, 1.5f}));
    auto* block = shapes.back().get();
    for (int i = 0; i < kBlocks; ++i) {
      const Vec3 p = blockPos(i);
      body(block, 0, {p.x, p.y, p.z});
    }
    shapes.emplace_back(new btBoxShape({0.5f, 0.5f, 0.5f}));
    for (int i = 0; i < boxes; ++i)
      body(shapes.back().get(), 20, {-176.0f + (i % 20) * 8.0f, 0.5f + (i / 20) * 1.01f, -176.0f});
    shapes.emplace_back(new btCapsuleShape(0.3f, 1.4f));
    for (int i = 0; i < characters; ++i)
      body(shapes.back().get(), 70, {-176.0f + i * 8.0f, 1.0f, -160.0f})->setAngularFactor(0);
    shapes.emplace_back(new btBoxShape({0.9f, 0.3f, 2.0f}));
    for (int i = 0; i < ncars; ++i)
      cars.push_back(body(shapes.back().get(), 1200, {-176.0f + i * 8.0f, 0.9f, -140.0f}));
    for (int i = 0; i < 30; ++i) step();
  }
  // Cars: four suspension rays and a spring each, like our wheels do.
  void step() {
    for (btRigidBody* car : cars) {
      const btTransform& t = car->getWorldTransform();
      for (int k = 0; k < 4; ++k) {
        const btVector3 mount = t * btVector3(k & 1 ? 0.8f : -0.8f, -0.2f, k & 2 ? -1.4f : 1.4f);
        const btVector3 to = mount - t.getBasis().getColumn(1) * 0.65f;
        btCollisionWorld::ClosestRayResultCallback ray(mount, to);
        world.rayTest(mount, to, ray);
        if (ray.hasHit()) {
          const float c = 0.65f * (1.0f - float(ray.m_closestHitFraction));
          car->applyImpulse(btVector3(0, 35000.0f * c * 0.02f, 0),
                            mount - car->getCenterOfMassPosition());
        }
      }
    }
    world.stepSimulation(0.02f, 0, 0.02f);
  }
};

void BM_BareBulletStepCity(benchmark::State& state) {
  BareCity city(200, 40, 30);
  for (auto _ : state) city.step();
  int awake = 0;
  for (auto& o : city.objects)
    if (auto* b = btRigidBody::upcast(o.get()); b && b->getInvMass() > 0) awake += b->isActive();
  state.counters["awake"] = awake;
}
BENCHMARK(BM_BareBulletStepCity)->Unit(benchmark::kMillisecond)->Iterations(kSteps);

void BM_BareBulletRaycast100m(benchmark::State& state) {
  BareCity city(0, 0, 0);
  int i = 0;
  for (auto _ : state) {
    const Vec3 o{-184.0f + (i++ % 45) * 8.0f, 2.0f, -184.0f};
    const btVector3 from(o.x, o.y, o.z);
    const btVector3 to = from + btVector3(0.05f, 0, 1).normalized() * 100.0f;
    btCollisionWorld::ClosestRayResultCallback ray(from, to);
    city.world.rayTest(from, to, ray);
    benchmark::DoNotOptimize(ray.hasHit());
  }
}
BENCHMARK(BM_BareBulletRaycast100m)->Unit(benchmark::kMicrosecond);

}  // namespace
