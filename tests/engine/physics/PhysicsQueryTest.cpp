#include <gtest/gtest.h>

#include <vector>

#include "PhysicsTestUtil.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

using namespace vg;
using namespace physics_test;

namespace {

// Three walls along +x at 5, 10 and 15 m; the middle one is a trigger, the
// last sits on "Water".
struct Corridor {
  TestWorld w;
  BoxCollider* walls[3];
  Corridor() {
    for (int i = 0; i < 3; ++i) {
      walls[i] = w.add<BoxCollider>("Wall" + std::to_string(i));
      walls[i]->size = {1, 4, 4};
      walls[i]->transform().setPosition({5.0f * (i + 1), 0, 0});
    }
    walls[1]->isTrigger = true;
    walls[2]->object().setLayer(layers::nameToLayer("Water"));
  }
};

}  // namespace

TEST(PhysicsQuery, RaycastHitsTheNearestWithPointNormalAndDistance) {
  Corridor c;
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {1, 0, 0}, hit, 100));
  EXPECT_EQ(hit.collider, c.walls[0]);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_TRUE(approxEqual(hit.point, {4.5f, 0, 0}, 1e-3f));
  EXPECT_TRUE(approxEqual(hit.normal, {-1, 0, 0}, 1e-3f));
  EXPECT_EQ(hit.object()->name(), "Wall0");
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {1, 0, 0}, hit, 4.0f));  // too short
}

TEST(PhysicsQuery, RaycastAllIsSortedAndFollowsMaskAndTriggerRule) {
  Corridor c;
  struct Case {
    uint32_t mask;
    QueryTriggers triggers;
    std::vector<int> expected;
  } cases[] = {
      {Physics::kAllLayers, QueryTriggers::Collide, {0, 1, 2}},
      {Physics::kAllLayers, QueryTriggers::Ignore, {0, 2}},
      {Physics::kAllLayers, QueryTriggers::UseGlobal, {0, 1, 2}},
      {layers::mask({"Water"}), QueryTriggers::Collide, {2}},
      {layers::mask({"Default"}), QueryTriggers::Ignore, {0}},
  };
  for (const Case& k : cases) {
    auto hits = Physics::raycastAll({0, 0, 0}, {1, 0, 0}, 100, k.mask, k.triggers);
    std::vector<int> got;
    for (auto& h : hits)
      for (int i = 0; i < 3; ++i)
        if (h.collider == c.walls[i]) got.push_back(i);
    EXPECT_EQ(got, k.expected) << k.mask << " " << int(k.triggers);
  }
  Physics::setQueriesHitTriggers(false);
  EXPECT_EQ(Physics::raycastAll({0, 0, 0}, {1, 0, 0}, 100).size(), 2u);
  Physics::setQueriesHitTriggers(true);

  RaycastHit buffer[2];
  EXPECT_EQ(Physics::raycastNonAlloc({0, 0, 0}, {1, 0, 0}, buffer, 100, Physics::kAllLayers,
                                     QueryTriggers::Collide),
            2);
  EXPECT_EQ(buffer[1].collider, c.walls[1]);
}

TEST(PhysicsQuery, CastsSkipTheColliderTheyStartIn) {
  TestWorld w;
  auto* owner = w.create("Hero");
  auto* capsule = owner->addComponent<CapsuleCollider>();
  auto* target = w.add<BoxCollider>("Target");
  target->transform().setPosition({0, 0, 10});
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0.3f, 0}, Vec3::forward(), hit, 50));
  EXPECT_EQ(hit.collider, target);
  ASSERT_TRUE(Physics::sphereCast({0, 0.3f, 0}, 0.2f, Vec3::forward(), hit, 50));
  EXPECT_EQ(hit.collider, target);
  // From outside the capsule is hit as usual.
  ASSERT_TRUE(Physics::raycast({0, 0, -5}, Vec3::forward(), hit, 50));
  EXPECT_EQ(hit.collider, capsule);
}

