// Physics costs in the demo city: the step with crates, capsules and cars in
// its streets against the very same world mirrored into bare Bullet (the
// ratio is our layer's overhead; "awake" must match), pose writes in two world
// sizes, and the queries, with the heap allocations their buffer forms make.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/AllocationCount.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletArena.h"
#include "engine/physics/BulletUtil.h"  // the world's Bullet side, mirrored below
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/testing/TestWorld.h"

// Counted by the operator new of PoolBench.cpp.

namespace {

using namespace vg;

// Street spots of the demo city near its centre, at least `apart` metres from each other and
// with a few metres of open air above.
std::vector<Vec3> streetSpots(size_t count, float apart) {
  std::vector<Vec3> spots;
  for (int ring = 0; ring < 60 && spots.size() < count; ++ring)
    for (int i = -ring; i <= ring && spots.size() < count; ++i)
      for (int j = -ring; j <= ring && spots.size() < count; ++j) {
        if (std::abs(i) != ring && std::abs(j) != ring) continue;
        const Vec3 from{apart * float(i), 80.0f, apart * float(j)};
        RaycastHit hit;
        if (!Physics::raycast(from, Vec3::down(), hit, 200.0f) || hit.point.y > 1.0f) continue;
        if (Physics::checkSphere(hit.point + Vec3{0, 2.5f, 0}, 2.2f, Physics::kAllLayers,
                                 QueryTriggers::Ignore))
          continue;
        spots.push_back(hit.point);
      }
  return spots;
}

// The demo city with dynamic things in its streets: stacks of crates, upright capsules (frozen
// rotation, as characters) and car-sized boxes, optionally on four wheels each. Drag, angular
// drag and the spin limit are off, so the same world in bare Bullet moves the same way.
struct City {
  TestWorld w;
  PhysicsWorld* physics;
  int dynamics = 0;
  City(int crates, int capsules, int cars, bool wheels) {
    log::setLevel(LogLevel::Error);
    w.engine().instantiate(*w.engine().templates().get("City"));
    w.frames(2);
    physics = &w.engine().service<PhysicsWorld>();
    const size_t stacks = size_t(crates + 3) / 4;
    const auto spots = streetSpots(stacks + size_t(capsules) + size_t(cars), 7.0f);
    size_t at = 0;
    auto plain = [](Rigidbody* rb, float mass) {
      rb->mass = mass;
      rb->angularDrag = 0;
      rb->maxAngularVelocity = -1;
    };
    for (int i = 0; i < crates && at < spots.size(); ++i) {
      auto* o = w.create("Crate");
      o->transform().setPosition(spots[at] + Vec3{0, 0.5f + float(i % 4) * 1.01f, 0});
      o->addComponent<BoxCollider>();
      plain(o->addComponent<Rigidbody>(), 20);
      if (i % 4 == 3) ++at;
    }
    if (crates % 4) ++at;
    for (int i = 0; i < capsules && at < spots.size(); ++i, ++at) {
      auto* o = w.create("Npc");
      o->transform().setPosition(spots[at] + Vec3{0, 1.0f, 0});
      o->addComponent<CapsuleCollider>()->radius = 0.3f;
      auto* rb = o->addComponent<Rigidbody>();
      plain(rb, 70);
      rb->constraints = FreezeRotation;
    }
    for (int i = 0; i < cars && at < spots.size(); ++i, ++at) {
      auto* o = w.create("Car");
      o->transform().setPosition(spots[at] + Vec3{0, 0.9f, 0});
      o->addComponent<BoxCollider>()->size = {1.8f, 0.6f, 4.0f};
      plain(o->addComponent<Rigidbody>(), 1200);
      if (!wheels) continue;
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
    physics->flush();
    for (auto* rb : w.engine().findObjectsOfType<Rigidbody>()) dynamics += !rb->isKinematic;
  }
  int awake() {
    int n = 0;
    for (auto* rb : w.engine().findObjectsOfType<Rigidbody>())
      n += !rb->isKinematic && !rb->isSleeping();
    return n;
  }
};

// The world changes as it runs (stacks come to rest and sleep, cars roll), so the step
// benchmarks run a fixed 500 steps (10 s) from the same start: ours and bare Bullet average
// over the same stretch, and runs compare.
constexpr int kSteps = 500;

void BM_PhysicsStepCity(benchmark::State& state) {
  City city(200, 40, 30, false);
  for (auto _ : state) city.physics->fixedStep(0.02f);
  state.counters["awake"] = city.awake();
  state.counters["dynamic"] = city.dynamics;
  state.SetLabel("demo city; 200 crates, 40 capsules, 30 car boxes");
}
BENCHMARK(BM_PhysicsStepCity)->Unit(benchmark::kMillisecond)->Iterations(kSteps);

// The same with the cars on four driven wheels each (our layer only: bare Bullet has no wheels).
void BM_PhysicsStepCityWheels(benchmark::State& state) {
  City city(200, 40, 30, true);
  for (auto _ : state) city.physics->fixedStep(0.02f);
  state.counters["awake"] = city.awake();
  state.SetLabel("as above, the cars on 120 wheels");
}
BENCHMARK(BM_PhysicsStepCityWheels)->Unit(benchmark::kMillisecond)->Iterations(kSteps);

// ---- the same world in bare Bullet ----------------------------------------

// Our world's Bullet objects copied in its order, sharing its shapes: the same bodies, statics
// and triggers, the same filters. Surfaces: our default materials average friction, Bullet
// multiplies it, so each object takes the square root.
struct BareCity {
  struct Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
          !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
      auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
      auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
      return o0->getUserIndex2() || o1->getUserIndex2();  // never static against static
    }
  } filter;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  int dynamics = 0;

