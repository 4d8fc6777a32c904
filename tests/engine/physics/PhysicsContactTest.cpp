#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <utility>

#include "PhysicsTestUtil.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

using namespace vg;
using namespace physics_test;

namespace {

std::vector<std::string>* gLog = nullptr;

class ContactRecorder : public Component {
  VG_TYPE(ContactRecorder)
 public:
  std::vector<Collision> enters;
  int stays = 0;
  void onCollisionEnter(const Collision& c) override {
    enters.push_back(c);
    note("enter", c.collider);
  }
  void onCollisionStay(const Collision&) override { ++stays; }
  void onCollisionExit(const Collision& c) override { note("exit", c.collider); }
  void onTriggerEnter(Collider& c) override { note("tenter", &c); }
  void onTriggerExit(Collider& c) override { note("texit", &c); }

 private:
  void note(const char* what, Collider* other) {
    if (gLog) gLog->push_back(object().name() + ":" + what + ":" + other->object().name());
  }
};
void ContactRecorder::describe(TypeBuilder<ContactRecorder>&) {}
VG_REGISTER(ContactRecorder, "ContactRecorder")

struct PhysicsContact : ::testing::Test {
  std::vector<std::string> log;
  void SetUp() override { gLog = &log; }
  void TearDown() override { gLog = nullptr; }
  int count(const std::string& line) const { return int(std::count(log.begin(), log.end(), line)); }
};

}  // namespace

TEST_F(PhysicsContact, LandingReportsApproachSpeedNormalAndImpulseToBothSides) {
  TestWorld w;
  auto* g = ground(w);
  auto* groundRec = g->object().addComponent<ContactRecorder>();
  auto* rb = ball(w, "Ball", {0, 3, 0});
  auto* ballRec = rb->object().addComponent<ContactRecorder>();
  w.fixedSteps(60);
  ASSERT_EQ(ballRec->enters.size(), 1u);
  const Collision& c = ballRec->enters[0];
  EXPECT_EQ(c.collider, g);
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_EQ(c.object, &g->object());
  EXPECT_GT(c.relativeVelocity.y, 5.0f);  // fell ~2.5 m: ground approaches upward
  ASSERT_GT(c.contactCount(), 0);
  EXPECT_TRUE(approxEqual(c.contacts[0].normal, Vec3::up(), 1e-3f));
  EXPECT_GT(c.impulse.y, 0.0f);
  ASSERT_EQ(groundRec->enters.size(), 1u);
  EXPECT_EQ(groundRec->enters[0].rigidbody, rb);
  EXPECT_LT(groundRec->enters[0].relativeVelocity.y, -5.0f);
  EXPECT_TRUE(approxEqual(groundRec->enters[0].contacts[0].normal, Vec3::down(), 1e-3f));
  EXPECT_GT(ballRec->stays, 10);
  // Lift it off: exit on both.
  rb->setPosition({0, 5, 0});
  w.fixedSteps(2);
  EXPECT_EQ(count("Ball:exit:Ground"), 1);
  EXPECT_EQ(count("Ground:exit:Ball"), 1);
}

TEST_F(PhysicsContact, ChildColliderReportsToItsObjectAndTheBodyObject) {
  TestWorld w;
  ground(w);
  auto* car = w.create("Car");
  car->transform().setPosition({0, 2, 0});
  car->addComponent<Rigidbody>();
  car->addComponent<ContactRecorder>();
  auto* bumper = w.create("Bumper", car);
  bumper->addComponent<BoxCollider>();
  bumper->addComponent<ContactRecorder>();
  w.fixedSteps(60);
  EXPECT_EQ(count("Bumper:enter:Ground"), 1);
  EXPECT_EQ(count("Car:enter:Ground"), 1);
  EXPECT_EQ(count("Ground:enter:Bumper"), 0);  // ground has no recorder
}