TEST(PhysicsQuery, ShapeCastsReportTheFirstContact) {
  Corridor c;
  RaycastHit hit;
  ASSERT_TRUE(Physics::sphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, hit, 100));
  EXPECT_EQ(hit.collider, c.walls[0]);
  EXPECT_NEAR(hit.distance, 4.0f, 0.02f);
  ASSERT_TRUE(
      Physics::boxCast({0, 0, 0}, {1, 1, 1}, {1, 0, 0}, hit, Quat::angleAxis(45, Vec3::up()), 100));
  EXPECT_NEAR(hit.distance, 4.5f - std::sqrt(2.0f), 0.03f);
  ASSERT_TRUE(Physics::capsuleCast({0, -0.5f, 0}, {0, 0.5f, 0}, 0.25f, {1, 0, 0}, hit, 100));
  EXPECT_NEAR(hit.distance, 4.25f, 0.02f);
  auto all = Physics::sphereCastAll({0, 0, 0}, 0.5f, {1, 0, 0}, 100, Physics::kAllLayers,
                                    QueryTriggers::Ignore);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_LT(all[0].distance, all[1].distance);
  // Linecast stops at its end.
  EXPECT_FALSE(Physics::linecast({0, 0, 0}, {4, 0, 0}));
  EXPECT_TRUE(Physics::linecast({0, 0, 0}, {6, 0, 0}));
}

TEST(PhysicsQuery, OverlapsFindWhatTouchesTheVolume) {
  Corridor c;
  auto* ballBody = ball(c.w, "Ball", {5, 3, 0}, 0.5f);
  ballBody->setUseGravity(false);
  auto* cap = c.w.add<CapsuleCollider>("Pole");
  cap->transform().setPosition({-5, 0, 0});
  struct Case {
    std::vector<Collider*> got;
    std::vector<Collider*> expected;
  } cases[] = {
      {Physics::overlapSphere({5, 0, 0}, 0.4f), {c.walls[0]}},
      {Physics::overlapSphere({7.5f, 0, 0}, 2.1f), {c.walls[0], c.walls[1]}},
      {Physics::overlapSphere({7.5f, 0, 0}, 2.1f, Physics::kAllLayers, QueryTriggers::Ignore),
       {c.walls[0]}},
      {Physics::overlapSphere({5, 3.1f, 0}, 0.1f), {ballBody->colliders()[0]}},
      {Physics::overlapSphere({-5, 1.1f, 0}, 0.2f), {cap}},
      {Physics::overlapSphere({-5.8f, 1.1f, 0}, 0.2f), {}},
      {Physics::overlapBox({15, 2.2f, 0}, {0.5f, 0.5f, 0.5f}), {c.walls[2]}},
      {Physics::overlapBox({15, 2.6f, 0}, {0.5f, 0.5f, 0.5f}, Quat::angleAxis(45, Vec3::forward())),
       {c.walls[2]}},
      {Physics::overlapBox({15, 2.6f, 0}, {0.5f, 0.5f, 0.5f}), {}},
      {Physics::overlapCapsule({10, -5, 0}, {10, 5, 0}, 0.1f, layers::mask({"Default"})),
       {c.walls[1]}},
  };
  int i = 0;
  for (auto& k : cases) {
    std::sort(k.expected.begin(), k.expected.end(),
              [](Collider* a, Collider* b) { return a->instanceId() < b->instanceId(); });
    EXPECT_EQ(k.got, k.expected) << "case " << i;
    ++i;
  }
  Collider* buf[1];
  EXPECT_EQ(Physics::overlapSphereNonAlloc({7.5f, 0, 0}, 2.1f, buf), 1);
}

TEST(PhysicsQuery, MeshColliderIsHitPerTriangle) {
  TestWorld w;
  auto* mesh = w.add<MeshCollider>("Road");
  mesh->setMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({5, 2, -5}, Vec3::down(), hit, 10));
  EXPECT_EQ(hit.collider, mesh);
  EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
  EXPECT_EQ(hit.triangleIndex, 0);
  ASSERT_TRUE(Physics::raycast({-5, 2, 5}, Vec3::down(), hit, 10));
  EXPECT_EQ(hit.triangleIndex, 1);
  // A ball rests on it.
  auto* rb = ball(w, "Ball", {0, 2, 0});
  w.fixedSteps(100);
  EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.03f);
}

