/*
 * Checks how a street prop turns from standing scenery into a physics body and back. The fixture
 * registers a configuration with a manager, gives it to a bin and places a heavy car body to one
 * side. The tests then feed the prop a hand-made collision, switch it to dynamic directly, or let
 * the physics run a real crash. Impulse threshold, mass and speed cap come from the configuration,
 * whose update list also shows whether the prop is enabled.
 */
#include <gtest/gtest.h>

#include "core/PDOManager.h"
#include "core/PdoConfiguration.h"
#include "core/PseudoDynamicObject.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"

namespace {

// A bin on the street, a car-like body to hit it, one configuration.
class StreetPropTest : public ::testing::Test {
 protected:
  StreetPropTest() {
    config = world.add<PdoConfiguration>("BinConfig");
    config->BodyMass = 15;
    config->StayImpulse = 100.0f;
    config->MaxVelocity = 8.0f;
    auto* manager = world.add<PDOManager>("PDOManager");
    manager->m_PdoConfigs = {config};
    // Called by hand once the list is filled, so that this run sees the configuration.
    manager->awake();

    bin = world.create("Bin");
    bin->transform().setPosition({0, 0.5f, 0});
    bin->addComponent<vg::BoxCollider>();
    prop = bin->addComponent<PseudoDynamicObject>();
    prop->m_Config = config;
    prop->onEnable();  // the config arrived after the prop enabled

    car = world.create("Car");
    car->transform().setPosition({-5, 0.5f, 0});
    car->addComponent<vg::BoxCollider>();
    carBody = car->addComponent<vg::Rigidbody>();
    carBody->setMass(1000);
    // The fixture adds no floor, so without this the car would drop below the bin before reaching
    // it.
    carBody->setUseGravity(false);
    world.frames(1);
  }

  // Builds a contact with the car at a chosen impulse along x, skipping the simulation so that the
  // threshold can be tested to a tenth of a unit.
  vg::Collision hit(float impulse) {
    vg::Collision c;
    c.rigidbody = carBody;
    c.object = car;
    c.impulse = {impulse, 0, 0};
    c.relativeVelocity = {12, 0, 0};
    return c;
  }

  vg::TestWorld world;
  PdoConfiguration* config = nullptr;
  vg::SceneObject* bin = nullptr;
  PseudoDynamicObject* prop = nullptr;
  vg::SceneObject* car = nullptr;
  vg::Rigidbody* carBody = nullptr;
};

TEST_F(StreetPropTest, ImpulseJustBelowStayImpulseLeavesThePropStanding) {
  prop->onCollisionEnter(hit(99.9f));
  EXPECT_FALSE(prop->AlreadyDynamic());
  EXPECT_EQ(bin->getComponent<vg::Rigidbody>(), nullptr);
}

TEST_F(StreetPropTest, ImpulseJustAboveStayImpulseMakesItFlyAndTheHitterKeepsItsSpeed) {
  // The bin stood still, so the contact's relative velocity of 12 is the car's speed before the
  // hit, and that is what it must get back in place of 3.
  carBody->setVelocity({3, 0, 0});  // slowed by the contact
  prop->onCollisionEnter(hit(100.1f));
  ASSERT_TRUE(prop->AlreadyDynamic());
  vg::Rigidbody* body = bin->getComponent<vg::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(body->mass, 15.0f);
  EXPECT_FLOAT_EQ(carBody->velocity().x, 12.0f);
}

TEST_F(StreetPropTest, ContactWithStaticGeometryNeverTurnsItPhysical) {
  // The impulse is far above the threshold, so only the missing rigidbody can keep the prop
  // standing.
  vg::Collision c = hit(1e6f);
  c.rigidbody = nullptr;
  prop->onCollisionEnter(c);
  EXPECT_FALSE(prop->AlreadyDynamic());
}

TEST_F(StreetPropTest, ASecondHitAddsImpulseButNoSecondBody) {
  prop->ReplaceOnDynamic({0, 0, 30}, vg::Vec3::zero());
  prop->ReplaceOnDynamic({0, 0, 30}, vg::Vec3::zero());
  EXPECT_EQ(bin->getComponents<vg::Rigidbody>().size(), 1u);
  // 60 N s on 15 kg is 4 m/s, under the 8 m/s cap.
  EXPECT_NEAR(prop->OwnRigidbody()->velocity().z, 4.0f, 1e-3f);
}

TEST_F(StreetPropTest, FlyingPropsAreCappedAtTheirKindsMaxVelocity) {
  prop->ReplaceOnDynamic({0, 0, 600}, vg::Vec3::zero());  // 40 m/s
  world.fixedSteps(1);
  // Capped before the step; the step's gravity adds a little on top.
  EXPECT_LE(prop->OwnRigidbody()->velocity().length(), 8.0f + 0.01f);
}

TEST_F(StreetPropTest, StashingTheSectorPutsAKnockedOverPropBackWithoutABody) {
  const vg::Vec3 home = bin->transform().position();
  // 60 N s on 15 kg gives 4 m/s along z, about 2 m in half a second, well past the 0.5 m required
  // below.
  prop->ReplaceOnDynamic({0, 40, 60}, {5, 0, 0});
  world.seconds(0.5f);
  ASSERT_GT(vg::distance(bin->transform().position(), home), 0.5f);
  bin->setActive(false);  // the stash switches the sector off
  bin->setActive(true);
  world.frames(1);
  EXPECT_EQ(bin->getComponent<vg::Rigidbody>(), nullptr);
  EXPECT_FALSE(prop->AlreadyDynamic());
  EXPECT_LT(vg::distance(bin->transform().position(), home), 1e-4f);
  // A single entry shows that going off and on again did not register the prop twice.
  EXPECT_EQ(config->m_UpdateList.size(), 1u);
}

TEST_F(StreetPropTest, DisablingOnlyTheComponentKeepsTheBody) {
  prop->ReplaceOnDynamic({0, 0, 10}, vg::Vec3::zero());
  // The object itself stays active, unlike in a stash, so the prop keeps its body and only leaves
  // the update list.
  prop->setEnabled(false);
  EXPECT_NE(bin->getComponent<vg::Rigidbody>(), nullptr);
  EXPECT_TRUE(config->m_UpdateList.empty());
}

TEST_F(StreetPropTest, ACarDrivenIntoABinThroughPhysicsSendsItFlying) {
  config->StayImpulse = 1.0f;
  carBody->setVelocity({15, 0, 0});
  // At 15 m/s the car covers the 5 m to the bin in about a third of a second, which leaves time
  // for the contact to be handled.
  world.seconds(1.0f);
  ASSERT_TRUE(prop->AlreadyDynamic());
  EXPECT_GT(carBody->velocity().x, 10.0f);
}

}  // namespace
