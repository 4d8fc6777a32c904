/*
 * Exercises the object pool through its public calls: taking instances of a template, returning
 * them at once or after a delay, refilling in the background, and failing on misuse. Instances
 * move between a wrapper for their template name, where they wait inactive, and the scene, where
 * they are active and counted as in use. A first take stocks the wrapper with two; a take that
 * leaves it empty queues a refill of three, made one per timer tick as physics steps run. The
 * tests follow the vacant, in-use, total and pending counts through these moves.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/IInitable.h"
#include "core/PoolManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/Templates.h"
#include "engine/testing/TestWorld.h"

namespace {

// Counts the start and stop calls on its own instance, so a test can tell a use that was ended
// twice from one ended once.
class PoolTracker : public vg::Component, public IInitable {
  VG_TYPE(PoolTracker)
 public:
  int inits = 0;
  int deinits = 0;
  void Init() override { ++inits; }
  void DeInit() override { ++deinits; }
};
void PoolTracker::describe(vg::TypeBuilder<PoolTracker>&) {}
VG_REGISTER(PoolTracker, "TestPoolTracker")

// Refuses to start while `fail` is set.
class FailingStart : public vg::Component, public IInitable {
  VG_TYPE(FailingStart)
 public:
  // Static, so a test can switch it for pooled copies it has no pointer to. The value carries over
  // between tests, so a test must set it before relying on it.
  inline static bool fail = true;
  void Init() override {
    if (fail) throw std::runtime_error("cannot start");
  }
  void DeInit() override {}
};
void FailingStart::describe(vg::TypeBuilder<FailingStart>&) {}
VG_REGISTER(FailingStart, "TestPoolFailingStart")

class PoolTest : public ::testing::Test {
 protected:
  PoolTest() {
    pool = world.add<PoolManager>("PoolManager");
    crate = world.engine().templates().create("Crate");
    crate->addComponent<PoolTracker>();
  }

  // Gives null when no pool of that name exists, so use the result only after a take has created
  // one.
  vg::SceneObject* wrapper(const std::string& name) {
    const auto* config = pool->FindConfig(name);
    return config ? config->Wrapper.get() : nullptr;
  }

  vg::TestWorld world;
  PoolManager* pool = nullptr;
  vg::SceneObject* crate = nullptr;
};

TEST_F(PoolTest, FirstTakeMakesWrapperWithTwoAndHandsOneOutActiveAtPose) {
  const vg::Vec3 at{3, 1, -2};
  const vg::Quat turn = vg::Quat::euler(0, 90, 0);
  vg::SceneObject* o = pool->GetFromPool(*crate, at, turn);

  ASSERT_NE(o, nullptr);
  vg::SceneObject* w = wrapper("Crate");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->name(), "Crate_Pool");
  EXPECT_EQ(w->transform().parent(), &pool->transform());
  // Two were made and one handed out: the wrapper keeps a single inactive child, while the total
  // still counts both.
  EXPECT_EQ(pool->TotalItemsCount, 2);
  ASSERT_EQ(w->transform().childCount(), 1);
  EXPECT_FALSE(w->transform().child(0)->object().activeSelf());

  EXPECT_TRUE(o->activeInHierarchy());
  // A taken item leaves the wrapper and has no parent, so its pose is the requested one in world
  // space.
  EXPECT_EQ(o->transform().parent(), nullptr);
  EXPECT_NEAR((o->transform().position() - at).length(), 0.0f, 1e-4f);
  EXPECT_NEAR(o->transform().eulerAngles().y, 90.0f, 1e-2f);
  EXPECT_EQ(o->getComponent<PoolTracker>()->inits, 1);
  EXPECT_EQ(pool->ItemInUseCount, 1);
  EXPECT_EQ(pool->PrefabOf(o), crate);
}

TEST_F(PoolTest, DrainingTakeRefillsThreeOnePerTick) {
  pool->GetFromPool(*crate);
  pool->GetFromPool(*crate);
  // The second take removes the last vacant instance, and that queues the refill; the first left
  // one behind and queued nothing.
  EXPECT_EQ(pool->VacantCount("Crate"), 0);
  EXPECT_EQ(pool->PendingFillRequests(), 1u);

  // The refill timer runs at the first physics step, then every 0.6 s (30 steps).
  const std::vector<int> vacantAfterTicks{1, 2, 3, 3};
  world.fixedSteps(1);
  EXPECT_EQ(pool->VacantCount("Crate"), vacantAfterTicks[0]);
  for (size_t i = 1; i < vacantAfterTicks.size(); ++i) {
    world.fixedSteps(30);
    EXPECT_EQ(pool->VacantCount("Crate"), vacantAfterTicks[i]) << "tick " << i;
  }
  // The fourth tick adds nothing, because one request is worth three instances: 2 + 3 = 5 in
  // total.
  EXPECT_EQ(pool->PendingFillRequests(), 0u);
  EXPECT_EQ(pool->TotalItemsCount, 5);
}

// A take that finds the pool empty gets one instance at once and, having
// emptied it again, queues a refill of its own: two draining takes, two
// requests, six instances in the background.
TEST_F(PoolTest, EveryDrainingTakeQueuesItsOwnRefillOfThree) {
  pool->GetFromPool(*crate);
  pool->GetFromPool(*crate);  // drains the first two
  pool->GetFromPool(*crate);  // one made at once, drained again
  EXPECT_EQ(pool->PendingFillRequests(), 2u);
  EXPECT_EQ(pool->TotalItemsCount, 3);

  // Two requests of three need six ticks, the first at step 1 and five more 30 steps apart. The
  // further 30 steps below would expose a seventh instance; the total stays 3 + 6 = 9.
  world.fixedSteps(1 + 30 * 5);  // six ticks
  EXPECT_EQ(pool->VacantCount("Crate"), 6);
  EXPECT_EQ(pool->PendingFillRequests(), 0u);
  world.fixedSteps(30);
  EXPECT_EQ(pool->VacantCount("Crate"), 6);
  EXPECT_EQ(pool->TotalItemsCount, 9);
}

TEST_F(PoolTest, ReturningTwiceGivesTrueAndChangesNothingTheSecondTime) {
  vg::SceneObject* o = pool->GetFromPool(*crate);
  auto* tracker = o->getComponent<PoolTracker>();

  EXPECT_TRUE(pool->ReturnToPool(o));
  EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(o->transform().parent(), &wrapper("Crate")->transform());
  EXPECT_EQ(tracker->deinits, 1);
  EXPECT_EQ(pool->ItemInUseCount, 0);
  EXPECT_EQ(pool->VacantCount("Crate"), 2);

  // The item already lies in its wrapper, so this call reports success but must not stop it again,
  // lower the in-use count or file it a second time.
  EXPECT_TRUE(pool->ReturnToPool(o));
  EXPECT_EQ(tracker->deinits, 1);
  EXPECT_EQ(pool->ItemInUseCount, 0);
  EXPECT_EQ(pool->VacantCount("Crate"), 2);
}

TEST_F(PoolTest, ReturningWhatNoPoolHandedOutGivesFalse) {
  // Makes sure a pool exists, so the refusals below come from the object being unknown and not
  // from a manager without pools.
  pool->GetFromPool(*crate);
  vg::SceneObject* stranger = world.create("Stranger");
  EXPECT_FALSE(pool->ReturnToPool(stranger));
  EXPECT_FALSE(pool->ReturnToPool(static_cast<vg::SceneObject*>(nullptr)));
  EXPECT_TRUE(stranger->activeSelf());
  EXPECT_FALSE(pool->ReturnToPoolWithDelay(stranger, 1.0f));
  EXPECT_FALSE(pool->AddBeforeReturnEvent(stranger, {[](vg::SceneObject&) {}}));
}

TEST_F(PoolTest, TakingPastTheMaximumWarnsAndFails) {
  for (int i = 0; i < 100; ++i) pool->GetFromPool(*crate);
  EXPECT_EQ(pool->ItemInUseCount, 100);
  // Cleared so that the warning checked below can only come from take 101.
  world.log().clear();

  try {
    pool->GetFromPool(*crate);
    FAIL() << "a take past the maximum must fail";
  } catch (const PoolManager::PoolError& e) {
    // The exception has the same text as for an unknown pool; only the warning in the log tells
    // the two cases apart.
    EXPECT_STREQ(e.what(), "No such pool named Crate");
  }
  EXPECT_TRUE(world.log().containsAt(
      vg::LogLevel::Warning, "PoolManager: pool, named Crate exceed maximum object count 100"));
  EXPECT_EQ(pool->ItemInUseCount, 100);

  // A raised maximum lets the next take through; an unknown pool is refused.
  EXPECT_TRUE(pool->SetMaximumCount("Crate", 101));
  EXPECT_EQ(pool->FindConfig("Crate")->MaximumCount, 101);
  // The maximum is inclusive: use 101 still fits a limit of 101, and the take after it is refused
  // again.
  EXPECT_NE(pool->GetFromPool(*crate), nullptr);
  EXPECT_THROW(pool->GetFromPool(*crate), PoolManager::PoolError);
  EXPECT_FALSE(pool->SetMaximumCount("Nothing", 10));
}

TEST_F(PoolTest, ErrorsOfTheAccessorsCarryTheirTexts) {
  try {
    pool->GetFromPoolNotInitable("Nothing", vg::Vec3::zero(), vg::Quat::identity());
    FAIL();
  } catch (const PoolManager::PoolError& e) {
    EXPECT_STREQ(e.what(), "No such pool named Nothing");
  }
  // A live copy made from a template is not itself a template, and the pool refuses to be built
  // from it.
  vg::SceneObject* clone = world.engine().instantiate(*crate);
  try {
    pool->InitPoolingPrefab(*clone, 2);
    FAIL();
  } catch (const PoolManager::PoolError& e) {
    EXPECT_STREQ(e.what(), "Prefab based objects are only allowed");
  }
}

TEST(PoolAccessor, WithoutAManagerTheAccessorFails) {
  vg::TestWorld world;
  // Exists can be asked without a manager present, whereas Instance throws, so code that may run
  // without a pool has to ask first.
  EXPECT_FALSE(PoolManager::Exists());
  EXPECT_THROW(PoolManager::Instance(), PoolManager::PoolError);
}

TEST_F(PoolTest, BeforeReturnCallbacksRunLastFirstAndOnce) {
  vg::SceneObject* o = pool->GetFromPool(*crate);
  std::vector<std::string> calls;
  // Only the address of this variable matters: it is the key that two of the callbacks below
  // share.
  int owner = 0;
  EXPECT_TRUE(pool->AddBeforeReturnEvent(o, {[&](vg::SceneObject&) { calls.push_back("first"); }}));
  EXPECT_TRUE(
      pool->AddBeforeReturnEvent(o, {&owner, [&](vg::SceneObject&) { calls.push_back("keyed"); }}));
  // The key is already taken, so the earlier callback stays and this one is dropped, although the
  // call still gives true.
  EXPECT_TRUE(pool->AddBeforeReturnEvent(
      o, {&owner, [&](vg::SceneObject&) { calls.push_back("keyed again"); }}));
  EXPECT_TRUE(
      pool->AddBeforeReturnEvent(o, {[&](vg::SceneObject&) { throw std::runtime_error("boom"); }}));

  // The callbacks run in reverse order, so the throwing one comes first. Its error is logged and
  // does not keep the remaining two from running.
  pool->ReturnToPool(o);
  EXPECT_EQ(calls, (std::vector<std::string>{"keyed", "first"}));
  EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, "boom\n"));

  vg::SceneObject* again = pool->GetFromPool(*crate);
  // The same instance has to come back here, as another one would have no callbacks from the
  // earlier use and the check below would prove nothing.
  ASSERT_EQ(again, o);
  pool->ReturnToPool(again);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(PoolTest, ACallbackReturningItsInstanceAgainDoesNotFileItTwice) {
  vg::SceneObject* o = pool->GetFromPool(*crate);
  // Enters the pool again from inside a return. The nested call must give true, and the item must
  // still be filed just once: the spare and this one make two vacant.
  pool->AddBeforeReturnEvent(
      o, {[this](vg::SceneObject& self) { EXPECT_TRUE(pool->ReturnToPool(&self)); }});
  EXPECT_TRUE(pool->ReturnToPool(o));
  EXPECT_EQ(pool->VacantCount("Crate"), 2);
  EXPECT_EQ(pool->ItemInUseCount, 0);
}

TEST_F(PoolTest, TakenItemsAreListedInTheOrderTaken) {
  vg::SceneObject* a = pool->GetFromPool(*crate);
  vg::SceneObject* b = pool->GetFromPool(*crate);
  vg::SceneObject* c = pool->GetFromPool(*crate);
  // Returning the middle item leaves a gap, and the list must close it with a still ahead of c.
  pool->ReturnToPool(b);

  std::vector<PoolTracker*> two(2, nullptr);
  EXPECT_EQ(pool->GetItemInUse<PoolTracker>(two), 2);
  EXPECT_EQ(two[0], a->getComponent<PoolTracker>());
  EXPECT_EQ(two[1], c->getComponent<PoolTracker>());

  // With more slots than items, the result is the number found and not the size of the span.
  std::vector<PoolTracker*> more(5, nullptr);
  EXPECT_EQ(pool->GetItemInUse<PoolTracker>(more), 2);
  EXPECT_EQ(pool->PrefabOf(b), nullptr);
}

TEST_F(PoolTest, TemplatesOfOneNameShareTheFirstPool) {
  vg::SceneObject* other = world.engine().templates().create("Barrel");
  // Pools are found by name, so the first take under this name builds the pool from this template.
  // The later take with the real crate then gets a copy of this one, which has no PoolTracker.
  other->setName("Crate");
  pool->GetFromPool(*other);
  vg::SceneObject* o = pool->GetFromPool(*crate);
  EXPECT_EQ(pool->PrefabOf(o), other);
  EXPECT_EQ(o->getComponent<PoolTracker>(), nullptr);
}

TEST_F(PoolTest, ComponentFormsUseTheComponentsObject) {
  auto* prefabTracker = crate->getComponent<PoolTracker>();
  // Passing a component of the template gives the matching component on the instance, never the
  // template's own.
  PoolTracker* t = pool->GetFromPool(*prefabTracker, {1, 0, 0}, vg::Quat::identity());
  ASSERT_NE(t, nullptr);
  EXPECT_NE(t, prefabTracker);
  EXPECT_TRUE(pool->ReturnToPool(t));
  PoolTracker* byName =
      pool->GetFromPoolNotInitable<PoolTracker>("Crate", vg::Vec3::zero(), vg::Quat::identity());
  EXPECT_NE(byName, nullptr);
}

TEST_F(PoolTest, DelayedReturnHappensInGameTimeAndOnlyForThatUse) {
  vg::SceneObject* o = pool->GetFromPool(*crate);
  EXPECT_TRUE(pool->ReturnToPoolWithDelay(o, 1.0f));
  // The checks at 0.5 s and 1.1 s lie on either side of the 1.0 s delay.
  world.seconds(0.5f);
  EXPECT_TRUE(pool->IsTaken(o));
  world.seconds(0.6f);
  EXPECT_FALSE(pool->IsTaken(o));

  // Returned by hand and handed out again before the wait ends: the new use stays.
  vg::SceneObject* p = pool->GetFromPool(*crate);
  EXPECT_TRUE(pool->ReturnToPoolWithDelay(p, 1.0f));
  // This return ends the use that the delay belonged to. If the wait outlived it, it would fire
  // within the 1.5 s below and take the item from its new user.
  pool->ReturnToPool(p);
  vg::SceneObject* reused = pool->GetFromPool(*crate);
  ASSERT_EQ(reused, p);
  world.seconds(1.5f);
  EXPECT_TRUE(pool->IsTaken(reused));
  pool->ReturnToPool(reused);

  // Several waits at once: each item goes back at its own time, two due together both go.
  vg::SceneObject* a = pool->GetFromPool(*crate);
  vg::SceneObject* b = pool->GetFromPool(*crate);
  vg::SceneObject* c = pool->GetFromPool(*crate);
  EXPECT_TRUE(pool->ReturnToPoolWithDelay(a, 1.0f));
  EXPECT_TRUE(pool->ReturnToPoolWithDelay(b, 0.2f));
  EXPECT_TRUE(pool->ReturnToPoolWithDelay(c, 1.0f));
  // At 0.5 s only b, due at 0.2 s, is back; by 1.1 s a and c, both due at 1.0 s, have followed.
  world.seconds(0.5f);
  EXPECT_TRUE(pool->IsTaken(a));
  EXPECT_FALSE(pool->IsTaken(b));
  EXPECT_TRUE(pool->IsTaken(c));
  world.seconds(0.6f);
  EXPECT_FALSE(pool->IsTaken(a));
  EXPECT_FALSE(pool->IsTaken(c));
}

TEST_F(PoolTest, APoolAtItsMaximumDoesNotHoldBackOtherRefills) {
  vg::SceneObject* bolt = world.engine().templates().create("Bolt");
  std::vector<vg::SceneObject*> crates;
  for (int i = 0; i < 100; ++i) crates.push_back(pool->GetFromPool(*crate));
  pool->GetFromPool(*bolt);
  pool->GetFromPool(*bolt);  // drains Bolt behind the full Crate
  // 99 draining takes of Crate (all but the first), then Bolt's.
  EXPECT_EQ(pool->PendingFillRequests(), 100u);
  world.log().clear();

  // Bolt needs three of the seven ticks, although its request stands behind 99 that cannot be
  // served. Once it is filled, only those 99 remain.
  world.fixedSteps(1 + 30 * 6);  // seven ticks
  EXPECT_EQ(pool->VacantCount("Bolt"), 3);
  EXPECT_EQ(pool->VacantCount("Crate"), 0);
  // The full pool is tried once a tick, not once per waiting request.
  EXPECT_EQ(world.log().count(vg::LogLevel::Warning), 7);
  EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Warning, "exceed maximum object count 100"));
  EXPECT_EQ(pool->PendingFillRequests(), 99u);

  // Below its maximum again, Crate's requests are served one instance a tick.
  pool->ReturnToPool(crates.back());
  world.fixedSteps(30 * 3);
  EXPECT_EQ(pool->VacantCount("Crate"), 1 + 3);
  EXPECT_EQ(pool->PendingFillRequests(), 98u);
}

}  // namespace

TEST_F(PoolTest, AnInstanceThatCannotStartGoesBackAndTheCallerHearsWhy) {
  // Added to the template before the first take, so the instances copied from it carry the failing
  // component too.
  crate->addComponent<FailingStart>();
  FailingStart::fail = true;
  try {
    pool->GetFromPool(*crate);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "cannot start");
  }
  // The failed take is undone in both counters, and both instances are vacant again.
  EXPECT_EQ(pool->ItemInUseCount, 0);
  EXPECT_EQ(pool->FindConfig("Crate")->ItemsInUse, 0);
  EXPECT_EQ(pool->VacantCount("Crate"), 2);
  // The throw leaves the test without a pointer to the failed instance, so it sums over the
  // wrapper's children. A sum of one means the failed instance was stopped once and the untouched
  // spare not at all.
  int deinits = 0;
  for (vg::Transform* t : wrapper("Crate")->transform().children()) {
    EXPECT_FALSE(t->object().activeSelf());
    deinits += t->object().getComponent<PoolTracker>()->deinits;
  }
  EXPECT_EQ(deinits, 1);

  // The same pool must still hand out instances after a failed start.
  FailingStart::fail = false;
  vg::SceneObject* o = pool->GetFromPool(*crate);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(pool->ItemInUseCount, 1);
}
