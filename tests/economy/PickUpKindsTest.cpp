// The pick-up kinds whose receivers come with other parts of the game: quest
// items, ammunition and weapons; and a pick-up taken by the hero's own car.
#include <gtest/gtest.h>

#include <vector>

#include "combat/WeaponEnums.h"
#include "core/PoolManager.h"
#include "economy/BulletsPickup.h"
#include "economy/CashPickup.h"
#include "economy/CheckPoint.h"
#include "economy/IAmmoStock.h"
#include "economy/IQuestPickUpEvents.h"
#include "economy/MoneyPickup.h"
#include "economy/PickUpManager.h"
#include "economy/QuestPickUp.h"
#include "economy/WeaponPickup.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "player/HitEntity.h"
#include "tests/economy/PickUpTestKit.h"
#include "vehicles/IVehicleStatus.h"

namespace {

using PickUpTests::MakeTemplate;
using PickUpTests::RecordingFeed;

// Registration lasts exactly as long as the object, so a test must create the recorder before the
// touch it wants to hear, and nothing stays registered once the test's scope ends.
struct QuestRecorder : IQuestPickUpEvents {
  std::vector<BaseTask*> tasks;
  QuestRecorder() { Register(this); }
  ~QuestRecorder() override { Unregister(this); }
  // Only the task is kept; the position and the item type are left unchecked by these tests.
  void PickedQwestItemEvent(vg::Vec3, QwestPickupType, BaseTask* task) override {
    tasks.push_back(task);
  }
};

// The mere existence of this object decides whether an ammunition store is registered. A test that
// needs the state without a store simply creates it later.
struct AmmoRecorder : IAmmoStock {
  std::vector<int> stacks;
  AmmoRecorder() { Register(this); }
  ~AmmoRecorder() override { Unregister(this); }
  void AddAmmo(int ammoType) override { stacks.push_back(ammoType); }
};

// A vehicle's health of a faction, on the vehicle's body.
class TestVehicleStatus : public HitEntity, public IVehicleStatus {
  VG_TYPE(TestVehicleStatus)
 public:
  void InitializeStatus(bool) override {}
  void HitVehicle(DamageType, HitEntity*, float, vg::Vec3, vg::Vec3, float) override {}
  void SetCameraIgnoreCollision(bool) override {}
  void SetFaction(Game::Factions::Faction f) override { Faction = f; }
  bool IsArmoredVehicle() const override { return false; }
  vg::Collider* InertiaCollider() override { return nullptr; }
};
void TestVehicleStatus::describe(vg::TypeBuilder<TestVehicleStatus>& b) {
  b.inherit<HitEntity>();
}
VG_REGISTER(TestVehicleStatus, "TestPickUpVehicleStatus")

struct Kinds : ::testing::Test {
  vg::TestWorld world;
  PoolManager* pool = nullptr;
  RecordingFeed* feed = nullptr;
  PickUpManager* manager = nullptr;

  // The manager gets no template list here, because the tests take their pick-ups straight from
  // the pool instead of asking the manager to generate them.
  void SetUp() override {
    pool = world.add<PoolManager>("PoolManager");
    feed = world.add<RecordingFeed>("Feed");
    manager = world.add<PickUpManager>("PickUpManager");
  }
  template <class T>
  T* Place(const char* name) {
    // The component's scene object serves as the prefab. The pool hands out an instance of it, so
    // changes to the returned pick-up are made on the instance, not on the template variable.
    vg::SceneObject* prefab = &MakeTemplate<T>(world, name)->object();
    return pool->GetFromPool<T>(*prefab, vg::Vec3{}, vg::Quat::identity());
  }
};

TEST_F(Kinds, AQuestItemTellsTheQuestsOfItsTaskAndForgetsTheTaskInThePool) {
  QuestRecorder quests;
  auto* item = Place<QuestPickUp>("TestDocument");
  // The address only serves as a distinct non-null value to compare. It points to no real task, so
  // nothing between the touch and the recorder may dereference it.
  BaseTask* task = reinterpret_cast<BaseTask*>(&quests);  // an opaque handle here
  item->RelatedTask = task;
  item->Touch();
  // Asserted rather than expected, because the next line indexes the vector and would read past
  // its end if no event came.
  ASSERT_EQ(quests.tasks.size(), 1u);
  EXPECT_EQ(quests.tasks[0], task);
  ASSERT_EQ(feed->lines.size(), 1u);
  EXPECT_EQ(feed->lines[0].first, MessageType::QuestItem);
  EXPECT_EQ(item->RelatedTask, nullptr) << "cleared on its way back to the pool";
  EXPECT_FALSE(pool->IsTaken(&item->object()));
}

TEST_F(Kinds, AmmunitionGoesIntoTheStoreAndStaysWhileThereIsNone) {
  auto* bullets = Place<BulletsPickup>("TestShells");
  bullets->BulletType = AmmoTypes::cal12;
  // No store is registered at this point, so the touch must leave the instance out of the pool and
  // unmarked, ready to be tried again.
  bullets->Touch();
  EXPECT_TRUE(pool->IsTaken(&bullets->object())) << "no store yet: it stays";
  EXPECT_FALSE(bullets->Taken());
  // Constructing the recorder registers a store, and the very same pick-up can now be taken by a
  // second touch.
  AmmoRecorder ammo;
  bullets->Touch();
  // One entry proves that the refused first touch delivered nothing later; the store receives the
  // ammunition type as a plain integer.
  EXPECT_EQ(ammo.stacks, std::vector<int>{static_cast<int>(AmmoTypes::cal12)});
  ASSERT_EQ(feed->lines.size(), 1u);
  EXPECT_EQ(feed->lines[0].second, "cal12");
  EXPECT_FALSE(pool->IsTaken(&bullets->object()));
}

TEST_F(Kinds, AWeaponPickUpWhoseIdIsNoWeaponStays) {
  auto* weapon = Place<WeaponPickup>("TestWeaponPickUp");
  // An id that belongs to no weapon must be refused as a whole: the instance stays placed, the
  // feed stays empty and the log names the id.
  weapon->GameItemWeaponId = 4242;
  weapon->Touch();
  EXPECT_TRUE(pool->IsTaken(&weapon->object()));
  EXPECT_TRUE(feed->lines.empty());
  EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, "item 4242 is no weapon"));
}