TEST(PhysicsQuery, LayerChangeAndBoundsFollowTheObject) {
  TestWorld w;
  auto* box = w.add<BoxCollider>("Box");
  box->size = {2, 2, 2};
  RaycastHit hit;
  const uint32_t terrain = layers::mask({"Terrain"});
  EXPECT_FALSE(Physics::raycast({0, 5, 0}, Vec3::down(), hit, 10, terrain));
  box->object().setLayer(layers::nameToLayer("Terrain"));
  w.fixedSteps(1);
  ASSERT_TRUE(Physics::raycast({0, 5, 0}, Vec3::down(), hit, 10, terrain));
  EXPECT_EQ(hit.layer, layers::nameToLayer("Terrain"));
  box->setSize({4, 4, 4});
  box->transform().setPosition({1, 0, 0});
  w.fixedSteps(1);
  const Bounds b = box->bounds();
  EXPECT_TRUE(approxEqual(b.min(), {-1, -2, -2}, 1e-3f));
  EXPECT_TRUE(approxEqual(box->closestPointOnBounds({10, 0, 0}), {3, 0, 0}, 1e-3f));
  ASSERT_TRUE(Physics::raycast({0, 5, 0}, Vec3::down(), hit, 10, terrain));
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
}

// A static collider's pose is read again only when its transform, or one above it, was written
// or its centre changed; each of those must still move what the casts hit.
TEST(PhysicsQuery, StaticColliderFollowsItsParentsAndCentre) {
  TestWorld w;
  auto* root = w.create("Root");
  auto* mid = w.create("Mid", root);
  auto* box = w.add<BoxCollider>("Box", mid);
  box->size = {2, 2, 2};
  RaycastHit hit;
  auto down = [&](float x, float z) { return Physics::raycast({x, 10, z}, Vec3::down(), hit, 20); };
  w.fixedSteps(1);
  ASSERT_TRUE(down(0, 0));
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
  root->transform().setPosition({10, 0, 0});  // the grandparent
  w.fixedSteps(1);
  EXPECT_FALSE(down(0, 0));
  EXPECT_TRUE(down(10, 0));
  mid->transform().setLocalPosition({0, 0, 5});  // the parent
  w.fixedSteps(1);
  EXPECT_FALSE(down(10, 0));
  EXPECT_TRUE(down(10, 5));
  box->center = {0, 3, 0};  // the centre, written directly
  w.fixedSteps(1);
  ASSERT_TRUE(down(10, 5));
  EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f);
  mid->transform().setParent(nullptr);  // out from under the moved root, keeping its pose
  root->transform().setPosition({-10, 0, 0});
  w.fixedSteps(1);
  EXPECT_TRUE(down(10, 5));
  mid->transform().setLocalRotation(
      Quat::angleAxis(180, Vec3::right()));  // the centre now points down
  w.fixedSteps(1);
  ASSERT_TRUE(down(10, 5));
  EXPECT_NEAR(hit.point.y, -2.0f, 1e-3f);
}

// A streaming city switches hundreds of static colliders each way in one frame, in any order:
// after every switch the queries see exactly the colliders that are on.
TEST(PhysicsQuery, StaticCollidersSwitchedInAnyOrderAreFoundExactlyWhileOn) {
  TestWorld w;
  constexpr int kCount = 6;
  BoxCollider* boxes[kCount];
  for (int i = 0; i < kCount; ++i) {
    boxes[i] = w.add<BoxCollider>("Box" + std::to_string(i));
    boxes[i]->transform().setPosition({5.0f * (i + 1), 0, 0});
  }
  bool on[kCount] = {true, true, true, true, true, true};
  auto check = [&](const char* step) {
    w.frames(1);
    std::vector<int> got, want;
    for (auto& h : Physics::raycastAll({0, 0, 0}, {1, 0, 0}, 100))
      for (int i = 0; i < kCount; ++i)
        if (h.collider == boxes[i]) got.push_back(i);
    for (int i = 0; i < kCount; ++i)
      if (on[i]) want.push_back(i);
    EXPECT_EQ(got, want) << step;
  };
  struct Switch {
    int box;
    bool on;
  } switches[] = {{1, false}, {5, false}, {0, false}, {1, true}, {3, false}, {5, true},
                  {0, true},  {2, false}, {4, false}, {3, true}, {2, true}};
  for (const Switch& s : switches) {
    boxes[s.box]->object().setActive(s.on);
    on[s.box] = s.on;
    check(("box " + std::to_string(s.box) + (s.on ? " on" : " off")).c_str());
  }
  // One destroyed for good and one turned off in the same frame.
  w.engine().destroyImmediate(&boxes[2]->object());
  boxes[4]->setEnabled(false);
  on[4] = false;
  boxes[2] = nullptr;
  on[2] = false;
  check("box 2 destroyed, box 4 disabled");
}

