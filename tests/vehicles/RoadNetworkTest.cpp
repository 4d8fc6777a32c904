// The road maps: building them from a node graph, repairing graphs, reading
// them, the lane geometry and the next-leg choice, the spawn catalogues and
// the weighted template choice.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/testing/TestWorld.h"
#include "vehicles/CopsSpawnLists.h"
#include "vehicles/Node.h"
#include "vehicles/PrefabDistribution.h"
#include "vehicles/RoadMap.h"
#include "vehicles/RoadMapPreprocessor.h"
#include "vehicles/TrafficManager.h"

namespace {

using Game::Traffic::TrafficManager;

// Takes the road maps from node graph to lane choice. Graph lays out nodes whose links the
// preprocessor turns into points joined by index; those tests cover splitting, mending and fault
// reports. LaneWorld skips the nodes and fills a RoadMap by hand, so TrafficManager's geometry and
// route choice can be checked against worked numbers. The spawn lists and weighted template mixes
// are tested on their own. The last test joins the ends: it rebuilds the city's maps from the
// shipped graph and compares them with the stored files.
struct Graph {
  vg::TestWorld world;
  std::vector<Node*> nodes;
  Node* add(vg::Vec3 at, int lines = 1) {
    // Names count up from "Node0" in order of creation; the fault test looks for that name.
    auto* n = world.add<Node>("Node" + std::to_string(nodes.size()));
    n->transform().setPosition(at);
    n->LineCount = lines;
    nodes.push_back(n);
    return n;
  }
  // Adds one direction only, so a test can leave out the way back; both() adds the pair with equal
  // widths.
  static void link(Node* a, Node* b, float width = 0.0f) {
    NodeLink l;
    l.Link = b;
    l.SpacerLineWidth = width;
    a->NodeLinks.push_back(l);
  }
  static void both(Node* a, Node* b, float width = 0.0f) {
    link(a, b, width);
    link(b, a, width);
  }
  std::vector<RoadMapPoint> build() {
    RoadMapPreprocessor p;
    return p.PrebuildRoadPoints(nodes);
  }
};

// The cases fit floor(length / 50) + 1 equal pieces for edges over 50: 120 gives 3 of 40, 100
// gives 3 of 33.3 and not 2 of 50, 151 gives 4 of 37.75. An edge of exactly 50 stays whole.
TEST(RoadMapPreprocessor, LongEdgesAreSplitEvenlyAndShortOnesKept) {
  struct Case {
    float length;
    std::vector<float> inner;  // distances of the new points from the first node
  } cases[] = {{120.0f, {40.0f, 80.0f}}, {50.0f, {}}, {100.0f, {100.0f / 3, 200.0f / 3}}, {151.0f, {37.75f, 75.5f, 113.25f}}};
  for (const Case& c : cases) {
    Graph g;
    Node* a = g.add({0, 0, 0}, 2);
    Node* b = g.add({c.length, 0, 0}, 2);
    Graph::both(a, b, 0.4f);
    const std::vector<RoadMapPoint> points = g.build();
    ASSERT_EQ(points.size(), 2 + c.inner.size()) << c.length;
    // Walk the chain from the first node to the second.
    int previous = -1, at = 0;
    std::vector<float> seen;
    // The walk counts on the two original nodes keeping indices 0 and 1, whatever points are put
    // between them. At each point it follows the link that does not lead back; at the start,
    // previous is -1 and excludes nothing.
    while (at != 1) {
      const RoadMapPoint& p = points[static_cast<size_t>(at)];
      int next = -1;
      for (const RoadMapLink& l : p.links)
        if (l.index != previous) next = l.index;
      // A broken chain leaves next at -1, which must not be used as an index in the next round.
      ASSERT_GE(next, 0);
      // Each piece of a split edge has to carry the spacer width of the whole edge.
      EXPECT_FLOAT_EQ(p.links.front().SpacerLineWidth, 0.4f);
      previous = at;
      at = next;
      // The far node is no inner point, so it is neither recorded nor held to two links.
      if (at != 1) {
        seen.push_back(points[static_cast<size_t>(at)].Point.x);
        EXPECT_EQ(points[static_cast<size_t>(at)].links.size(), 2u);
        EXPECT_EQ(points[static_cast<size_t>(at)].LineCount, 2);
        EXPECT_EQ(points[static_cast<size_t>(at)].SpeedLimit, RoadMapPoint::NoLimit);
      }
    }
    ASSERT_EQ(seen.size(), c.inner.size());
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.inner[i], 1e-3f) << c.length;
  }
}