TEST_F(PhysicsContact, TriggerEnterAndExitIncludingDisableAndDestroy) {
  TestWorld w;
  auto* zone = w.add<BoxCollider>("Zone");
  zone->isTrigger = true;
  zone->size = {4, 4, 4};
  zone->object().addComponent<ContactRecorder>();
  auto* a = ball(w, "A", {0, 0, 0});
  auto* b = ball(w, "B", {1, 0, 0});
  auto* c = ball(w, "C", {-1, 0, 0});
  for (auto* rb : {a, b, c}) {
    rb->setUseGravity(false);
    rb->object().addComponent<ContactRecorder>();
  }
  w.fixedSteps(2);
  EXPECT_EQ(count("Zone:tenter:A"), 1);
  EXPECT_EQ(count("A:tenter:Zone"), 1);
  EXPECT_EQ(count("Zone:tenter:B"), 1);
  // Enters arrive in a stable order: by the pair's instance ids.
  std::vector<std::string> zoneEnters;
  for (auto& l : log)
    if (l.rfind("Zone:tenter", 0) == 0) zoneEnters.push_back(l);
  EXPECT_EQ(zoneEnters,
            (std::vector<std::string>{"Zone:tenter:A", "Zone:tenter:B", "Zone:tenter:C"}));
  a->object().setActive(false);
  EXPECT_EQ(count("Zone:texit:A"), 1);
  w.engine().destroyImmediate(&b->object());
  EXPECT_EQ(count("Zone:texit:B"), 1);
  c->setPosition({20, 0, 0});
  w.fixedSteps(1);
  EXPECT_EQ(count("Zone:texit:C"), 1);
  EXPECT_EQ(count("C:texit:Zone"), 1);
  // The zone itself going away ends the ones still inside.
  c->setPosition({0, 0, 0});
  w.fixedSteps(1);
  zone->setEnabled(false);
  EXPECT_EQ(count("C:texit:Zone"), 2);
}

// Many pairs starting to touch in one step: they arrive in the order of the pairs' instance ids
// (the ground's collider first, then the boxes as created), both sides of a pair together, the
// same on every run.
TEST_F(PhysicsContact, ManyPairsArriveInIdOrderOnEveryRun) {
  auto run = [&] {
    log.clear();
    TestWorld w;
    auto* g = ground(w);
    g->object().addComponent<ContactRecorder>();
    for (int i = 0; i < 12; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "B%d", i);
      auto* rb = dynamicBox(w, name, {2.0f * float((i * 5) % 12), 0.7f, 0});
      rb->object().addComponent<ContactRecorder>();
    }
    w.fixedSteps(30);
    return log;
  };
  const std::vector<std::string> first = run();
  std::vector<std::string> expected;
  for (int i = 0; i < 12; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "Ground:enter:B%d", i);
    expected.push_back(line);
    std::snprintf(line, sizeof line, "B%d:enter:Ground", i);
    expected.push_back(line);
  }
  EXPECT_EQ(first, expected);
  EXPECT_EQ(run(), first);
}

TEST_F(PhysicsContact, IgnoredPairAndLayerMatrixLetBodiesPass) {
  TestWorld w;
  auto* g = ground(w);
  auto* a = dynamicBox(w, "A", {0, 1, 0});
  auto* b = dynamicBox(w, "B", {3, 1, 0});
  w.fixedSteps(1);
  Physics::ignoreCollision(*a->colliders()[0], *g);
  b->object().setLayer(layers::nameToLayer("Effects"));
  Physics::ignoreLayerCollision(layers::nameToLayer("Effects"), 0);
  w.fixedSteps(40);
  EXPECT_LT(a->transform().position().y, -1.0f);
  EXPECT_LT(b->transform().position().y, -1.0f);
  layers::reset();
}

TEST_F(PhysicsContact, BouncyMaterialSwappedAtRunTime) {
  auto peak = [](bool bouncy) {
    TestWorld w;
    auto* g = ground(w);
    auto* rb = ball(w, "Ball", {0, 2, 0});
    w.fixedSteps(1);
    if (bouncy) {
      PhysicMaterial m;
      m.bounciness = 0.9f;
      m.bounceCombine = PhysicMaterialCombine::Maximum;
      rb->colliders()[0]->setMaterial(m);
    }
    (void)g;
    float lowest = 10, after = -10;
    for (int i = 0; i < 120; ++i) {
      w.fixedSteps(1);
      const float y = rb->transform().position().y;
      if (lowest > 0.6f)
        lowest = std::min(lowest, y);
      else
        after = std::max(after, y);
    }
    return after;
  };
  EXPECT_LT(peak(false), 0.7f);
  EXPECT_GT(peak(true), 1.2f);
}