  explicit BareCity(City& city) {
    world.setGravity(city.physics->impl().world.getGravity());
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.getSolverInfo().m_numIterations =
        city.physics->impl().world.getSolverInfo().m_numIterations;
    const auto& ours = city.physics->impl().world.getCollisionObjectArray();
    for (int i = 0; i < ours.size(); ++i) {
      const btCollisionObject* src = ours[i];
      const btBroadphaseProxy* proxy = src->getBroadphaseHandle();
      const int flags = src->getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
      if (const btRigidBody* rb = btRigidBody::upcast(src)) {
        const float mass = rb->getInvMass() > 0 ? 1.0f / rb->getInvMass() : 0.0f;
        btRigidBody::btRigidBodyConstructionInfo info(
            mass, nullptr, const_cast<btCollisionShape*>(rb->getCollisionShape()),
            rb->getLocalInertia());
        auto* b = new btRigidBody(info);
        objects.emplace_back(b);
        b->setWorldTransform(rb->getWorldTransform());
        b->setInterpolationWorldTransform(rb->getWorldTransform());
        b->setCollisionFlags(flags);
        b->setLinearFactor(rb->getLinearFactor());
        b->setAngularFactor(rb->getAngularFactor());
        b->setDamping(rb->getLinearDamping(), rb->getAngularDamping());
        b->setSleepingThresholds(rb->getLinearSleepingThreshold(),
                                 rb->getAngularSleepingThreshold());
        b->setFriction(std::sqrt(rb->getFriction()));
        b->setRestitution(rb->getRestitution());
        b->setUserIndex2(src->getUserIndex2());
        world.addRigidBody(b, proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
        b->setFlags(rb->getFlags());
        b->setGravity(rb->getGravity());
        b->setLinearVelocity(rb->getLinearVelocity());
        b->setAngularVelocity(rb->getAngularVelocity());
        b->forceActivationState(rb->getActivationState());
        dynamics += mass > 0;
      } else {
        auto* o = new btCollisionObject;
        objects.emplace_back(o);
        o->setCollisionShape(const_cast<btCollisionShape*>(src->getCollisionShape()));
        o->setWorldTransform(src->getWorldTransform());
        o->setInterpolationWorldTransform(src->getWorldTransform());
        o->setCollisionFlags(flags);
        o->setFriction(std::sqrt(src->getFriction()));
        o->setRestitution(src->getRestitution());
        o->setUserIndex2(src->getUserIndex2());
        o->forceActivationState(src->getActivationState());
        world.addCollisionObject(o, proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
      }
    }
  }
  ~BareCity() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
  void step() { world.stepSimulation(0.02f, 0, 0.02f); }
  int awake() const {
    int n = 0;
    for (const auto& o : objects)
      if (auto* b = btRigidBody::upcast(o.get()); b && b->getInvMass() > 0) n += b->isActive();
    return n;
  }
};

void BM_BareBulletStepCity(benchmark::State& state) {
  City city(200, 40, 30, false);
  BareCity bare(city);
  for (auto _ : state) bare.step();
  state.counters["awake"] = bare.awake();
  state.counters["dynamic"] = bare.dynamics;
  state.SetLabel("the world of BM_PhysicsStepCity");
}
BENCHMARK(BM_BareBulletStepCity)->Unit(benchmark::kMillisecond)->Iterations(kSteps);

// ---- pose writes ----------------------------------------------------------

// A kinematic body with a trigger riding on it, written and made ready for a query, in a world
// of `colliders` static boxes (200 or 20,000): the cost must not follow the world's size.
void BM_PhysicsPoseWrite(benchmark::State& state) {
  log::setLevel(LogLevel::Error);
  TestWorld w;
  const int colliders = int(state.range(0));
  const int side = int(std::ceil(std::sqrt(double(colliders))));
  for (int i = 0; i < colliders; ++i) {
    auto* b = w.add<BoxCollider>("Block");
    b->size = {2, 4, 2};
    b->transform().setPosition(
        {-400.0f + 4.0f * float(i % side), 2, -400.0f + 4.0f * float(i / side)});
  }
  for (int i = 0; i < 20; ++i) {
    auto* o = w.create("Crate");
    o->transform().setPosition({3.0f * float(i), 10, 450});
    o->addComponent<BoxCollider>();
    o->addComponent<Rigidbody>();
  }
  auto* mover = w.create("Mover");
  mover->addComponent<CapsuleCollider>();
  auto* rb = mover->addComponent<Rigidbody>();
  rb->setIsKinematic(true);
  auto* sensor = w.create("Sensor", mover);
  auto* sphere = sensor->addComponent<SphereCollider>();
  sphere->isTrigger = true;
  sphere->radius = 2.5f;
  auto& physics = w.engine().service<PhysicsWorld>();
  w.fixedSteps(2);
  int i = 0;
  for (auto _ : state) {
    const float a = 0.01f * float(i++ % 1000);
    rb->setPosition({std::sin(a) * 20.0f, 1, 430.0f + std::cos(a) * 5.0f});
    rb->setRotation(Quat::angleAxis(a * 50.0f, Vec3::up()));
    physics.flush();  // what the next query does first
  }
  state.counters["colliders"] = colliders;
}
BENCHMARK(BM_PhysicsPoseWrite)->Arg(200)->Arg(20000)->Unit(benchmark::kMicrosecond);

// What the engine layer does each step for the static city alone (none of it moving).
void BM_PhysicsSyncStaticCity(benchmark::State& state) {
  City city(0, 0, 0, false);
  for (auto _ : state) city.physics->syncTransforms();
}
BENCHMARK(BM_PhysicsSyncStaticCity)->Unit(benchmark::kMicrosecond);

// ---- queries --------------------------------------------------------------

// Query origins in the streets, cycled through.
struct QueryCity {
  City city{0, 0, 0, false};
  std::vector<Vec3> spots = streetSpots(64, 9.0f);
  Vec3 at(int i) const { return spots[size_t(i) % spots.size()] + Vec3{0, 1.2f, 0}; }
  Vec3 dir(int i) const {
    const float a = 0.7f * float(i);
    return {std::sin(a), -0.05f, std::cos(a)};
  }
};

// Runs query over the street spots after a warm-up round and reports the heap allocations per
// query: operator new (allocs_per_query) and Bullet's allocator, counted by the engine's arena
// (bullet_allocs_per_query).
template <class F>
void countedQueries(benchmark::State& state, const QueryCity& q, F&& query) {
  for (int i = 0; i < 256; ++i) benchmark::DoNotOptimize(query(i));
  const long before = gAllocations;
  const long bulletBefore = BulletArena::allocations();
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(query(i++));
  const double n = double(state.iterations());
  state.counters["allocs_per_query"] = double(gAllocations - before) / n;
  state.counters["bullet_allocs_per_query"] = double(BulletArena::allocations() - bulletBefore) / n;
  if (q.spots.size() < 64) state.SkipWithError("fewer street spots than wanted");
}

void BM_Raycast100m(benchmark::State& state) {
  QueryCity q;
  RaycastHit hit;
  countedQueries(state, q, [&](int i) { return Physics::raycast(q.at(i), q.dir(i), hit, 100.0f); });
}
BENCHMARK(BM_Raycast100m)->Unit(benchmark::kMicrosecond);

void BM_RaycastNonAlloc100m(benchmark::State& state) {
  QueryCity q;
  RaycastHit hits[8];
  countedQueries(state, q,
                 [&](int i) { return Physics::raycastNonAlloc(q.at(i), q.dir(i), hits, 100.0f); });
}
BENCHMARK(BM_RaycastNonAlloc100m)->Unit(benchmark::kMicrosecond);

void BM_RaycastAll100m(benchmark::State& state) {
  QueryCity q;
  countedQueries(state, q,
                 [&](int i) { return Physics::raycastAll(q.at(i), q.dir(i), 100.0f).size(); });
}
BENCHMARK(BM_RaycastAll100m)->Unit(benchmark::kMicrosecond);

void BM_SphereCastNonAlloc30m(benchmark::State& state) {
  QueryCity q;
  RaycastHit hits[8];
  countedQueries(state, q, [&](int i) {
    return Physics::sphereCastNonAlloc(q.at(i), 0.4f, q.dir(i), hits, 30.0f);
  });
}
BENCHMARK(BM_SphereCastNonAlloc30m)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphereNonAlloc10m(benchmark::State& state) {
  QueryCity q;
  Collider* buf[64];
  countedQueries(state, q,
                 [&](int i) { return Physics::overlapSphereNonAlloc(q.at(i), 10.0f, buf); });
}
BENCHMARK(BM_OverlapSphereNonAlloc10m)->Unit(benchmark::kMicrosecond);

void BM_BareBulletRaycast100m(benchmark::State& state) {
  QueryCity q;
  BareCity bare(q.city);
  int i = 0;
  for (auto _ : state) {
    const Vec3 o = q.at(i);
    const Vec3 d = q.dir(i++).normalized() * 100.0f;
    const btVector3 from(o.x, o.y, o.z);
    const btVector3 to = from + btVector3(d.x, d.y, d.z);
    btCollisionWorld::ClosestRayResultCallback ray(from, to);
    bare.world.rayTest(from, to, ray);
    benchmark::DoNotOptimize(ray.hasHit());
  }
}
BENCHMARK(BM_BareBulletRaycast100m)->Unit(benchmark::kMicrosecond);

}  // namespace