// The buffer forms return the first of what the vector forms do, in the same order, for every
// buffer size: 40 walls along +x (past the count where the sort changes method), pairs of them
// sharing a face (equal distances: the order Bullet reports them in must hold), some triggers.
TEST(PhysicsQuery, BufferFormsGiveTheFirstHitsOfTheVectorForms) {
  TestWorld w;
  for (int i = 0; i < 40; ++i) {
    auto* wall = w.add<BoxCollider>("Wall" + std::to_string(i));
    const float x = 3.0f + 2.0f * float(i / 2);
    wall->size = {1, 4 + float(i % 2), 4};  // the pair share the face at x - 0.5
    wall->transform().setPosition({x, 0, 0});
    wall->isTrigger = i % 7 == 3;
  }
  for (QueryTriggers t : {QueryTriggers::Collide, QueryTriggers::Ignore}) {
    const auto rays = Physics::raycastAll({0, 0, 0}, {1, 0, 0}, 200, Physics::kAllLayers, t);
    const auto sweeps =
        Physics::sphereCastAll({0, 0, 0}, 0.5f, {1, 0, 0}, 200, Physics::kAllLayers, t);
    const auto overlaps = Physics::overlapSphere({20, 0, 0}, 9.0f, Physics::kAllLayers, t);
    ASSERT_GT(rays.size(), 32u);
    ASSERT_GT(sweeps.size(), 32u);
    ASSERT_GT(overlaps.size(), 4u);
    for (size_t n :
         {size_t(0), size_t(1), size_t(2), size_t(5), size_t(33), rays.size(), rays.size() + 3}) {
      std::vector<RaycastHit> buf(n);
      const int got =
          Physics::raycastNonAlloc({0, 0, 0}, {1, 0, 0}, buf, 200, Physics::kAllLayers, t);
      ASSERT_EQ(size_t(got), std::min(n, rays.size())) << n;
      for (int k = 0; k < got; ++k) {
        EXPECT_EQ(buf[k].collider, rays[k].collider) << n << " " << k;
        EXPECT_EQ(buf[k].distance, rays[k].distance);
        EXPECT_TRUE(buf[k].point == rays[k].point);
      }
      const int swept =
          Physics::sphereCastNonAlloc({0, 0, 0}, 0.5f, {1, 0, 0}, buf, 200, Physics::kAllLayers, t);
      ASSERT_EQ(size_t(swept), std::min(n, sweeps.size())) << n;
      for (int k = 0; k < swept; ++k) {
        EXPECT_EQ(buf[k].collider, sweeps[k].collider) << n << " " << k;
        EXPECT_EQ(buf[k].distance, sweeps[k].distance);
      }
      std::vector<Collider*> cols(n);
      const int found =
          Physics::overlapSphereNonAlloc({20, 0, 0}, 9.0f, cols, Physics::kAllLayers, t);
      ASSERT_EQ(size_t(found), std::min(n, overlaps.size())) << n;
      EXPECT_TRUE(std::equal(cols.begin(), cols.begin() + found, overlaps.begin())) << n;
    }
  }
  // The pairs sharing a face come out side by side.
  const auto rays = Physics::raycastAll({0, 0, 0}, {1, 0, 0}, 200);
  ASSERT_GE(rays.size(), 2u);
  EXPECT_NEAR(rays[0].distance, rays[1].distance, 1e-4f);
  // A bad query logs and returns nothing, as the vector forms do.
  RaycastHit one[1];
  EXPECT_EQ(Physics::raycastNonAlloc({0, 0, 0}, Vec3::zero(), one), 0);
  EXPECT_EQ(Physics::sphereCastNonAlloc({0, 0, 0}, -1.0f, {1, 0, 0}, one), 0);
}