namespace {

class StayCounter : public Component {
  VG_TYPE(StayCounter)
 public:
  int triggerStays = 0;
  int collisionStays = 0;
  void onTriggerStay(Collider&) override { ++triggerStays; }
  void onCollisionStay(const Collision&) override { ++collisionStays; }
};
void StayCounter::describe(TypeBuilder<StayCounter>&) {}
VG_REGISTER(StayCounter, "StayCounter")

// Answers the stays through its base.
class DerivedStayCounter : public StayCounter {
  VG_TYPE(DerivedStayCounter)
};
void DerivedStayCounter::describe(TypeBuilder<DerivedStayCounter>& b) {
  b.inherit<StayCounter>();
}
VG_REGISTER(DerivedStayCounter, "DerivedStayCounter")

// A kinematic body carrying a trigger sphere 2 m ahead of it (+z).
Rigidbody* sensorCarrier(TestWorld& w, const char* name, Vec3 at) {
  auto* o = w.create(name);
  o->transform().setPosition(at);
  auto* rb = o->addComponent<Rigidbody>();
  rb->setIsKinematic(true);
  auto* sensor = w.create(std::string(name) + "Sensor", o);
  sensor->transform().setLocalPosition({0, 0, 2});
  auto* sphere = sensor->addComponent<SphereCollider>();
  sphere->isTrigger = true;
  sensor->addComponent<ContactRecorder>();
  return rb;
}

}  // namespace

// Static triggers sleep between the steps they move in; what they report must not change: a
// body asleep inside keeps getting stays, a zone moved off it or onto it (or made around it)
// reports the exit or enter.
TEST_F(PhysicsContact, StaticTriggerKeepsReportingAroundASleepingBody) {
  TestWorld w;
  ground(w);
  auto* zone = w.add<BoxCollider>("Zone");
  zone->isTrigger = true;
  zone->size = {4, 4, 4};
  zone->transform().setPosition({0, 2, 0});
  zone->object().addComponent<ContactRecorder>();
  auto* zoneStays = zone->object().addComponent<StayCounter>();
  auto* crate = dynamicBox(w, "Crate", {0, 0.5f, 0});
  crate->object().addComponent<ContactRecorder>();
  w.fixedSteps(200);
  ASSERT_TRUE(crate->isSleeping());
  EXPECT_EQ(count("Zone:tenter:Crate"), 1);
  EXPECT_EQ(count("Crate:tenter:Zone"), 1);
  const int stays = zoneStays->triggerStays;
  w.fixedSteps(10);
  EXPECT_EQ(zoneStays->triggerStays, stays + 10);

  zone->transform().setPosition({10, 2, 0});
  w.fixedSteps(1);
  EXPECT_EQ(count("Zone:texit:Crate"), 1);
  EXPECT_EQ(count("Crate:texit:Zone"), 1);
  zone->transform().setPosition({0, 2, 0});
  w.fixedSteps(1);
  EXPECT_EQ(count("Zone:tenter:Crate"), 2);
  EXPECT_TRUE(crate->isSleeping());  // a trigger wakes nothing

  auto* late = w.add<SphereCollider>("Late");
  late->isTrigger = true;
  late->radius = 2;
  late->transform().setPosition({0, 0.5f, 0});
  late->object().addComponent<ContactRecorder>();
  w.fixedSteps(1);
  EXPECT_EQ(count("Late:tenter:Crate"), 1);

  crate->setPosition({0, 0.5f, 30});
  w.fixedSteps(1);
  EXPECT_EQ(count("Zone:texit:Crate"), 2);
  EXPECT_EQ(count("Late:texit:Crate"), 1);
}

// A trigger riding on a body, carried past static geometry by pose writes.
TEST_F(PhysicsContact, RidingTriggerMeetsStaticGeometryItIsCarriedPast) {
  TestWorld w;
  auto* post = w.add<BoxCollider>("Post");
  post->object().addComponent<ContactRecorder>();
  auto* carrier = sensorCarrier(w, "Cart", {0, 0, -10});
  w.fixedSteps(2);
  EXPECT_EQ(count("Post:tenter:CartSensor"), 0);
  carrier->setPosition({0, 0, -2});
  w.fixedSteps(1);
  EXPECT_EQ(count("Post:tenter:CartSensor"), 1);
  EXPECT_EQ(count("CartSensor:tenter:Post"), 1);
  w.fixedSteps(5);  // standing still over it: no more enters, no exit
  EXPECT_EQ(count("CartSensor:tenter:Post"), 1);
  EXPECT_EQ(count("CartSensor:texit:Post"), 0);
  carrier->setPosition({0, 0, 10});
  w.fixedSteps(1);
  EXPECT_EQ(count("CartSensor:texit:Post"), 1);
  EXPECT_EQ(count("Post:texit:CartSensor"), 1);
}

