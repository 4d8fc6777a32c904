/*
 * Builds the shipped city template in a test world and checks what other systems rely on: layers
 * and tags, the harbour water, named points, the sector grid, the hero's start, the outer walls,
 * roofs and facades. Most tests share one city, held in a static pointer from suite set-up to
 * tear-down, so a test there must undo whatever it adds. The streaming test moves the camera and
 * changes which sectors are active, so it loads a city of its own. Objects are found by path below
 * "City(Clone)", which makes the template's names part of what is tested.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/CityObject.h"
#include "core/PseudoDynamicObject.h"
#include "core/SectorManager.h"
#include "core/StashManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/json/Json.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestWorld.h"

namespace {

// The demo city with a camera standing at the south-west corner.
struct CityWorld {
  CityWorld() : world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR)) {
    vg::log::setLevel(vg::LogLevel::Warning);
    camera = world.create("Main Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({-250, 2, -250});
    vg::SceneObject* prototype = world.engine().templates().get("City");
    // ASSERT macros cannot be used in a constructor, so a missing template is recorded as a
    // failure and city stays null for the tests to check.
    EXPECT_NE(prototype, nullptr);
    if (prototype) city = world.engine().instantiate(*prototype);
    world.frames(2);
  }
  // The log level is global, so it is put back to Info here; whatever was set before the
  // constructor is not remembered.
  ~CityWorld() { vg::log::setLevel(vg::LogLevel::Info); }

  vg::TestWorld world;
  vg::SceneObject* camera = nullptr;
  vg::SceneObject* city = nullptr;
};

// The checks that only read the city share one load of it.
class CityTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { shared = new CityWorld(); }
  static void TearDownTestSuite() {
    delete shared;
    shared = nullptr;
  }
  CityTest() : world(shared->world), camera(shared->camera), city(shared->city) {}
  static CityWorld* shared;
  vg::TestWorld& world;
  vg::SceneObject* camera;
  vg::SceneObject* city;
};
CityWorld* CityTest::shared = nullptr;

// Loads a new city for each test. GoogleTest runs suite by suite, so the shared world of CityTest
// does not exist at the same time.
class CityStreamingTest : public ::testing::Test, protected CityWorld {};

TEST_F(CityTest, HasBlocksBuildingsOnStaticLayersAndSomeThatCannotBeClimbed) {
  ASSERT_NE(city, nullptr);
  vg::SceneObject* blocks = world.engine().find("City(Clone)/Blocks");
  ASSERT_NE(blocks, nullptr);
  EXPECT_GE(blocks->transform().childCount(), 36);
  int buildings = 0, noClimb = 0;
  std::set<float> heights;
  const int simple = vg::layers::nameToLayer("SimpleStaticObject");
  const int complex = vg::layers::nameToLayer("ComplexStaticObject");
  for (vg::BoxCollider* c : blocks->getComponentsInChildren<vg::BoxCollider>(true)) {
    vg::SceneObject& o = c->object();
    // rfind from position 0 can match only at the start, so this keeps names that begin with
    // Building_.
    if (o.name().rfind("Building_", 0) != 0) continue;
    ++buildings;
    EXPECT_TRUE(o.layer() == simple || o.layer() == complex) << o.name();
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    noClimb += o.tag() == "NoClimb";
    heights.insert(o.transform().localScale().y);
  }
  EXPECT_GE(buildings, 150);
  EXPECT_GT(noClimb, 5);
  EXPECT_LT(noClimb, buildings / 2);
  EXPECT_GT(heights.size(), 50u);
  EXPECT_GT(*heights.rbegin(), 50.0f);
}

TEST_F(CityTest, TheHarbourIsAWaterTriggerWhoseTopIsTheSurface) {
  vg::SceneObject* water = world.engine().find("City(Clone)/Harbour");
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(water->layer(), vg::layers::nameToLayer("Water"));
  auto* box = water->getComponent<vg::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger);
  // The same -0.8 is expected of the visible surface in the last test, so trigger and mesh must be
  // moved together.
  EXPECT_NEAR(box->bounds().max().y, -0.8f, 1e-3f);
}

TEST_F(CityTest, NamedPointsForTheLaterSystemsExist) {
  for (const char* name : {"Hospital", "PoliceStation", "Port", "Garage", "MetroStation1", "MetroStation4",
                           "QuestStart1", "QuestStart6"})
    EXPECT_NE(world.engine().find(std::string("City(Clone)/Points/") + name), nullptr) << name;
}

TEST_F(CityTest, EveryStashedObjectLiesInsideTheSectorGrid) {
  EXPECT_FALSE(world.log().contains("Out of sector net"));
  EXPECT_FALSE(world.log().contains("outside the sector grid"));
  auto props = world.engine().findObjectsOfType<PseudoDynamicObject>(true);
  EXPECT_GT(props.size(), 300u);
  for (auto* p : props) ASSERT_TRUE(p->m_Config) << p->object().path();
}

TEST_F(CityStreamingTest, AFlyThroughAt30MetresASecondStreamsTheSectorsAroundTheCamera) {
  // Linear search by InitialPosition(), so where a prop is now does not matter; the result is null
  // if there are no props.
  auto nearProp = [&](vg::Vec3 at) {
    PseudoDynamicObject* best = nullptr;
    float bestDistance = 1e9f;
    for (auto* p : world.engine().findObjectsOfType<PseudoDynamicObject>(true)) {
      const float d = vg::distance(p->InitialPosition(), at);
      if (d < bestDistance) best = p, bestDistance = d;
    }
    return best;
  };
  PseudoDynamicObject* south = nearProp({-250, 0, -250});
  PseudoDynamicObject* north = nearProp({-250, 0, 250});
  ASSERT_TRUE(south && north);
  EXPECT_TRUE(south->object().activeSelf());
  EXPECT_FALSE(north->object().activeSelf());
  // 500 m north at 30 m/s.
  for (int frame = 0; frame < 1000; ++frame) {
    // Half a metre a frame is 30 m/s at 60 frames a second; the last frame, 999, puts the camera
    // at z = 249.5.
    camera->transform().setPosition({-250, 2, -250 + 0.5f * frame});
    world.frames(1);
  }
  // Standing still for a while lets sector changes still under way finish before the check.
  world.seconds(2.0f);
  EXPECT_FALSE(south->object().activeSelf());
  EXPECT_TRUE(north->object().activeSelf());
}

// The hero's start is the "hero" object of the Game scene.
struct Pose {
  vg::Vec3 position;
  vg::Vec3 forward;
};
// Reads the pose from the scene's JSON without loading the scene. It returns a value, so it cannot
// use ASSERT; a missing file records a failure and gives the origin, facing forward.
Pose heroStart(vg::Engine& engine) {
  const auto text = engine.resources().readText("Scenes/Game.json");
  EXPECT_TRUE(text);
  Pose pose{{}, vg::Vec3::forward()};
  if (!text) return pose;
  const vg::Json scene = vg::Json::parse(*text);
  for (const vg::Json& o : scene["objects"]) {
    if (o.value("id", "") != "hero") continue;
    const vg::Json& p = o["position"];
    pose.position = {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
    if (o.contains("rotation")) {
      const vg::Json& r = o["rotation"];
      pose.forward = vg::Quat::euler(r[0].get<float>(), r[1].get<float>(), r[2].get<float>()) *
                     vg::Vec3::forward();
    }
  }
  return pose;
}

TEST_F(CityTest, TheHeroStartsOnAClearSidewalkFacingAlongTheStreet) {
  const Pose start = heroStart(world.engine());
  const vg::Vec3 p = start.position;
  // What is under his feet is a sidewalk, not the carriageway (the ground).
  vg::RaycastHit hit;
  // The ray starts 1 m above the feet, so it does not begin inside the pavement, and reaches 2 m
  // below them. ASSERT, since the lines below use the hit.
  ASSERT_TRUE(vg::Physics::raycast(p + vg::Vec3{0, 1, 0}, vg::Vec3::down(), hit, 3.0f,
                                   vg::Physics::kDefaultRaycastLayers, vg::QueryTriggers::Ignore));
  EXPECT_EQ(hit.object()->name(), "Sidewalk") << hit.object()->path();
  EXPECT_NEAR(hit.point.y, p.y, 0.05f) << "standing on it, not sunk into it nor above it";
  // Room to stand: nothing solid in a body-sized capsule.
  for (vg::Collider* c :
       vg::Physics::overlapCapsule(p + vg::Vec3{0, 0.6f, 0}, p + vg::Vec3{0, 1.5f, 0}, 0.45f,
                                   vg::Physics::kAllLayers, vg::QueryTriggers::Ignore))
    ADD_FAILURE() << "the start overlaps " << c->object().path();
  // Along the street: the facing is parallel to a road axis and the way ahead is free.
  const vg::Vec3 f = start.forward;
  // One horizontal component must be nearly 0; 0.02 allows about one degree off the axis.
  EXPECT_TRUE(std::fabs(f.x) < 0.02f || std::fabs(f.z) < 0.02f) << f.x << " " << f.z;
  EXPECT_NEAR(f.y, 0.0f, 1e-3f);
  // The sphere's underside is 0.6 m above the feet, so a kerb does not count as a block. The
  // message is evaluated only on failure, when hit is filled.
  EXPECT_FALSE(vg::Physics::sphereCast(p + vg::Vec3{0, 1.0f, 0}, 0.4f, f, hit, 15.0f,
                                       vg::Physics::kDefaultRaycastLayers,
                                       vg::QueryTriggers::Ignore))
      << "blocked by " << hit.object()->path();
  // The carriageway is one step to the side.
  const vg::Vec3 side = vg::cross(vg::Vec3::up(), f);
  // Twelve rays go down at 1 to 6 m on both sides; |= keeps the result once one of them lands on
  // the ground.
  bool roadBeside = false;
  for (float s : {-1.0f, 1.0f})
    for (float d = 1.0f; d <= 6.0f; d += 1.0f)
      if (vg::Physics::raycast(p + side * (s * d) + vg::Vec3{0, 1, 0}, vg::Vec3::down(), hit, 3.0f,
                               vg::Physics::kDefaultRaycastLayers, vg::QueryTriggers::Ignore))
        roadBeside |= hit.object()->name() == "Ground";
  EXPECT_TRUE(roadBeside) << "no street beside the start";
}

// A swimmer, a walker and a flyer pushed at the world's edge are held inside it.
TEST_F(CityTest, TheWorldBoundaryHoldsABodyPushedOutwards) {
  struct Case {
    const char* what;
    vg::Vec3 from;
    vg::Vec3 push;
  };
  // The starts lie 20 or 30 m short of the edge they are pushed at. The corner case pushes at two
  // walls at once, where a gap between them would let the body through.
  const Case cases[] = {
      {"swimming north in the harbour", {0, -1.6f, 370}, {0, 0, 1}},
      {"swimming north in the harbour's corner", {380, -1.6f, 380}, {0.6f, 0, 0.8f}},
      {"swimming east in the harbour", {370, -1.6f, 350}, {1, 0, 0}},
      {"walking south", {0, 1.2f, -370}, {0, 0, -1}},
      {"walking west", {-370, 1.2f, 0}, {-1, 0, 0}},
      {"flying east above the wall", {370, 60, 100}, {1, 0, 0}},
  };
  const float half = 400.0f;  // the sector grid
  for (const Case& c : cases) {
    // Counted before and after because the world is shared and its log may hold earlier errors.
    const int errors = world.log().count(vg::LogLevel::Error);
    vg::SceneObject* o = world.create("Swimmer");
    o->setLayer(vg::layers::nameToLayer("Character"));
    o->transform().setPosition(c.from);
    auto* capsule = o->addComponent<vg::CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    auto* body = o->addComponent<vg::Rigidbody>();
    // Without gravity a swimmer or flyer keeps its height, and the locked rotation keeps the
    // capsule upright when it hits the wall.
    body->setUseGravity(false);
    body->setFreezeRotation(true);
    world.fixedSteps(1);
    // 10 m/s, faster than the hero swims or runs, held for longer than the way out takes.
    for (int step = 0; step < 300; ++step) {
      // Set again at every step, since contact with the wall takes the speed away.
      body->setVelocity(c.push.normalized() * 10.0f);
      world.fixedSteps(1);
    }
    const vg::Vec3 at = body->position();
    EXPECT_LT(std::fabs(at.x), half - 6.0f) << c.what;
    EXPECT_LT(std::fabs(at.z), half - 6.0f) << c.what;
    // Rules out a body stuck where it started, which would pass the two limits above.
    EXPECT_GT(vg::distance(at, c.from), 10.0f) << c.what << ": it should have moved up to the wall";
    EXPECT_EQ(world.log().count(vg::LogLevel::Error), errors)
        << c.what << ": out of the sector grid?";
    // Removed at once so that it neither blocks the next case nor stays in the shared world.
    world.engine().destroyImmediate(o);
  }
}

TEST_F(CityTest, NoRoofSideSharesAPlaneWithItsBuildingsWalls) {
  vg::SceneObject* blocks = world.engine().find("City(Clone)/Blocks");
  ASSERT_NE(blocks, nullptr);
  int roofs = 0;
  for (vg::MeshRenderer* r : blocks->getComponentsInChildren<vg::MeshRenderer>(true)) {
    if (r->object().name() != "Roof") continue;
    auto* walls = r->transform().parent()->object().getComponent<vg::MeshRenderer>();
    ASSERT_NE(walls, nullptr);
    const vg::Bounds roof = r->bounds(), building = walls->bounds();
    ++roofs;
    // Only x and z: faces in one plane flicker, because the depth buffer cannot order them. The
    // roof may stand out or in, as long as it differs by more than 5 cm.
    for (int axis : {0, 2}) {
      EXPECT_GT(std::fabs(roof.min()[axis] - building.min()[axis]), 0.05f) << r->object().path();
      EXPECT_GT(std::fabs(roof.max()[axis] - building.max()[axis]), 0.05f) << r->object().path();
    }
    // The slab caps the walls: their top lies inside it.
    EXPECT_GT(roof.max().y, building.max().y + 0.05f) << r->object().path();
    EXPECT_LT(roof.min().y, building.max().y - 0.05f) << r->object().path();
  }
  EXPECT_GE(roofs, 150);
}

TEST_F(CityTest, FacadesRepeatOneSharpStoreyBandOverEveryBuilding) {
  vg::SceneObject* blocks = world.engine().find("City(Clone)/Blocks");
  ASSERT_NE(blocks, nullptr);
  int facades = 0;
  for (vg::MeshRenderer* r : blocks->getComponentsInChildren<vg::MeshRenderer>(true)) {
    if (r->object().name().rfind("Building_", 0) != 0) continue;
    ++facades;
    const vg::TexturePtr tex = r->sharedMaterial()->mainTexture();
    ASSERT_TRUE(tex) << r->object().path();
    EXPECT_NE(tex->name, "Missing") << r->texture;
    // One texture is one storey band, repeated up and across the walls.
    EXPECT_GE(tex->height(), 256) << r->texture;
    EXPECT_GE(tex->width(), 256) << r->texture;
    EXPECT_TRUE(tex->repeat) << r->texture;
    EXPECT_TRUE(tex->filterLinear) << r->texture << ": mipmapped";
    EXPECT_GE(r->textureTile.y, 2.8f) << r->object().path();
    EXPECT_LE(r->textureTile.y, 4.5f) << r->object().path();
    // Whole storeys from the ground to the roof.
    const float storeys = r->transform().localScale().y / r->textureTile.y;
    // Height over tile size must be whole: 30 m with a 3 m tile gives 10 storeys, while 31 m gives
    // 10.33 and a storey cut off at the roof.
    EXPECT_NEAR(storeys, std::round(storeys), 1e-2f) << r->object().path();
  }
  EXPECT_GE(facades, 150);
}

TEST_F(CityTest, TheHarbourSurfaceIsTranslucentAndSeenFromAboveAndBelow) {
  vg::SceneObject* surface = world.engine().find("City(Clone)/Harbour/HarbourWater");
  ASSERT_NE(surface, nullptr);
  auto* r = surface->getComponent<vg::MeshRenderer>();
  ASSERT_NE(r, nullptr);
  const vg::Material& m = *r->sharedMaterial();
  const vg::Shader& sh = m.shader()->effective();
  EXPECT_TRUE(sh.transparent());
  EXPECT_EQ(sh.blend, vg::BlendMode::Alpha);
  // Without culling the underside is drawn for a camera under water, and without depth writes the
  // surface does not hide transparent things drawn after it.
  EXPECT_FALSE(sh.cullBack);
  EXPECT_FALSE(sh.depthWrite);
  EXPECT_GT(m.color().a, 0.3f);
  EXPECT_LT(m.color().a, 0.8f);
  // It lies at the surface the swimmers' sensors read, over the whole harbour.
  const vg::Bounds b = r->bounds();
  EXPECT_NEAR(b.max().y, -0.8f, 1e-3f);
  EXPECT_LE(b.min().z, 325.0f + 0.01f);
  EXPECT_GE(b.max().z, 392.0f);
}

}  // namespace
