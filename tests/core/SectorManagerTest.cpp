/*
 * Checks how SectorManager divides the world into numbered square cells and keeps a block of them
 * active around a viewer. Some tests call the position and neighbour helpers directly; others move
 * the viewer, run world time and compare the lists given to the activate and deactivate listeners.
 * The manager looks at the viewer periodically, at intervals that shrink with speed, so a test
 * must run long enough for the next check. A fast viewer also activates the block ahead of it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "core/SectorManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"

namespace {

// Moves its object at a constant velocity every physics step.
class SectorTestMover : public vg::Component {
  VG_TYPE(SectorTestMover)
 public:
  vg::Vec3 velocity = vg::Vec3::zero();
  // Moves by velocity times the step length, so 20 m/s covers 20 m per simulated second.
  void fixedUpdate() override {
    transform().setPosition(transform().position() + velocity * vg::Time::deltaTime());
  }
};
void SectorTestMover::describe(vg::TypeBuilder<SectorTestMover>&) {}
VG_REGISTER(SectorTestMover, "TestSectorMover")

std::vector<int> sorted(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

// Default grid: 10 x 10 cells of 100 m; with the manager at the origin cell
// 55 spans x and z from 0 to 100.
class SectorTest : public ::testing::Test {
 protected:
  // The viewer is tagged and placed before the manager is added, so the manager finds it at
  // creation and has its first set ready when build returns. The listeners are attached afterwards
  // and record each call as a separate list.
  void build(vg::Vec3 viewerAt, vg::Vec3 centre = vg::Vec3::zero()) {
    viewer = world.add<SectorTestMover>("Camera");
    viewer->object().setTag("MainCamera");
    viewer->transform().setPosition(viewerAt);
    vg::SceneObject* o = world.create("Sectors");
    o->transform().setPosition(centre);
    sectors = o->addComponent<SectorManager>();
    sectors->AddOnActivateListener([this](const std::vector<int>& s) { activated.push_back(s); });
    sectors->AddOnDeactivateListener(
        [this](const std::vector<int>& s) { deactivated.push_back(s); });
  }

  vg::TestWorld world;
  SectorTestMover* viewer = nullptr;
  SectorManager* sectors = nullptr;
  std::vector<std::vector<int>> activated;
  std::vector<std::vector<int>> deactivated;
};

// The grid reaches 500 m each way from its centre, and a column is (dx + 500) / 100 rounded down:
// 499.9 gives 9, so cell 59. The left edge belongs to the grid. The right edge at exactly 500 is
// outside yet not logged, while 501 is both outside and logged.
TEST_F(SectorTest, EdgesOfTheGrid) {
  const vg::Vec3 c{1000, 7, -300};
  build(c, c);
  struct Case {
    float dx;
    int sector;
    bool logged;
  };
  for (const Case k :
       {Case{-500, 50, false}, Case{-499.9f, 50, false}, Case{0, 55, false},
        Case{499.9f, 59, false}, Case{500, -1, false}, Case{501, -1, true}, Case{-501, -1, true}}) {
    world.log().clear();
    EXPECT_EQ(sectors->GetSector({c.x + k.dx, 0, c.z}), k.sector) << k.dx;
    EXPECT_EQ(world.log().containsAt(vg::LogLevel::Error, "Out of sector net for Position: "),
              k.logged)
        << k.dx;
  }
  world.log().clear();
  sectors->GetSector({c.x + 501, 2, c.z});
  EXPECT_TRUE(world.log().contains("Out of sector net for Position: (1501.0, 2.0, -300.0)"));
}

// Positions that pass no sensible range check (NaN compares false with every
// bound) and a grid whose extent overflows floats: never a cell, always the log.
TEST_F(SectorTest, NonFiniteOrHugePositionsAreOutOfTheNet) {
  build({50, 0, 50});
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float huge = std::numeric_limits<float>::max();
  for (const vg::Vec3 p : {vg::Vec3{nan, 0, 50}, vg::Vec3{50, 0, nan}, vg::Vec3{nan, nan, nan},
                           vg::Vec3{inf, 0, 50}, vg::Vec3{50, 0, -inf}, vg::Vec3{huge, 0, huge}}) {
    world.log().clear();
    EXPECT_EQ(sectors->GetSector(p), -1) << p.x << " " << p.z;
    EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, "Out of sector net for Position: "))
        << p.x << " " << p.z;
    EXPECT_FALSE(sectors->IsInActiveSector(p));
  }

  // Cells of 1e38 m: half the grid is infinite, so every finite point is "inside".
  sectors->SectorSize = 1e38f;
  for (const vg::Vec3 p : {vg::Vec3{0, 0, 0}, vg::Vec3{1e30f, 0, -1e30f}}) {
    world.log().clear();
    EXPECT_EQ(sectors->GetSector(p), -1) << p.x;
    EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, "Out of sector net for Position: "));
  }
}

// A cell number is row times 10 plus column. Neighbours are listed column by column with rising
// row, and the cell itself comes last. Cells beyond the border are left out, so a corner has 4
// entries and an edge cell 6. An invalid index gives an empty list.
TEST_F(SectorTest, NeighboursInOrderWithTheCentreLast) {
  build({50, 0, 50});
  EXPECT_EQ(sectors->GetAroundSectors(0), (std::vector<int>{10, 1, 11, 0}));
  EXPECT_EQ(sectors->GetAroundSectors(5).size(), 6u);
  EXPECT_EQ(sectors->GetAroundSectors(5).back(), 5);
  EXPECT_EQ(sectors->GetAroundSectors(55), (std::vector<int>{44, 54, 64, 45, 65, 46, 56, 66, 55}));
  EXPECT_EQ(sectors->GetAroundSectors(99).size(), 4u);
  EXPECT_TRUE(sectors->GetAroundSectors(100).empty());
  EXPECT_TRUE(sectors->GetAroundSectors(-1).empty());
}

// Cell 57 is row 5, column 7. Column 10 would compute to 60, a real cell in the next row, so
// coordinates are range-checked before they are combined. Cells 0 and 34 are 4 columns and 3 rows
// apart, hence a distance of 5.
TEST_F(SectorTest, GeometryHelpers) {
  build({50, 0, 50});
  int x = 0, z = 0;
  sectors->GetSectorCoords(57, x, z);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(z, 5);
  EXPECT_EQ(sectors->SectorByCoords(7, 5), 57);
  EXPECT_EQ(sectors->SectorByCoords(10, 5), -1);
  EXPECT_EQ(sectors->GetSector(sectors->GetSectorCenter(57)), 57);
  EXPECT_FLOAT_EQ(sectors->DistanceInSectors(0, 34), 5.0f);
  EXPECT_FLOAT_EQ(sectors->SectorCount(), 100.0f);
}

// The active set can be read right after creation, before any step. A step with the viewer still
// in place reports nothing, because the set does not change.
TEST_F(SectorTest, TheFirstSetIsTheBlockAroundTheViewerAndIsToldToNobody) {
  build({50, 0, 50});
  EXPECT_EQ(sectors->ViewerSector(), 55);
  EXPECT_EQ(sorted(sectors->ActiveSectors()), sorted(sectors->GetAroundSectors(55)));
  EXPECT_TRUE(sectors->IsInActiveSector({150, 0, -50}));  // cell 46
  EXPECT_FALSE(sectors->IsInActiveSector({250, 0, 50}));  // cell 57
  std::vector<int> all = sectors->GetAllActiveSectors();
  EXPECT_EQ(all.back(), 55);
  world.fixedSteps(1);
  EXPECT_TRUE(activated.empty());
}

// The viewer moves after the manager took its first set, so the first step sees cell 56 instead of
// 55. Column 7 is new and column 4 is dropped.
TEST_F(SectorTest, TheFirstCheckRunsAtTheFirstPhysicsStep) {
  build({50, 0, 50});
  viewer->transform().setPosition({150, 0, 50});
  world.fixedSteps(1);
  ASSERT_EQ(activated.size(), 1u);
  EXPECT_EQ(sectors->ViewerSector(), 56);
  // A jump reads as a fast move, so the block ahead may come too.
  const std::vector<int> got = sorted(activated[0]);
  for (int s : {47, 57, 67}) EXPECT_TRUE(std::binary_search(got.begin(), got.end(), s)) << s;
  EXPECT_EQ(sorted(deactivated[0]), (std::vector<int>{44, 54, 64}));
}

// The speed is measured over the last period only, from the viewer's pose at creation on.
TEST_F(SectorTest, ThePeriodFollowsTheViewersRealSpeed) {
  struct Case {
    float speed;
    float period;
  };
  for (const Case c : {Case{0.0f, 2.0f}, Case{0.05f, 2.0f}, Case{5.0f, 1.0f}, Case{15.0f, 0.5f}}) {
    vg::TestWorld local;
    auto* mover = local.add<SectorTestMover>("Camera");
    mover->object().setTag("MainCamera");
    mover->transform().setPosition(
        {-400, 0, -450});  // far from the origin: a missing first pose would show
    mover->velocity = {c.speed, 0, 0};
    auto* s = local.add<SectorManager>("Sectors");
    // At 15 m/s the viewer covers 90 m in 6 s, and none of these speeds is high enough to bring in
    // extra sectors. Each case has its own world, so no earlier speed affects the period.
    local.seconds(6.0f);
    EXPECT_NEAR(s->CurrentUpdatePeriod(), c.period, 0.01f) << c.speed;
    EXPECT_FALSE(s->IsExtraSectors());
    EXPECT_FLOAT_EQ(s->DynamicSectorSize(), 100.0f);
  }
}

// The viewer starts at x = 10, so it reaches 90 after 4 s, still in cell 55, and 110 after 5 s, in
// cell 56.
TEST_F(SectorTest, AFastViewerAddsTheBlockAhead) {
  build({10, 0, 50});
  viewer->velocity = {20, 0, 0};
  // Long enough in cell 55 that a speed taken over the whole stay would read too low.
  world.seconds(4.0f);
  EXPECT_EQ(sectors->ViewerSector(), 55);
  EXPECT_TRUE(activated.empty());
  world.seconds(1.0f);

  ASSERT_EQ(sectors->ViewerSector(), 56);
  std::vector<int> expected = sectors->GetAroundSectors(56);
  for (int s : sectors->GetAroundSectors(57)) expected.push_back(s);
  EXPECT_EQ(sorted(sectors->ActiveSectors()), sorted(expected));
  EXPECT_TRUE(sectors->IsExtraSectors());
  EXPECT_FLOAT_EQ(sectors->DynamicSectorSize(), 200.0f);
  ASSERT_EQ(activated.size(), 1u);
  // Block 56 covers columns 5 to 7 and block 57 columns 6 to 8. Columns 5 and 6 were already
  // active, so only 7 and 8 are reported, in rows 4 to 6.
  EXPECT_EQ(sorted(activated[0]), (std::vector<int>{47, 48, 57, 58, 67, 68}));
}

// Centring the grid on 500 makes it span 0 to 1000. After 4 s the viewer is at x = 930 in the last
// column, and with no cell ahead the active set is the plain block of cell 89.
TEST_F(SectorTest, NoLookAheadBeyondTheGrid) {
  build({850, 0, 850}, {500, 0, 500});  // cell 88, next to the right edge
  viewer->velocity = {20, 0, 0};
  world.seconds(4.0f);
  ASSERT_EQ(sectors->ViewerSector(), 89);
  EXPECT_EQ(sorted(sectors->ActiveSectors()), sorted(sectors->GetAroundSectors(89)));
}

// The wait exceeds the longest period seen here, 2 s. Both listeners are called even though
// nothing is activated, so the activate list arrives empty.
TEST_F(SectorTest, LeavingTheGridDeactivatesEverything) {
  build({50, 0, 50});
  world.fixedSteps(1);
  viewer->transform().setPosition({5000, 0, 50});
  world.seconds(2.1f);
  ASSERT_FALSE(deactivated.empty());
  EXPECT_EQ(sorted(deactivated.back()), sorted(sectors->GetAroundSectors(55)));
  EXPECT_TRUE(activated.back().empty());
  EXPECT_EQ(sectors->ViewerSector(), -1);
  EXPECT_TRUE(sectors->ActiveSectors().empty());
}

// Listeners run before the change, so they can tell what was active before.
TEST_F(SectorTest, ListenersAreToldBeforeTheSetChanges) {
  build({50, 0, 50});
  world.fixedSteps(1);
  std::vector<int> seenByActivate, seenByDeactivate;
  int viewerSeenByActivate = 0, viewerSeenByDeactivate = 0;
  // Each listener copies the manager's state during the call, since it has already changed by the
  // time the test can look.
  sectors->AddOnActivateListener([&](const std::vector<int>&) {
    seenByActivate = sectors->ActiveSectors();
    viewerSeenByActivate = sectors->ViewerSector();
  });
  sectors->AddOnDeactivateListener([&](const std::vector<int>&) {
    seenByDeactivate = sectors->ActiveSectors();
    viewerSeenByDeactivate = sectors->ViewerSector();
  });
  viewer->transform().setPosition({50, 0, 150});  // cell 65
  world.seconds(2.1f);
  ASSERT_EQ(sectors->ViewerSector(), 65);
  const std::vector<int> before = sorted(sectors->GetAroundSectors(55));
  EXPECT_EQ(sorted(seenByActivate), before);
  EXPECT_EQ(sorted(seenByDeactivate), before);
  EXPECT_EQ(viewerSeenByActivate, 55);
  EXPECT_EQ(viewerSeenByDeactivate, 55);
}

// The explicit viewer is set before the first step, so that step reads it and not the camera. Cell
// 11 spans -400 to -300 on both axes, which puts its centre at -350.
TEST_F(SectorTest, AnExplicitViewerWinsOverTheMainCamera) {
  build({50, 0, 50});
  auto* other = world.create("Drone");
  other->transform().setPosition({-350, 0, -350});  // cell 11
  sectors->SetViewer(&other->transform());
  world.fixedSteps(1);
  EXPECT_EQ(sectors->ViewerSector(), 11);
  EXPECT_NEAR((sectors->DynamicWorldCenter() - vg::Vec3{-350, 0, -350}).length(), 0.0f, 1e-4f);
}

// With no viewer the sector stays -1 and the periodic checks report nothing. A camera that appears
// later at the origin falls in cell 55, and its block is reported once, because this time the set
// starts out empty.
TEST(SectorWithoutViewer, NothingIsReportedUntilOneAppears) {
  vg::TestWorld world;
  auto* s = world.add<SectorManager>("Sectors");
  std::vector<std::vector<int>> activated;
  s->AddOnActivateListener([&](const std::vector<int>& a) { activated.push_back(a); });
  world.seconds(3.0f);
  EXPECT_TRUE(activated.empty());
  EXPECT_EQ(s->ViewerSector(), -1);

  world.create("Camera")->setTag("MainCamera");
  world.seconds(2.1f);
  ASSERT_EQ(activated.size(), 1u);
  EXPECT_EQ(activated[0].back(), 55);
}

TEST(SectorAccessor, WithoutAManagerTheAccessorFails) {
  vg::TestWorld world;
  try {
    SectorManager::Instance();
    FAIL();
  } catch (const SectorManager::SectorError& e) {
    EXPECT_STREQ(e.what(), "SectorManager is not initialized");
  }
}

}  // namespace