TEST_F(PhysicsContact, StaysGoOnlyToComponentsThatAnswerThem) {
  struct Case {
    const TypeInfo& type;
    bool triggerStay, collisionStay;
  } cases[] = {
      {typeInfo<StayCounter>(), true, true},
      {typeInfo<DerivedStayCounter>(), true, true},
      {typeInfo<ContactRecorder>(), false, true},
      {typeInfo<BoxCollider>(), false, false},
  };
  for (const Case& k : cases) {
    EXPECT_EQ((k.type.calls & calls::TriggerStay) != 0, k.triggerStay) << k.type.name;
    EXPECT_EQ((k.type.calls & calls::CollisionStay) != 0, k.collisionStay) << k.type.name;
  }

  // A crate on the ground whose child trigger holds a static post: stays reach the answering
  // components on the trigger's object, on its body's object and on the post.
  TestWorld w;
  ground(w);
  auto* crate = dynamicBox(w, "Crate", {0, 0.5f, 0});
  auto* onBody = crate->object().addComponent<DerivedStayCounter>();
  crate->object().addComponent<ContactRecorder>();
  auto* sensor = w.create("Sensor", &crate->object());
  sensor->transform().setLocalPosition({1.5f, 0.5f, 0});  // clear of the ground
  auto* sphere = sensor->addComponent<SphereCollider>();
  sphere->isTrigger = true;
  sphere->radius = 0.3f;
  auto* onSensor = sensor->addComponent<StayCounter>();
  auto* post = w.add<BoxCollider>("Post");
  post->transform().setPosition({1.5f, 1.0f, 0});
  post->size = {0.2f, 0.2f, 0.2f};
  auto* onPost = post->object().addComponent<StayCounter>();
  w.fixedSteps(10);
  EXPECT_GE(onSensor->triggerStays, 8);
  EXPECT_EQ(onPost->triggerStays, onSensor->triggerStays);
  EXPECT_EQ(onBody->triggerStays, onSensor->triggerStays);  // the trigger rides on its body
  EXPECT_GE(onBody->collisionStays, 8);                     // the crate on the ground
  EXPECT_EQ(onSensor->collisionStays, 0);
  EXPECT_EQ(onPost->collisionStays, 0);
  // A disabled answerer is left out; the others carry on.
  onSensor->setEnabled(false);
  const int sensorStays = onSensor->triggerStays, postStays = onPost->triggerStays;
  w.fixedSteps(5);
  EXPECT_EQ(onSensor->triggerStays, sensorStays);
  EXPECT_EQ(onPost->triggerStays, postStays + 5);
}

// A trigger riding on a body that leaves some layers out: it meets only the rest, both ways, and
// picks up a change of the field on the next step (pairs it no longer meets end with an exit).
TEST_F(PhysicsContact, TriggerExcludeLayersLeavesThoseLayersOut) {
  TestWorld w;
  const int terrain = layers::nameToLayer("Terrain");
  auto* floor = ground(w);
  floor->object().setLayer(terrain);
  floor->object().addComponent<ContactRecorder>();
  auto* post = w.add<BoxCollider>("Post");
  post->transform().setPosition({1, 0.5f, 0});
  post->object().addComponent<ContactRecorder>();

  auto* hero = ball(w, "Hero", {0, 0.5f, 0}, 0.3f);
  hero->setUseGravity(false);
  auto* sensorObject = w.create("Sensor", &hero->object());
  auto* sensor = sensorObject->addComponent<SphereCollider>();
  sensor->radius = 2.0f;
  sensor->excludeLayers = 1u << terrain;
  sensor->setTrigger(true);
  sensorObject->addComponent<ContactRecorder>();
  w.fixedSteps(2);
  EXPECT_EQ(count("Sensor:tenter:Post"), 1);
  EXPECT_EQ(count("Post:tenter:Sensor"), 1);
  EXPECT_EQ(count("Sensor:tenter:Ground"), 0);
  EXPECT_EQ(count("Ground:tenter:Sensor"), 0);

  sensor->excludeLayers = 0;
  w.fixedSteps(2);
  EXPECT_EQ(count("Sensor:tenter:Ground"), 1);
  EXPECT_EQ(count("Ground:tenter:Sensor"), 1);
  sensor->excludeLayers = (1u << terrain) | (1u << post->object().layer());
  w.fixedSteps(2);
  EXPECT_EQ(count("Sensor:texit:Ground"), 1);
  EXPECT_EQ(count("Sensor:texit:Post"), 1);
  EXPECT_EQ(count("Sensor:tenter:Post"), 1);
}