// Casts of many sizes in turn (more than the shapes kept for reuse) hit as casts of one size do.
TEST(PhysicsQuery, CastsOfManySizesInTurnStayExact) {
  Corridor c;
  for (int round = 0; round < 2; ++round)
    for (int i = 1; i <= 24; ++i) {
      const float r = 0.05f * float(i);
      RaycastHit hit;
      ASSERT_TRUE(Physics::sphereCast({0, 0, 0}, r, {1, 0, 0}, hit, 100));
      EXPECT_NEAR(hit.distance, 4.5f - r, 0.02f) << r;
      ASSERT_TRUE(Physics::boxCast({0, 0, 0}, {r, r, r}, {1, 0, 0}, hit, Quat::identity(), 100));
      EXPECT_NEAR(hit.distance, 4.5f - r, 0.02f) << r;
      EXPECT_EQ(Physics::overlapSphere({4.4f - r, 0, 0}, r).size(), 0u) << r;
      EXPECT_EQ(Physics::overlapSphere({4.6f - r, 0, 0}, r).size(), 1u) << r;
    }
}

// Long rays are cast in legs; wherever the nearest wall stands against the
// leg ends (16 m, then 80 m, 336 m, ...), it is the one found, at its distance.
TEST(PhysicsQuery, ALongRayFindsTheNearestWallWhereverTheLegsEnd) {
  struct Case {
    const char* name;
    float nearFace;  // -1: no wall
    float depth;
    float maxDistance;
    bool found;
  };
  const Case cases[] = {
      {"inside the first leg", 10.0f, 1.0f, 1000.0f, true},
      {"across the first leg's end", 15.0f, 3.0f, 1000.0f, true},
      {"just past the first leg", 16.5f, 1.0f, 1000.0f, true},
      {"in the third leg", 200.0f, 2.0f, 1000.0f, true},
      {"far down the last leg", 900.0f, 2.0f, 1000.0f, true},
      {"beyond the distance asked", 900.0f, 2.0f, 850.0f, false},
      {"nothing at all", -1.0f, 0.0f, 1000.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    BoxCollider* far = w.add<BoxCollider>("Far");  // always there, behind everything
    far->size = {1, 4, 4};
    far->transform().setPosition({5000.0f, 0, 0});
    BoxCollider* wall = nullptr;
    if (c.nearFace >= 0.0f) {
      wall = w.add<BoxCollider>("Wall");
      wall->size = {c.depth, 4, 4};
      wall->transform().setPosition({c.nearFace + c.depth / 2, 0, 0});
    }
    RaycastHit hit;
    ASSERT_EQ(Physics::raycast({0, 0, 0}, {1, 0, 0}, hit, c.maxDistance), c.found);
    if (!c.found) continue;
    EXPECT_EQ(hit.collider, wall);
    EXPECT_NEAR(hit.distance, c.nearFace, 1e-2f);
    EXPECT_TRUE(approxEqual(hit.point, {c.nearFace, 0, 0}, 1e-2f));
  }
  // A long box holding the start is skipped in every leg; the wall behind it is hit.
  TestWorld w;
  BoxCollider* around = w.add<BoxCollider>("Around");
  around->size = {100, 4, 4};
  BoxCollider* wall = w.add<BoxCollider>("Wall");
  wall->size = {1, 4, 4};
  wall->transform().setPosition({120.5f, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {1, 0, 0}, hit, 1000.0f));
  EXPECT_EQ(hit.collider, wall);
  EXPECT_NEAR(hit.distance, 120.0f, 1e-2f);
}

// A ray that starts inside a collider never hits that collider, whatever holds it: a body of one
// shape, one off its centre, a body of two (the other part is hit), or static geometry; what lies
// beyond is hit as usual.
TEST(PhysicsQuery, ARayStartingInsideAColliderPassesOutOfIt) {
  struct Case {
    const char* what;
    bool body;
    vg::Vec3 centre;    // of the collider the ray starts in, from its object
    bool secondPart;    // a second collider 2 m ahead on the same body
    float expected;     // distance of the hit, along +x from the object
  } cases[] = {
      {"lone capsule body", true, {0, 0, 0}, false, 9.5f},
      {"off-centre capsule body", true, {0, 0.5f, 0}, false, 9.5f},
      {"body of two parts", true, {0, 0, 0}, true, 1.5f},
      {"static capsule", false, {0, 0, 0}, false, 9.5f},
  };
  for (const Case& c : cases) {
    vg::TestWorld w;
    auto* wall = w.add<vg::BoxCollider>("Wall");
    wall->size = {1, 10, 10};
    wall->transform().setPosition({10, 0, 0});
    auto* o = w.create("Figure");
    auto* capsule = o->addComponent<vg::CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 2.0f;
    capsule->center = c.centre;
    if (c.secondPart) {
      auto* part = w.create("Part");
      part->transform().setParent(&o->transform(), false);
      part->transform().setLocalPosition({2, 0, 0});
      part->addComponent<vg::BoxCollider>()->size = {1, 1, 1};
    }
    if (c.body) o->addComponent<vg::Rigidbody>()->setIsKinematic(true);
    w.fixedSteps(1);
    vg::RaycastHit hit;
    ASSERT_TRUE(vg::Physics::raycast(c.centre, {1, 0, 0}, hit, 50.0f)) << c.what;
    EXPECT_NEAR(hit.distance, c.expected, 1e-3f) << c.what;
    vg::RaycastHit hits[4];
    const int n = vg::Physics::raycastNonAlloc(c.centre, {1, 0, 0}, hits, 50.0f);
    ASSERT_GE(n, 1) << c.what;
    EXPECT_NEAR(hits[0].distance, c.expected, 1e-3f) << c.what;
    for (int i = 0; i < n; ++i) EXPECT_NE(hits[i].collider, capsule) << c.what;
  }
}

// Static geometry arriving a block at a time (as sectors come in) has its broadphase tree
// rebuilt on the way; rays still find each post, also one moved and one removed afterwards.
TEST(PhysicsQuery, StaticGeometryAddedBlockByBlockIsFoundThroughTheRebuiltTree) {
  TestWorld w;
  std::vector<BoxCollider*> posts;
  for (int block = 0; block < 16; ++block) {
    for (int i = 0; i < 32; ++i) {
      auto* post = w.add<BoxCollider>("Post");
      post->size = {0.5f, 3, 0.5f};
      post->transform().setPosition(
          {float(block) * 40.0f + float(i) * 1.2f, 1.5f, float(i % 4) * 3.0f});
      posts.push_back(post);
    }
    w.fixedSteps(3);  // the next sector a few steps later
  }
  w.fixedSteps(60);
  posts[77]->transform().setPosition({-30, 1.5f, 0});
  w.engine().destroy(&posts[300]->object());
  w.fixedSteps(2);
  auto hitFrom = [](Vec3 p) -> Collider* {
    RaycastHit hit;
    if (!Physics::raycast(p + Vec3{0, 0, -5}, Vec3::forward(), hit, 10.0f)) return nullptr;
    EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
    return hit.collider;
  };
  EXPECT_EQ(hitFrom(posts[0]->transform().position()), posts[0]);
  EXPECT_EQ(hitFrom(posts[511]->transform().position()), posts[511]);
  EXPECT_EQ(hitFrom({-30, 1.5f, 0}), posts[77]);
  EXPECT_EQ(hitFrom({float(9) * 40.0f + float(12) * 1.2f, 1.5f, 0}), nullptr);  // post 300's spot
}