TEST_F(Kinds, TheHerosOwnCarTakesAPickUpAndAnotherFactionsCarDoesNot) {
  auto* money = Place<MoneyPickup>("TestCarMoney");
  struct Case {
    Game::Factions::Faction faction;
    // The refused faction comes first on purpose. Both cases share one pick-up, and a successful
    // take sends it back to the pool, which would leave nothing for a later case to touch.
    bool takes;
  } cases[] = {{Game::Factions::Faction::Police, false}, {Game::Factions::Faction::Player, true}};
  for (const Case& c : cases) {
    vg::SceneObject* car = world.create("Car");
    car->addComponent<TestVehicleStatus>()->Faction = c.faction;
    // The collider sits on a child while the status sits on the car, so the hero check has to find
    // the vehicle's status above the object that was touched.
    vg::SceneObject* bumper = world.create("Bumper", car);
    auto* collider = bumper->addComponent<vg::SphereCollider>();
    EXPECT_EQ(PickUp::IsHeroTouch(*collider), c.takes);
    money->onTriggerEnter(*collider);
    // Being back in the pool stands for having been taken, hence the negation: the police car
    // leaves the instance placed, the player's car returns it.
    EXPECT_EQ(!pool->IsTaken(&money->object()), c.takes);
  }
}

}  // namespace

namespace {

TEST(PlayerTriggers, CashAndCheckPointsAnswerOnlyCollidersTaggedPlayer) {
  vg::TestWorld world;
  vg::SceneObject* o = world.create("Triggers");
  // The object stays inactive until the listeners are attached. The check point raises its enabled
  // event on activation, and a listener added after that would miss it.
  o->setActive(false);
  auto* cash = o->addComponent<CashPickup>();
  auto* point = o->addComponent<CheckPoint>();
  int picked = 0, enabled = 0, reached = 0;
  cash->OnPick.addListener([&] { ++picked; });
  point->OnCheckPointEnabled.addListener([&] { ++enabled; });
  point->OnCheckPointReached.addListener([&] { ++reached; });
  o->setActive(true);
  EXPECT_EQ(enabled, 1);
  struct Case {
    const char* tag;
    // A running total after each visitor, not a count per visitor: the untagged one leaves 0, the
    // player raises it to 1, and the enemy must leave it at 1.
    int expected;
  } cases[] = {{"Untagged", 0}, {"Player", 1}, {"Enemy", 1}};
  for (const Case& c : cases) {
    vg::SceneObject* visitor = world.create("Visitor");
    visitor->setTag(c.tag);
    auto* collider = visitor->addComponent<vg::SphereCollider>();
    // The handlers are called directly, so the result depends on the visitor's tag alone and not
    // on physics steps or overlapping shapes.
    cash->onTriggerEnter(*collider);
    point->onTriggerEnter(*collider);
    EXPECT_EQ(picked, c.expected) << c.tag;
    EXPECT_EQ(reached, c.expected) << c.tag;
  }
}

}  // namespace