namespace {
// Counts trigger stays; StayWaker switches another one on from its own stay.
class StayCount : public Component {
  VG_TYPE(StayCount)
 public:
  int stays = 0;
  void onTriggerStay(Collider&) override { ++stays; }
};
class StayWaker : public Component {
  VG_TYPE(StayWaker)
 public:
  StayCount* wake = nullptr;
  int stays = 0;
  void onTriggerStay(Collider&) override {
    ++stays;
    if (wake) wake->setEnabled(true);
  }
};
}  // namespace
void StayCount::describe(TypeBuilder<StayCount>&) {}
VG_REGISTER(StayCount, "StayCount")
void StayWaker::describe(TypeBuilder<StayWaker>&) {}
VG_REGISTER(StayWaker, "StayWaker")

// Whether a side takes a stay is asked as its turn comes: a listener switched on by the other
// side's stay hears that same stay; one that answers nothing hears nothing.
TEST_F(PhysicsContact, StayGoesToAListenerTheOtherSideSwitchedOnInThatStay) {
  TestWorld w;
  auto* zone = w.add<BoxCollider>("Zone");  // first: its side of the pair goes first
  zone->setTrigger(true);
  zone->size = {4, 4, 4};
  auto* waker = zone->object().addComponent<StayWaker>();
  auto* rb = ball(w, "Ball", {0, 0, 0});
  rb->setUseGravity(false);
  auto* count = rb->object().addComponent<StayCount>();
  count->setEnabled(false);
  waker->wake = count;
  w.fixedSteps(1);  // the enter
  EXPECT_EQ(waker->stays, 0);
  w.fixedSteps(1);
  EXPECT_EQ(waker->stays, 1);
  EXPECT_EQ(count->stays, 1);
  w.fixedSteps(3);
  EXPECT_EQ(count->stays, 4);
  // Neither side listening: nothing; the ball alone: it alone.
  waker->setEnabled(false);
  count->setEnabled(false);
  w.fixedSteps(2);
  count->setEnabled(true);
  w.fixedSteps(2);
  EXPECT_EQ(waker->stays, 4);
  EXPECT_EQ(count->stays, 6);
}

// A body's own parts never meet: the trigger riding on it leaves its own collider (and a second
// trigger on it) alone, and still meets another body's.
TEST_F(PhysicsContact, RidingTriggerLeavesItsOwnBodyAlone) {
  TestWorld w;
  auto* hero = ball(w, "Hero", {0, 0, 0}, 0.3f);
  hero->setUseGravity(false);
  hero->object().addComponent<ContactRecorder>();
  for (const char* name : {"Sensor", "Ring"}) {
    auto* o = w.create(name, &hero->object());
    auto* sphere = o->addComponent<SphereCollider>();
    sphere->radius = 2.0f;
    sphere->setTrigger(true);
    o->addComponent<ContactRecorder>();
  }
  auto* other = ball(w, "Other", {1.5f, 0, 0}, 0.3f);
  other->setUseGravity(false);
  w.fixedSteps(2);
  EXPECT_EQ(count("Sensor:tenter:Other"), 1);
  EXPECT_EQ(count("Ring:tenter:Other"), 1);
  EXPECT_EQ(count("Sensor:tenter:Hero"), 0);
  EXPECT_EQ(count("Hero:tenter:Sensor"), 0);
  EXPECT_EQ(count("Sensor:tenter:Ring"), 0);
  EXPECT_EQ(count("Ring:tenter:Sensor"), 0);
}