TEST(RoadMapPreprocessor, InfiniteLimitBecomesLargestFiniteAndNodesWithoutLinksAreLeftOut) {
  Graph g;
  Node* a = g.add({0, 0, 0});
  Node* b = g.add({10, 0, 0});
  g.add({20, 0, 0});  // no links
  a->SpeedLimit = 8.3f;
  Graph::both(a, b);
  const auto points = g.build();
  ASSERT_EQ(points.size(), 2u);
  EXPECT_FLOAT_EQ(points[0].SpeedLimit, 8.3f);
  // Node b was given no limit of its own. The expected value is the largest finite float; JSON has
  // no number for infinity.
  EXPECT_EQ(points[1].SpeedLimit, 3.4028235e38f);
}

TEST(RoadMapPreprocessor, CureNodesMendsBrokenLinks) {
  Graph g;
  // A node with no lanes is a fault too: the count is raised to 1.
  Node* a = g.add({0, 0, 0}, 0);
  Node* b = g.add({10, 0, 0});
  Node* c = g.add({20, 0, 0});
  Graph::link(a, b, 0.5f);  // one way: b gets the way back
  Graph::link(a, a);        // to itself
  a->NodeLinks.push_back({});  // empty
  Graph::link(a, b);        // repeated
  Graph::both(b, c);
  // The result is above zero when something was mended and zero when nothing is left to do, which
  // the second call below relies on.
  EXPECT_GT(RoadMapPreprocessor::CureNodes(g.nodes), 0);
  // Of a's four links (b, itself, empty, b again) only the first one to b survives.
  ASSERT_EQ(a->NodeLinks.size(), 1u);
  EXPECT_EQ(a->NodeLinks[0].Link.get(), b);
  EXPECT_EQ(a->LineCount, 1);
  // The added way back copies the 0.5 of the link it mirrors, not the 0 of the repeated one.
  EXPECT_FLOAT_EQ(b->GetSpaceLineWidthToNode(a), 0.5f);
  EXPECT_EQ(RoadMapPreprocessor::CureNodes(g.nodes), 0) << "a cured graph stays as it is";
  const auto points = g.build();
  // Mended links must come out as indices inside the point list, and none may lead to its own
  // point.
  for (size_t i = 0; i < points.size(); ++i)
    for (const RoadMapLink& l : points[i].links) {
      ASSERT_GE(l.index, 0);
      ASSERT_LT(l.index, static_cast<int>(points.size()));
      EXPECT_NE(l.index, static_cast<int>(i));
    }
}

TEST(RoadMapPreprocessor, NonFiniteNodeFailsTheBuildNamingMapAndNode) {
  Graph g;
  Node* a = g.add({NAN, 0, 0});
  Node* b = g.add({10, 0, 0});
  Graph::both(a, b);
  const auto faults = RoadMapPreprocessor::Faults(g.nodes, "RoadMapCars");
  // One fault for the bad node; its sound neighbour Node1 is not reported for being linked to it.
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("RoadMapCars"), std::string::npos);
  EXPECT_NE(faults[0].find("Node0"), std::string::npos);
}

