/*
 * Exercises the hero's surroundings sensor and the water splash sensor with stub components that
 * implement the interfaces the sensors look for. The unit tests call the trigger callbacks
 * directly on a collider and then read what reached the recorder of offers. The last test runs
 * real physics steps on the "Hero" template instead, so it also covers layers and trigger
 * contacts. The recorder registers itself on construction and must exist before the sensor is
 * driven.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflect.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/TestWorld.h"
#include "player/CharacterSensor.h"
#include "player/CharacterWaterSensor.h"
#include "player/HitEntity.h"
#include "player/IDrivableVehicle.h"
#include "player/IFlyingState.h"
#include "player/IMetroOffer.h"
#include "player/IMetroStation.h"
#include "player/INearestVehicles.h"
#include "player/ITalkingObject.h"

namespace SensorTest {
// Has no state or overrides of its own: the sensor can tell it from the other stubs only by its
// interface.
class Car : public vg::Component, public IDrivableVehicle {
  VG_TYPE(Car)
};
class Station : public vg::Component, public IMetroStation {
  VG_TYPE(Station)
};
// The greeting can be switched off from a test, and the counter shows how often the sensor asked
// for one.
class Talker : public vg::Component, public ITalkingObject {
  VG_TYPE(Talker)
 public:
  bool available = true;
  int greetings = 0;
  bool IsGreetingAvaible() override { return available; }
  void SayGreeting() override { ++greetings; }
};
class Flight : public vg::Component, public IFlyingState {
  VG_TYPE(Flight)
 public:
  bool flying = false;
  bool IsFlying() const override { return flying; }
};
}  // namespace SensorTest

void SensorTest::Car::describe(vg::TypeBuilder<Car>&) {}
VG_REGISTER(SensorTest::Car, "Tests.SensorCar")
void SensorTest::Station::describe(vg::TypeBuilder<Station>&) {}
VG_REGISTER(SensorTest::Station, "Tests.SensorStation")
void SensorTest::Talker::describe(vg::TypeBuilder<Talker>&) {}
VG_REGISTER(SensorTest::Talker, "Tests.SensorTalker")
void SensorTest::Flight::describe(vg::TypeBuilder<Flight>&) {}
VG_REGISTER(SensorTest::Flight, "Tests.SensorFlight")

namespace {
using namespace SensorTest;

// The vehicle entry and the metro manager, as the sensor reaches them.
struct Offers : INearestVehicles, IMetroOffer {
  bool walking = false;
  std::vector<std::string_view> calls;  // the names are literals
  // Both registries receive this object's own address, so it has to be withdrawn from both in the
  // destructor before the next test registers another recorder.
  Offers() {
    INearestVehicles::Register(this);
    IMetroOffer::Register(this);
  }
  ~Offers() override {
    INearestVehicles::Unregister(this);
    IMetroOffer::Unregister(this);
  }
  bool IsWalkingToVehicle() override { return walking; }
  void AddObstacle(IDrivableVehicle&) override { calls.push_back("AddObstacle"); }
  void NewNearestVehicle(IDrivableVehicle&) override { calls.push_back("NewNearestVehicle"); }
  void OfferMetro(IMetroStation&) override { calls.push_back("OfferMetro"); }
};

// Members are built in declaration order: the world first, since the hero and sensor are added to
// it, then the sensor as a child of the hero. Destruction runs backwards, so the recorder
// unregisters before the world goes.
struct SensorWorld {
  vg::TestWorld world;
  Offers offers;
  Flight* hero = world.add<Flight>("Hero");
  CharacterSensor* sensor = world.add<CharacterSensor>("Sensor", &hero->object());

  // A collider on a child of the thing, as car bodies and stations are built.
  template <class Thing>
  vg::Collider* PartOf(const char* name) {
    // The component sits on the parent and the collider on the child, so a sensor given this
    // collider finds the thing only by searching up the hierarchy. The part is 200 units from its
    // parent, and the tests pass it to the callback by hand, so no physical contact is needed.
    auto* thing = world.template add<Thing>(name);
    vg::SceneObject* part = world.create("Part", &thing->object());
    part->transform().setPosition({200, 0, 0});
    return part->addComponent<vg::BoxCollider>();
  }
};

// The same stay leads to one of two calls, chosen by whether the hero is already walking to a
// vehicle. Comparing the whole list also proves that the other call was not made. Each case gets a
// new world, so the list starts empty.
TEST(CharacterSensor, OffersANearbyVehicleOrWalksAroundIt) {
  struct Case {
    bool walking;
    const char* call;
  };
  for (const Case c : {Case{false, "NewNearestVehicle"}, Case{true, "AddObstacle"}}) {
    SensorWorld w;
    w.offers.walking = c.walking;
    w.sensor->onTriggerStay(*w.PartOf<Car>("Car"));
    EXPECT_EQ(w.offers.calls, std::vector<std::string_view>{c.call});
  }
}

// The flying state lives on the sensor's parent. On foot one stay gives one offer; in flight it
// gives none.
TEST(CharacterSensor, OffersTheMetroOnlyToAHeroOnFoot) {
  for (bool flying : {false, true}) {
    SensorWorld w;
    w.hero->flying = flying;
    w.sensor->onTriggerStay(*w.PartOf<Station>("Metro"));
    EXPECT_EQ(w.offers.calls.size(), flying ? 0u : 1u) << flying;
  }
}

TEST(CharacterSensor, GreetsOnlyATalkerWithAGreetingAvailable) {
  SensorWorld w;
  auto* part = w.PartOf<Talker>("Npc");
  auto* talker = part->object().getComponentInParent<Talker>();
  // The first enter greets and takes the count to 1. The second finds the greeting unavailable and
  // must leave it at 1.
  w.sensor->onTriggerEnter(*part);
  talker->available = false;
  w.sensor->onTriggerEnter(*part);
  EXPECT_EQ(talker->greetings, 1);
  // The full list is compared afterwards, so this also shows that the two enters above made no
  // offer.
  w.sensor->onTriggerStay(*w.PartOf<Car>("Lamp"));  // nothing else to offer: no metro call
  EXPECT_EQ(w.offers.calls, std::vector<std::string_view>{"NewNearestVehicle"});
}

TEST(CharacterWaterSensor, SplashesAtTheSurfaceOnlyWhileTheBodyIsUnder) {
  vg::TestWorld world;
  auto* lakeObject = world.create("Lake");
  lakeObject->setLayer(vg::layers::nameToLayer("Water"));
  // The lake is 300 units away along x, so contact comes only from the direct onTriggerEnter call
  // below. Its height, 2, is the surface the splash is expected at.
  lakeObject->transform().setPosition({300, 2.0f, 0});
  auto* lake = lakeObject->addComponent<vg::BoxCollider>();
  lake->setTrigger(true);

  auto* npc = world.add<HitEntity>("Npc");
  auto* splash = world.add<vg::ParticleSystem>("Splash");
  auto* holder = world.create("WaterSensor", &npc->object());
  // The object stays inactive until WaterEffect is set, so the sensor is activated with its effect
  // in place and can switch the emission off.
  holder->setActive(false);
  auto* sensor = holder->addComponent<CharacterWaterSensor>();
  sensor->WaterEffect = splash;
  holder->setActive(true);
  EXPECT_FALSE(splash->emissionEnabled);
  sensor->Init(*npc);
  sensor->onTriggerEnter(*lake);

  // The splash takes x and z from the body and y from the water: a body at (5, 1.7, 7) gives a
  // splash at (5, 2, 7).
  npc->transform().setPosition({5, 1.7f, 7});  // 0.3 under the surface
  sensor->WaterEffects();
  EXPECT_TRUE(splash->isEmitting());
  EXPECT_EQ(splash->transform().position(), (vg::Vec3{5, 2.0f, 7}));

  // The body is now 1 above the surface. No trigger exit is sent, so the height alone has to stop
  // the splash.
  npc->transform().setPosition({5, 3.0f, 7});
  sensor->WaterEffects();
  EXPECT_FALSE(splash->isEmitting());
}

}  // namespace

namespace SensorTest {
// Counts the trigger stays a thing in the street gets from the hero's sensor.
class StayCounter : public vg::Component {
  VG_TYPE(StayCounter)
 public:
  int stays = 0;
  // The other collider is ignored, so a stay from anything counts.
  void onTriggerStay(vg::Collider&) override { ++stays; }
};
}  // namespace SensorTest
void SensorTest::StayCounter::describe(vg::TypeBuilder<StayCounter>&) {}
VG_REGISTER(SensorTest::StayCounter, "Tests.SensorStayCounter")

namespace {

// The shipped hero's sensor, in a street: it still greets the walker on the "Character" layer,
// offers the car on "BigDynamic" and the metro behind a trigger, but leaves the ground, the
// buildings and the props around it alone.
TEST(CharacterSensor, ShippedHeroMeetsPeopleCarsAndMetroButNotTheCity) {
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  Offers offers;
  // The counter is added to the same object as the box, so the stays it counts belong to that box.
  auto place = [&](vg::SceneObject* o, const char* layer, vg::Vec3 at, bool trigger) {
    o->setLayer(vg::layers::nameToLayer(layer));
    o->transform().setPosition(at);
    auto* box = o->addComponent<vg::BoxCollider>();
    box->setTrigger(trigger);
    return o->addComponent<StayCounter>();
  };
  auto* talker = world.add<Talker>("Npc");
  place(&talker->object(), "Character", {1.5f, 1, 0}, false);
  place(&world.add<Car>("Car")->object(), "BigDynamic", {-2, 1, 0}, false);
  place(&world.add<Station>("Metro")->object(), "Default", {0, 1, 2}, true);
  std::vector<std::pair<const char*, StayCounter*>> city;
  // All four stand 1.8 from the hero's spawn axis, closer than the car at 2, so distance cannot
  // explain why they are left alone; the layer has to.
  for (const char* layer : {"Terrain", "SimpleStaticObject", "ComplexStaticObject", "SmallDynamic"})
    city.push_back({layer, place(world.create(layer), layer, {0, 1, -1.8f}, false)});
  auto* ground = world.create("Ground");
  // A box 1 high centred at -0.5 has its top at 0, and the hero starts just above it at 0.05.
  ground->transform().setPosition({0, -0.5f, 0});
  ground->addComponent<vg::BoxCollider>()->setSize({40, 1, 40});

  world.engine().instantiate(*world.engine().templates().get("Hero"), {0, 0.05f, 0},
                             vg::Quat::identity());
  world.fixedSteps(5);
  // Greeting belongs to entering, so five steps still give exactly one. Offers are made on stays
  // and may repeat at each step, so the checks below only ask for at least one.
  EXPECT_EQ(talker->greetings, 1);
  EXPECT_NE(std::count(offers.calls.begin(), offers.calls.end(), "NewNearestVehicle"), 0);
  EXPECT_NE(std::count(offers.calls.begin(), offers.calls.end(), "OfferMetro"), 0);
  for (const auto& [layer, counter] : city) EXPECT_EQ(counter->stays, 0) << layer;
}

}  // namespace