// A trigger sphere meets spheres, capsules and boxes (a box with its rounded margin) exactly where
// the shapes start to overlap, alone or as a part of a body's compound.
TEST_F(PhysicsContact, ATriggerSphereTouchesEachShapeWhereTheyStartToOverlap) {
  struct Case {
    const char* what;
    int shape;  // 0 sphere r 0.5, 1 capsule r 0.5 height 3 (y), 2 box 2 x 2 x 2 margin 0.04
    Vec3 probe;
    bool touches;
  };
  const float diag = (1.0f + 0.04f) / std::sqrt(3.0f);  // from the rounded corner's centre
  const Case cases[] = {
      {"sphere near", 0, {1.49f, 0, 0}, true},
      {"sphere far", 0, {1.51f, 0, 0}, false},
      {"capsule side near", 1, {0, 0.8f, 1.49f}, true},
      {"capsule side far", 1, {0, 0.8f, 1.51f}, false},
      {"capsule cap near", 1, {0, 1.0f + 1.49f, 0}, true},
      {"capsule cap far", 1, {0, 1.0f + 1.51f, 0}, false},
      {"box face near", 2, {1.99f, 0.3f, -0.2f}, true},
      {"box face far", 2, {2.01f, 0.3f, -0.2f}, false},
      {"box corner near", 2, Vec3{0.96f, 0.96f, 0.96f} + Vec3{1, 1, 1} * (diag - 0.01f), true},
      {"box corner far", 2, Vec3{0.96f, 0.96f, 0.96f} + Vec3{1, 1, 1} * (diag + 0.01f), false},
      {"box inside", 2, {0.1f, 0.2f, 0.3f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    TestWorld w;
    auto addShape = [&](SceneObject* o) {
      if (c.shape == 0) {
        o->addComponent<SphereCollider>()->radius = 0.5f;
      } else if (c.shape == 1) {
        auto* capsule = o->addComponent<CapsuleCollider>();
        capsule->radius = 0.5f;
        capsule->height = 3.0f;
      } else {
        o->addComponent<BoxCollider>()->size = {2, 2, 2};
      }
    };
    auto* body = w.create("Body");
    body->addComponent<Rigidbody>()->useGravity = false;
    addShape(body);
    // Also as one part of a compound, the other part far off.
    auto* twin = w.create("Twin");
    twin->transform().setPosition({0, 0, 20});
    twin->addComponent<Rigidbody>()->useGravity = false;
    auto* part = w.create("Part", twin);
    part->transform().setLocalPosition({5, 0, 0});
    auto* far = w.create("FarPart", twin);
    far->transform().setLocalPosition({-5, 0, 0});
    far->addComponent<BoxCollider>();
    addShape(part);
    for (auto [name, at] :
         {std::pair{"Probe", c.probe}, std::pair{"TwinProbe", Vec3{5, 0, 20} + c.probe}}) {
      auto* probe = w.add<SphereCollider>(name);
      probe->isTrigger = true;
      probe->radius = 1.0f;
      probe->transform().setPosition(at);
      probe->object().addComponent<ContactRecorder>();
    }
    w.fixedSteps(2);
    EXPECT_EQ(count("Probe:tenter:Body"), c.touches ? 1 : 0);
    EXPECT_EQ(count("TwinProbe:tenter:Part"), c.touches ? 1 : 0);
    EXPECT_EQ(count("TwinProbe:tenter:FarPart"), 0);
    EXPECT_EQ(count("Probe:texit:Body") + count("TwinProbe:texit:Part"), 0);
  }
}

TEST_F(PhysicsContact, TouchingPairsCountOnlyBodiesInContact) {
  TestWorld w;
  ground(w);
  ball(w, "Falling", {0, 3, 0});
  ball(w, "Far", {20, 10, 0});
  PhysicsWorld& world = w.engine().service<PhysicsWorld>();
  w.fixedSteps(1);
  EXPECT_EQ(world.touchingPairCount(), 0);
  w.fixedSteps(60);  // the first ball has landed, the second is still falling
  EXPECT_EQ(world.touchingPairCount(), 1);
  w.fixedSteps(120);
  EXPECT_EQ(world.touchingPairCount(), 2);
}