TEST(RoadMap, ReadingDropsLinksThatLeaveTheMapAndRefusesNonFiniteValues) {
  vg::LogCapture log;
  RoadMap map;
  ASSERT_TRUE(map.LoadFromText(R"({"m_Details": [
    {"Point": [0, 0, 0], "links": [{"index": 1}, {"index": 7}, {"index": 0}, {"index": -1}], "LineCount": 0},
    {"Point": [10, 0, 0], "links": [{"index": 0}], "LineCount": 2}]})",
                               "test"));
  ASSERT_EQ(map.Count(), 2);
  // Of the indices 1, 7, 0 and -1, two lie outside a map of two points and 0 is the point itself,
  // so only 1 stays.
  ASSERT_EQ(map[0].links.size(), 1u);
  EXPECT_EQ(map[0].links[0].index, 1);
  EXPECT_EQ(map[0].LineCount, 1);
  // Three links were dropped, yet the whole map logs a single error.
  EXPECT_EQ(log.count(vg::LogLevel::Error), 1);
  EXPECT_EQ(map.IndexOf(&map[1]), 1);
  RoadMapPoint outside;
  // A point that is not stored in the map has no index.
  EXPECT_EQ(map.IndexOf(&outside), -1);
  EXPECT_EQ(map.At(2), nullptr);

  // Three ways to fail: 1e39 is a valid JSON number but overflows a float, the second text has an
  // array at its root, the third breaks off. Each must leave the map empty.
  for (const char* bad : {R"({"m_Details": [{"Point": [0, 1e39, 0]}]})", R"([1, 2])", "{"}) {
    RoadMap refused;
    EXPECT_FALSE(refused.LoadFromText(bad, "bad")) << bad;
    EXPECT_EQ(refused.Count(), 0);
  }
}

TEST(RoadMap, TextRoundTrips) {
  RoadMap map;
  map.m_Details.resize(2);
  map[0].Point = {1.5f, 0.0f, -2.25f};
  map[0].links = {{1, 0.3f}};
  map[0].SpeedLimit = 8.3f;
  map[1].links = {{0, 0.3f}};
  map[1].LineCount = 2;
  RoadMap back;
  ASSERT_TRUE(back.LoadFromText(map.ToText(), "roundtrip"));
  ASSERT_EQ(back.Count(), 2);
  // 1.5 and -2.25 are exact in binary, so plain equality holds; 8.3 is not, hence the tolerant
  // comparison below.
  EXPECT_EQ(back[0].Point, map[0].Point);
  EXPECT_FLOAT_EQ(back[0].SpeedLimit, 8.3f);
  // This point was never given a limit, and "no limit" has to survive the trip through text.
  EXPECT_EQ(back[1].SpeedLimit, RoadMapPoint::NoLimit);
  EXPECT_EQ(back[1].LineCount, 2);
  // Writing must be stable, because the stored maps are compared with fresh ones as text.
  EXPECT_EQ(back.ToText(), map.ToText());
}

// A small map for the geometry: a straight, a right-angle bend and a crossing.
struct LaneWorld {
  vg::TestWorld world;
  TrafficManager* manager = world.add<TrafficManager>("TrafficManager");
  RoadMap map;
  // Returns an index because adding to m_Details may move the points; take pointers or references
  // only once the map is complete.
  int add(vg::Vec3 p, int lines = 2) {
    map.m_Details.push_back({});
    map.m_Details.back().Point = p;
    map.m_Details.back().LineCount = lines;
    return map.Count() - 1;
  }
  // Links keep the order of these calls. The spacer checks depend on it when they take the first
  // link of p0 and p1 as the one joining the two.
  void link(int a, int b, float w = 0.0f) {
    map[a].links.push_back({b, w});
    map[b].links.push_back({a, w});
  }
};

