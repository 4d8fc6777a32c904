#include <gtest/gtest.h>

#include <vector>

#include "NpcWorld.h"
#include "npc/DummyNPCSensor.h"
#include "npc/IPedestrianRoutes.h"
#include "npc/PedestrianHumanoidController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"

namespace {

using npc_test::NpcWorld;

// Two points 30 m apart; the walk target is the to-point itself. The network's
// types stay opaque: its points are handles into this fake.
struct Routes : IPedestrianRoutes {
  int storage[3] = {};
  RoadMap* map = reinterpret_cast<RoadMap*>(&storage[0]);
  RoadMapPoint* a = reinterpret_cast<RoadMapPoint*>(&storage[1]);
  RoadMapPoint* b = reinterpret_cast<RoadMapPoint*>(&storage[2]);
  vg::Vec3 aAt{0, 0, 0}, bAt{0, 0, 30};
  int nextRoutes = 0;
  RoadMap* GetRoadMap() override { return map; }
  RoadMapPoint* NearestSidewalkPoint(RoadMap&, vg::Vec3) override { return a; }
  int LaneCount(RoadMap&, RoadMapPoint&) override { return 1; }
  RoadMapPoint* BestDestinationPoint(RoadMap&, RoadMapPoint&) override { return b; }
  vg::Vec3 CalcTargetSidewalkPoint(RoadMap&, RoadMapPoint&, RoadMapPoint& to, int) override {
    return &to == a ? aAt : bAt;
  }
  void GetNextRoute(RoadMap&, RoadMapPoint*&, RoadMapPoint*&, int&) override { ++nextRoutes; }
};

class PedestrianTest : public ::testing::Test, protected NpcWorld {
 protected:
  PedestrianTest() {
    // The shipped civilians carry the pedestrian brain; here it is their quiet one.
    kind("NpcCivilian")->getComponent<HumanoidNPC>()->QuietControllerType =
        BaseNPC::NPCControllerType::Pedestrian;
  }
  ~PedestrianTest() override { IPedestrianRoutes::Unregister(&routes); }
  Routes routes;
};

TEST_F(PedestrianTest, WithoutRoutesAPedestrianStandsWhereItWasPlaced) {
  HumanoidNPC* npc = spawn("NpcCivilian", {3, 0, 4});
  auto* brain = dynamic_cast<PedestrianHumanoidController*>(npc->CurrentController());
  ASSERT_NE(brain, nullptr);
  world.seconds(2.0f);
  EXPECT_EQ(brain->CurrentFromPoint(), nullptr);
  EXPECT_FALSE(brain->IsMoving());
  EXPECT_NEAR((npc->transform().position() - vg::Vec3{3, 0, 4}).length(), 0.0f, 0.2f);
}

// Held up by someone in front, the pedestrian turns back toward the point it
// came from once it has stood more than 4 s.
TEST_F(PedestrianTest, APedestrianHeldUpForMoreThanFourSecondsTurnsBack) {
  IPedestrianRoutes::Register(&routes);
  HumanoidNPC* npc = spawn("NpcCivilian", {0, 0, 0});
  auto* brain = dynamic_cast<PedestrianHumanoidController*>(npc->CurrentController());
  ASSERT_NE(brain, nullptr);
  EXPECT_EQ(brain->CurrentFromPoint(), routes.a);
  EXPECT_EQ(brain->CurrentToPoint(), routes.b);
  EXPECT_NEAR((brain->GetMovePoint() - routes.bAt).length(), 0.0f, 1e-4f);

  auto* blocker = world.add<vg::BoxCollider>("Blocker");
  brain->ObstacleSensor = world.add<DummyNPCSensor>("Sensor");
  auto heldFor = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      brain->ObstacleSensor->onTriggerStay(*blocker);
      world.frames(1);
    }
  };
  heldFor(3.9f);
  EXPECT_FALSE(brain->IsMoving());
  EXPECT_EQ(brain->CurrentToPoint(), routes.b);
  heldFor(1.7f);
  EXPECT_EQ(brain->CurrentToPoint(), routes.a);
  EXPECT_EQ(brain->CurrentFromPoint(), routes.b);
  EXPECT_NEAR((brain->GetMovePoint() - routes.aAt).length(), 0.0f, 1e-4f);
  EXPECT_EQ(routes.nextRoutes, 0);  // never reached its point
}

// Standing is not arriving: a walker just given its route by the traffic, still at
// rest before its first step, keeps its leg instead of cutting across toward the
// next point.
TEST_F(PedestrianTest, AWalkerNotYetAtItsPointKeepsItsLeg) {
  routes.bAt = {0, 0, 300};  // far: the walk never gets there here
  IPedestrianRoutes::Register(&routes);
  HumanoidNPC* npc = spawn("NpcCivilian", {0, 0, 0});
  auto* brain = dynamic_cast<PedestrianHumanoidController*>(npc->CurrentController());
  ASSERT_NE(brain, nullptr);
  brain->InitPedestrianPath(*routes.map, *routes.a, *routes.b, 1);
  world.seconds(3.0f);
  EXPECT_EQ(routes.nextRoutes, 0);
  EXPECT_EQ(brain->CurrentToPoint(), routes.b);
}

}  // namespace
