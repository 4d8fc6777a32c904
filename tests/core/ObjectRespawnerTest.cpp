/*
 * Checks how a respawner takes an object from the pool when it is enabled, keeps hold of it, and
 * decides on a later enable whether to bring it back. The fixture supplies a real pool, a fake
 * registry that says which objects were killed or taken, and small templates to spawn. A typical
 * test sets up an inactive respawner, activates it, marks the object as lost or not, returns it to
 * the pool and enables the respawner again after some time. The order matters: the loss is
 * recorded before the object goes back to the pool.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "core/ControlableObjectRespawner.h"
#include "core/ICollectionPickUp.h"
#include "core/ICollectionPickUps.h"
#include "core/IEntityKillRegistry.h"
#include "core/IPickUpTakenRegistry.h"
#include "core/IRespawnedNpc.h"
#include "core/ObjectRespawner.h"
#include "core/PoolManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/Templates.h"
#include "engine/testing/TestWorld.h"

namespace {

// Stand-ins for the registries that tell a kill or a take from any other return.
class FakeLossRegistry : public vg::Component,
                         public IEntityKillRegistry,
                         public IPickUpTakenRegistry {
  VG_TYPE(FakeLossRegistry)
 public:
  // Instance ids, not pointers. Both queries below read this one set, so a test marks an object
  // the same way whether it spawned as an entity or as a pickup.
  std::set<int64_t> lost;
  // The kill registry is reached as a registered service, the pick-up one by a scene search.
  void awake() override { IEntityKillRegistry::Register(this); }
  // Takes the pointer out of the service again, so that a later world does not reach a destroyed
  // component.
  void onDestroy() override { IEntityKillRegistry::Unregister(this); }
  bool EntityWasKilled(vg::SceneObject& e) override { return lost.contains(e.instanceId()); }
  bool PickupWasTaked(vg::SceneObject& p) override { return lost.contains(p.instanceId()); }
};
void FakeLossRegistry::describe(vg::TypeBuilder<FakeLossRegistry>&) {}
VG_REGISTER(FakeLossRegistry, "TestFakeLossRegistry")

class FakeCollections : public vg::Component, public ICollectionPickUps {
  VG_TYPE(FakeCollections)
 public:
  std::vector<vg::SceneObject*> created;
  void OnPickupCreate(ObjectRespawner&, vg::SceneObject& p) override { created.push_back(&p); }
};
void FakeCollections::describe(vg::TypeBuilder<FakeCollections>&) {}
VG_REGISTER(FakeCollections, "TestFakeCollections")

class CollectionMark : public vg::Component, public ICollectionPickUp {
  // Has no behaviour of its own. Carrying the interface is what makes the respawner treat an
  // ordinary pickup as a collection item.
  VG_TYPE(CollectionMark)
};
void CollectionMark::describe(vg::TypeBuilder<CollectionMark>&) {}
VG_REGISTER(CollectionMark, "TestCollectionMark")

class NpcBody : public vg::Component, public IRespawnedNpc {
  VG_TYPE(NpcBody)
 public:
  // One guard and maniac pair for each call, so the size also shows whether the setup ran more
  // than once.
  std::vector<std::pair<bool, bool>> setups;
  void SetupRespawned(bool guard, bool maniac) override { setups.emplace_back(guard, maniac); }
};
void NpcBody::describe(vg::TypeBuilder<NpcBody>&) {}
VG_REGISTER(NpcBody, "TestRespawnNpcBody")

class RespawnerTest : public ::testing::Test {
 protected:
  // The pool, the registry and the templates are in place before a respawner is made, because
  // enabling one spawns at once and needs all three.
  RespawnerTest() {
    pool = world.add<PoolManager>("PoolManager");
    registry = world.add<FakeLossRegistry>("EntityManager");
    world.engine().templates().create("Pedestrian")->addComponent<NpcBody>();
    world.engine().templates().create("Medkit");
    world.engine().templates().create("Statue")->addComponent<CollectionMark>();
    street = world.create("Street");
  }

  // Returns the respawner inactive. Its prefab, type and time must be set before it is enabled,
  // since that is when it spawns; the test changes further fields if it needs to and then
  // activates the object.
  template <class T = ObjectRespawner>
  T* makeRespawner(const char* prefab, RespawnedObjectType type, float respawnTime = 5.0f) {
    vg::SceneObject* o = world.create("Respawner", street);
    o->transform().setPosition({10, 0, 20});
    o->setActive(false);
    auto* r = o->addComponent<T>();
    r->ObjectPrefab = vg::TemplateRef(prefab);
    r->ObjectType = type;
    r->RespawnTime = respawnTime;
    return r;
  }

  // Switching off first is what makes the second call a new enable; activating an object that is
  // already active would not trigger the respawner.
  void reEnable(ObjectRespawner* r) {
    r->object().setActive(false);
    r->object().setActive(true);
  }

  vg::TestWorld world;
  PoolManager* pool = nullptr;
  FakeLossRegistry* registry = nullptr;
  vg::SceneObject* street = nullptr;
};

TEST_F(RespawnerTest, SpawnsAtItsPoseBesideItselfAndDropsThePlaceholder) {
  auto* r = makeRespawner("Medkit", RespawnedObjectType::Pickup);
  // The Ref turns empty once the object is destroyed, so it can be checked after the frame, where
  // a raw pointer would dangle.
  vg::Ref<vg::SceneObject> placeholder = world.create("EditorMesh", &r->object());
  r->object().setActive(true);
  world.frames(1);

  vg::SceneObject* o = r->GetControlledObject();
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(pool->IsTaken(o));
  EXPECT_TRUE(o->activeInHierarchy());
  // The spawned object hangs under the street, as a sibling of the respawner and not as its child.
  EXPECT_EQ(o->transform().parent(), &street->transform());
  EXPECT_NEAR((o->transform().position() - vg::Vec3{10, 0, 20}).length(), 0.0f, 1e-4f);
  EXPECT_FALSE(placeholder);
}

// A kill keeps the entity away for RespawnTime; any other return brings it back at the next enable.
TEST_F(RespawnerTest, AKilledEntityReturnsOnlyAfterItsRespawnTime) {
  struct Case {
    bool killed;
    bool backAtOnce;
  };
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    auto* r = makeRespawner("Pedestrian", RespawnedObjectType::Entity);
    r->object().setActive(true);
    vg::SceneObject* first = r->GetControlledObject();
    ASSERT_NE(first, nullptr);
    if (c.killed) registry->lost.insert(first->instanceId());
    pool->ReturnToPool(first);
    EXPECT_EQ(r->GetControlledObject(), nullptr);

    // 4 s is short of the default 5 s, so here only the object that was not killed may be back.
    world.seconds(4.0f);
    reEnable(r);
    EXPECT_EQ(r->GetControlledObject() != nullptr, c.backAtOnce) << "killed " << c.killed;

    // Together 5.5 s since the return, past the 5 s wait, so the killed one must now be back as
    // well.
    world.seconds(1.5f);
    reEnable(r);
    EXPECT_NE(r->GetControlledObject(), nullptr) << "killed " << c.killed;
  }
}

TEST_F(RespawnerTest, GuardAndManiacFlagsReachTheNpcBody) {
  auto* r = makeRespawner("Pedestrian", RespawnedObjectType::Entity);
  r->SpawnGuardNpc = true;
  r->object().setActive(true);
  auto* body = r->GetControlledObject()->getComponent<NpcBody>();
  ASSERT_EQ(body->setups.size(), 1u);
  EXPECT_EQ(body->setups[0], std::make_pair(true, false));
}

TEST_F(RespawnerTest, ATakenCollectionItemNeverComesBack) {
  auto* collections = world.add<FakeCollections>("Collections");
  // With a respawn time of 0 no wait can explain a missing item at the end; only the rule for
  // collection items can.
  auto* r = makeRespawner("Statue", RespawnedObjectType::Pickup, 0.0f);
  r->object().setActive(true);
  // The type was set to Pickup. Enabling changed it, because the Statue template carries the
  // collection mark.
  EXPECT_EQ(r->ObjectType, RespawnedObjectType::CollectionItem);
  vg::SceneObject* item = r->GetControlledObject();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(collections->created, std::vector<vg::SceneObject*>{item});

  registry->lost.insert(item->instanceId());
  r->SetIsTaken(true);
  pool->ReturnToPool(item);
  world.seconds(1.0f);
  reEnable(r);
  EXPECT_EQ(r->GetControlledObject(), nullptr);
}

TEST_F(RespawnerTest, AnObjectStillOutIsHandedBackOnEnable) {
  auto* r = makeRespawner("Medkit", RespawnedObjectType::Pickup);
  r->object().setActive(true);
  vg::SceneObject* o = r->GetControlledObject();
  // Only hidden, not returned to the pool, so the respawner still owns it and has to show the same
  // object again.
  o->setActive(false);
  reEnable(r);
  EXPECT_EQ(r->GetControlledObject(), o);
  EXPECT_TRUE(o->activeSelf());
  // A count of 1 rules out a second object taken from the pool beside the first.
  EXPECT_EQ(pool->ItemInUseCount, 1);
}

TEST_F(RespawnerTest, ASwappedTemplateSpawnsAtOnce) {
  // The 30 s wait, with no time stepped in this test, means that the new object cannot come from
  // an ordinary respawn.
  auto* r = makeRespawner<ControlableObjectRespawner>("Medkit", RespawnedObjectType::Pickup, 30.0f);
  r->object().setActive(true);
  vg::SceneObject* old = r->GetControlledObject();
  registry->lost.insert(old->instanceId());  // even a "taken" return must not delay the swap

  r->SetNewObject(vg::TemplateRef("Pedestrian"), RespawnedObjectType::Entity, true);
  EXPECT_FALSE(pool->IsTaken(old));
  vg::SceneObject* now = r->GetControlledObject();
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(pool->PrefabOf(now)->name(), "Pedestrian");
  EXPECT_EQ(r->ObjectType, RespawnedObjectType::Entity);

  // A template name that does not exist must leave the present object out, not return it and end
  // up with nothing.
  r->SetNewObject(vg::TemplateRef("NoSuchThing"), RespawnedObjectType::Pickup, true);
  EXPECT_EQ(r->GetControlledObject(), now);
}

}  // namespace