TEST(LaneGeometry, StraightBendAndCrossing) {
  LaneWorld w;
  w.manager->RoadLineSize = 3.5f;
  w.manager->OffsetFromCrossRoadPoint = 2.0f;
  // 0 - 1 - 2 straight along +x; 2 bends to 3 (+z); 4 is a crossing with 0 and two stubs.
  const int p0 = w.add({0, 0, 0}), p1 = w.add({30, 0, 0}), p2 = w.add({60, 0, 0}), p3 = w.add({60, 0, 30});
  const int c = w.add({-30, 0, 0}), s1 = w.add({-30, 0, 30}), s2 = w.add({-30, 0, -30});
  w.link(p0, p1);
  w.link(p1, p2);
  w.link(p2, p3);
  w.link(c, p0);
  w.link(c, s1);
  w.link(c, s2);
  float r = 0.0f;
  // r is how much a sideways offset must grow for the lane to keep its distance from both roads: 1
  // on a straight, 1 / cos(45°) = 1.414 at a right-angle bend.
  w.manager->LineNormal(w.map, w.map[p1], w.map[p0], r);
  EXPECT_FLOAT_EQ(r, 1.0f);
  w.manager->LineNormal(w.map, w.map[p2], w.map[p1], r);
  EXPECT_NEAR(r, std::sqrt(2.0f), 1e-5f);

  vg::Vec3 start, end;
  // Heading +x on lane 1: keeps right (-z), 1.75 m off the centre line, lifted 0.5 m.
  w.manager->CalcTargetPoint(w.map, w.map[p0], w.map[p1], 1, start, end);
  EXPECT_NEAR(end.x, 30.0f, 1e-4f);
  // Lane centres lie (line - 0.5) lane widths out: 3.5 x 0.5 = 1.75 here, 3.5 x 1.5 = 5.25 for
  // lane 2.
  EXPECT_NEAR(end.z, -1.75f, 1e-4f);
  EXPECT_NEAR(end.y, 0.5f, 1e-4f);
  // Into the bend on lane 2: the mitred offset is scaled by the turn radius.
  w.manager->CalcTargetPoint(w.map, w.map[p1], w.map[p2], 2, start, end);
  // The 0.5 m lift is taken off first, leaving only the sideways part: 5.25 x 1.414 = 7.42.
  const vg::Vec3 off = end - vg::Vec3{60, 0.5f, 0};
  EXPECT_NEAR(off.length(), 3.5f * 1.5f * std::sqrt(2.0f), 1e-3f);
  // Out of the crossing: pulled back by LineCount x (lane + offset) = 11 m.
  w.manager->CalcTargetPoint(w.map, w.map[c], w.map[p0], 1, start, end);
  // 2 lanes x (3.5 + 2.0) = 11, so the leg starts at x = -19.
  EXPECT_NEAR(start.x, -30.0f + 11.0f, 1e-4f);
  // Into the crossing the same 11 m short of its centre.
  w.manager->CalcTargetPoint(w.map, w.map[p0], w.map[c], 1, start, end);
  EXPECT_NEAR(end.x, -30.0f + 11.0f, 1e-4f);
  // Heading -x, the right-hand side is +z, so the sign is the reverse of the first leg's.
  EXPECT_NEAR(end.z, 1.75f, 1e-4f);
  // Spacer widths: the mean of both ends, one end alone, none.
  w.map[p0].links[0].SpacerLineWidth = 0.4f;
  // 0.4 on p0's link and 0 on p1's link back give 0.2.
  EXPECT_FLOAT_EQ(w.manager->CalculateSpacerLineWidth(w.map, w.map[p0], w.map[p1]), 0.2f);
  // Removes p1's link back to p0. The remaining 0.4 must then count in full, not be halved.
  w.map[p1].links.erase(w.map[p1].links.begin());
  EXPECT_FLOAT_EQ(w.manager->CalculateSpacerLineWidth(w.map, w.map[p0], w.map[p1]), 0.4f);
  // These two points share no link at all.
  EXPECT_FLOAT_EQ(w.manager->CalculateSpacerLineWidth(w.map, w.map[p2], w.map[c]), 0.0f);
}

TEST(LaneGeometry, NextRouteNeverTurnsBackOnARoadAndRedrawsTheLaneAtCrossings) {
  LaneWorld w;
  // One lane at c and three at x bring up both the cap on the way in and the new draw on the way
  // out.
  const int a = w.add({0, 0, 0}), b = w.add({30, 0, 0}), c = w.add({60, 0, 0}, 1);
  const int x = w.add({90, 0, 0}, 3), n = w.add({90, 0, 30}), s = w.add({90, 0, -30});
  w.link(a, b);
  w.link(b, c);
  w.link(c, x);
  w.link(x, n);
  w.link(x, s);
  // A fixed seed keeps the draws the same from run to run; the 50 rounds give the random choices
  // room to vary.
  vg::Random::seed(3);
  for (int i = 0; i < 50; ++i) {
    RoadMapPoint* from = &w.map[a];
    RoadMapPoint* to = &w.map[b];
    int line = 2;
    // The call moves the leg on in place: a to b becomes b to c, and lane 2 is cut to c's single
    // lane.
    w.manager->GetNextRoute(w.map, from, to, line);
    EXPECT_EQ(to, &w.map[c]) << "a straight point never sends a car back";
    EXPECT_EQ(line, 1) << "on a straight road the lane is kept, capped at the next point's lanes";
    line = 1;
    // Carries on from the leg the first call left behind, so b to c becomes c to x.
    w.manager->GetNextRoute(w.map, from, to, line);
    EXPECT_EQ(from, &w.map[c]);
    EXPECT_EQ(to, &w.map[x]);
    EXPECT_GE(line, 1);
    EXPECT_LE(line, 3) << "more lanes ahead: drawn anew";
    from = &w.map[c];
    to = &w.map[x];
    line = 1;
    w.manager->GetNextRoute(w.map, from, to, line);
    // Only the two side roads may be chosen at the crossing, with a lane that exists on the chosen
    // one.
    EXPECT_NE(to, &w.map[c]);
    EXPECT_GE(line, 1);
    EXPECT_LE(line, to->LineCount);
  }
  // A dead end turns the car back.
  RoadMapPoint* from = &w.map[b];
  RoadMapPoint* to = &w.map[a];
  int line = 1;
  w.manager->GetNextRoute(w.map, from, to, line);
  // Point a has no link but the one to b, so here going back is the only way on.
  EXPECT_EQ(to, &w.map[b]);
}

TEST(SpawnCatalogues, PoliceListByStarIsClampedToTheLists) {
  CopsSpawnLists lists;
  // With no lists there is nothing to clamp to, so the result is null; this has to be checked
  // before the resize.
  EXPECT_EQ(lists.GetListByStar(1), nullptr);
  lists.m_Details.resize(3);
  // Each list is named after its index, so a case can tell which one came back.
  for (int i = 0; i < 3; ++i) lists.m_Details[static_cast<size_t>(i)].m_AutoPilotPrefab.name = std::to_string(i);
  struct Case {
    int stars;
    const char* list;
  } cases[] = {{-1, "0"}, {0, "0"}, {1, "0"}, {2, "1"}, {3, "2"}, {9, "2"}};
  // The index is stars - 1 held within 0 to 2: 2 stars give list 1, 9 stars give list 2, and 0 or
  // -1 give list 0.
  for (const Case& c : cases) EXPECT_EQ(lists.GetListByStar(c.stars)->m_AutoPilotPrefab.name, c.list) << c.stars;
}

PrefabDistribution mix(std::initializer_list<std::pair<const char*, float>> chances) {
  PrefabDistribution d;
  for (auto& [name, percent] : chances) d.Chances.push_back({vg::TemplateRef(name), percent});
  return d;
}

float percentOf(const PrefabDistribution& d, const char* name) {
  for (const auto& c : d.Chances)
    if (c.Prefab.name == name) return c.Percent;
  // No percentage is negative, so a missing entry cannot be mistaken for one at 0.
  return -1.0f;
}

TEST(PrefabDistribution, NormalizeAndMixes) {
  PrefabDistribution d = mix({{"A", 1}, {"B", 2}});
  d.Normalize();
  // Shares are rounded to two decimals: 1 of 3 gives 33.33 and 2 of 3 gives 66.67, together 100.
  EXPECT_FLOAT_EQ(percentOf(d, "A"), 33.33f);
  EXPECT_FLOAT_EQ(percentOf(d, "B"), 66.67f);

  const PrefabDistribution one = mix({{"A", 50}, {"B", 50}});
  const PrefabDistribution two = mix({{"B", 100}});
  const PrefabDistribution avg = PrefabDistribution::AverageDistribution({&one, &two});
  // A template absent from one mix counts as 0 there: A is (50 + 0) / 2, B is (50 + 100) / 2.
  EXPECT_FLOAT_EQ(percentOf(avg, "A"), 25.0f);
  EXPECT_FLOAT_EQ(percentOf(avg, "B"), 75.0f);

  // Weight objects at 10 and 30: the near one weighs 0.75, the far one 0.25.
  const PrefabDistribution nearMix = mix({{"Near", 100}});
  const PrefabDistribution farMix = mix({{"Far", 100}});
  const PrefabDistribution byDistance =
      PrefabDistribution::AverageDistanceDistribution({{&nearMix, 10.0f}, {&farMix, 30.0f}});
  // Three times as near counts three times as much, so the mixes share 100 as 75 to 25.
  EXPECT_FLOAT_EQ(percentOf(byDistance, "Near"), 75.0f);
  EXPECT_FLOAT_EQ(percentOf(byDistance, "Far"), 25.0f);
  EXPECT_EQ(avg.GetStatusForLog(), "25% - A\n75% - B\n");
}

TEST(PrefabDistribution, RandomPickFollowsTheRunningSumAndEmptyListsAreErrors) {
  vg::TestWorld world;
  vg::LogCapture log;
  // No entries and entries that sum to 0 are treated alike: null, with one error logged for each.
  for (const PrefabDistribution& empty : {mix({}), mix({{"A", 0}, {"B", 0}})}) {
    EXPECT_EQ(empty.GetRandomPrefab(), nullptr);
  }
  EXPECT_EQ(log.count(vg::LogLevel::Error), 2);
  // The pick returns a template object, so both names must exist before the first draw.
  world.engine().templates().create("A");
  world.engine().templates().create("B");
  const PrefabDistribution d = mix({{"A", 10}, {"B", 90}});
  vg::Random random(11);
  int a = 0;
  for (int i = 0; i < 2000; ++i) a += d.GetRandomPrefab(random)->name() == "A";
  // For 2000 draws at 10% the standard deviation is about 0.0067, so 0.03 allows more than four of
  // them.
  EXPECT_NEAR(a / 2000.0, 0.1, 0.03);
}

// The committed maps are what the builder makes of the city's graph.
TEST(RoadMapFiles, CommittedMapsMatchTheBuildersOutput) {
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  vg::SceneObject* graph = world.engine().templates().get("RoadGraph");
  ASSERT_NE(graph, nullptr);
  struct Case {
    const char* container;
    const char* file;
    int points;
  } cases[] = {{"CarNodes", "Config/RoadMapCars", 217}, {"SidewalkNodes", "Config/RoadMapPedestrians", 288}};
  for (const Case& c : cases) {
    vg::Transform* t = graph->transform().find(c.container);
    ASSERT_NE(t, nullptr);
    RoadMapPreprocessor builder;
    RoadMap built;
    std::vector<std::string> faults;
    ASSERT_TRUE(builder.BuildMap(t->object(), c.file, built, faults));
    RoadMap committed;
    ASSERT_TRUE(committed.LoadResource(c.file)) << c.file;
    // The fixed count catches a graph that lost or gained points and was then rebuilt into the
    // file, which the text comparison alone would let through.
    EXPECT_EQ(committed.Count(), c.points) << c.file;
    // Comparing whole texts makes point order, link order and number format count as well.
    EXPECT_EQ(committed.ToText(), built.ToText()) << c.file << " is stale: rebuild (target roadmaps)";
    for (int i = 0; i < committed.Count(); ++i) {
      EXPECT_FALSE(committed[i].links.empty()) << c.file << " point " << i;
      for (const RoadMapLink& l : committed[i].links) {
        const RoadMapPoint* back = committed.At(l.index);
        // At gives null for an index outside the map, so this stops the test before the loop below
        // would use it.
        ASSERT_NE(back, nullptr);
        bool linked = false;
        // Roads run both ways: the point a link leads to must have a link back to point i.
        for (const RoadMapLink& r : back->links) linked = linked || r.index == i;
        EXPECT_TRUE(linked) << c.file << " one-way link at point " << i;
      }
    }
  }
}

}  // namespace
