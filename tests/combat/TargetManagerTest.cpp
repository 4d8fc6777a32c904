/*
 * Checks how TargetManager classifies what a ray hits, turns a camera aim into a shot direction,
 * and searches for and follows an auto-aim target. Range builds the scene in code; a test then
 * places bodies, calls settle to run a frame, and casts or reads the aim state. Most expected
 * distances follow from box sizes, since a ray stops at a box's near face and not at its centre.
 * The crosshair and camera can be left out to test the manager with either one absent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "combat/TargetManager.h"
#include "core/BaseProfile.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "player/HitEntity.h"
#include "player/IFactionRelations.h"
#include "player/IVehicleDriverSource.h"

using Game::Factions::Faction;
using Game::Factions::Relations;

namespace {

// A damageable car, as the vehicle status will be.
class RangeCar : public HitEntity, public IVehicleDriverSource {
  VG_TYPE(RangeCar)
 public:
  // No driver is ever reported here, yet a body behind the car can still be the target, so that
  // result has to come from the cast itself.
  HitEntity* GetVehicleDriver() override { return nullptr; }
};
void RangeCar::describe(vg::TypeBuilder<RangeCar>& b) {
  b.inherit<HitEntity>();
}
VG_REGISTER(RangeCar, "TestRangeCar")

// A shooting range: a camera at the origin looking along +z on an 800 x 600
// screen, the crosshair resting at the screen centre, and the hero off to the side.
struct Range {
  vg::TestWorld world;
  vg::Camera* cam = nullptr;
  TargetManager* aim = nullptr;
  vg::UiImage* crosshair = nullptr;
  vg::RectTransform* start = nullptr;
  HitEntity* hero = nullptr;

  // The manager is wired before its first frame, which settle runs later. Tests can therefore
  // still change settings or stored values between building the range and starting it.
  explicit Range(bool withCrosshair = true, bool withCamera = true) {
    world.engine().platform().setScreenSize(800, 600);
    if (withCamera) cam = world.add<vg::Camera>("Cam");
    hero = body("Hero", {20, 0, 0}, Faction::Player);
    aim = world.add<TargetManager>("TargetManager");
    // Without a camera this passes null on purpose, which is the setup of the last test.
    aim->camera = cam;
    aim->SetPlayer(hero);
    if (withCrosshair) {
      start = world.add<vg::RectTransform>("CrosshairStart");
      start->transform().setPosition({400, 300, 0});
      crosshair = world.add<vg::UiImage>("Crosshair");
      // The image starts exactly on its rest point, so any later difference between the two shows
      // that the manager or the test moved one of them.
      crosshair->transform().setPosition({400, 300, 0});
      aim->CrosshairImage = crosshair;
      aim->CrosshairStart = start;
    }
  }

  // The position is the centre of the box. A 1 m deep box at z = 5 therefore presents its face at
  // z = 4.5.
  vg::SceneObject* box(const char* name, vg::Vec3 at, vg::Vec3 size, const char* layer) {
    vg::SceneObject* o = world.create(name);
    o->transform().setPosition(at);
    o->setLayer(vg::layers::nameToLayer(layer));
    o->addComponent<vg::BoxCollider>()->setSize(size);
    return o;
  }
  // Bodies are 1 x 2 x 1 m, so one placed at y = 0 covers heights from -1 to 1 and lies across a
  // ray along the z axis.
  HitEntity* body(const char* name, vg::Vec3 at, Faction side, bool dead = false) {
    auto* e = box(name, at, {1, 2, 1}, "Character")->addComponent<HitEntity>();
    e->Faction = side;
    e->Dead = dead;
    return e;
  }
  RangeCar* car(vg::Vec3 at) {
    auto* c = box("Car", at, {2, 1.5f, 2}, "Vehicle")->addComponent<RangeCar>();
    c->Faction = Faction::Civilian;
    return c;
  }
  // This first frame also runs the first auto-aim search, so a target can be read straight after
  // it.
  void settle() { world.frames(1); }
  // The ray starts at z = -5, so a hit at depth z has a length of z + 5: a face at 4.5 gives 9.5.
  // The returned reference is to a result that the next cast overwrites.
  const CastResult& shoot() { return aim->CastWithRay(hero, vg::Ray({0, 0, -5}, {0, 0, 1}), 50); }
};

// Gang members count as the hero's friends, as a factions table could say.
struct GangFriends : Game::Factions::IFactionRelations {
  // Registration lasts as long as the object, so a table declared inside a test stops answering
  // when that test ends.
  GangFriends() { Register(this); }
  ~GangFriends() override { Unregister(this); }
  Relations GetRelations(Faction a, Faction b) const override {
    return b == Faction::Gang ? Relations::Friendly : Relations::Neutral;
  }
};

TEST(TargetManager, CastWithRayTellsWhatTheShotHitAndWhetherItIsAnEnemy) {
  struct Case {
    const char* name;
    std::function<void(Range&)> setup;
    TargetType type;
    const char* object;  // nullptr: none
    const char* entity;  // nullptr: none
    float rayLength;
  };
  const Case cases[] = {
      {"nothing on the ray", [](Range&) {}, TargetType::None, nullptr, nullptr, 50.0f},
      {"a wall",
       [](Range& r) {
         r.box("Wall", {0, 0, 5}, {4, 4, 1}, "Default");
       },
       TargetType::Default, "Wall", nullptr, 9.5f},
      {"the shooter himself",
       [](Range& r) {
         // The shooter blocks his own ray: his object is reported, but no entity, so the hit
         // cannot be taken for a target.
         r.hero->transform().setPosition({0, 0, 5});
       },
       TargetType::Default, "Hero", nullptr, 9.5f},
      {"a dead body",
       [](Range& r) {
         r.body("Corpse", {0, 0, 5}, Faction::Gang, true);
       },
       TargetType::Default, "Corpse", "Corpse", 9.5f},
      {"a friend",
       [](Range& r) {
         r.body("Mate", {0, 0, 5}, Faction::Player);
       },
       TargetType::Default, "Mate", "Mate", 9.5f},
      {"an enemy",
       [](Range& r) {
         r.body("Thug", {0, 0, 5}, Faction::Gang);
       },
       TargetType::Enemy, "Thug", "Thug", 9.5f},
      {"no faction",
       [](Range& r) {
         // Having no faction does not protect a body; it counts as an enemy.
         r.body("Stranger", {0, 0, 5}, Faction::NoneFaction);
       },
       TargetType::Enemy, "Stranger", "Stranger", 9.5f},
      {"the driver close behind a car's skin",
       [](Range& r) {
         // The car is 2 m deep, so its skin is at z = 4. The driver's face at 6.5 lies 2.5 m
         // behind it, within the 4 m reach, and the result moves on to the driver with length 6.5
         // + 5 = 11.5.
         r.car({0, 0, 5});
         r.body("Driver", {0, 0, 7}, Faction::Gang);
       },
       TargetType::Enemy, "Driver", "Driver", 11.5f},
      {"a car with nobody within 4 m behind",
       [](Range& r) {
         r.car({0, 0, 5});
         // The face at 8.5 is 4.5 m behind the skin at 4, just out of reach, so the car itself
         // remains the target.
         r.body("Far", {0, 0, 9}, Faction::Gang);
       },
       TargetType::Enemy, "Car", "Car", 9.0f},
      {"a car with a friend behind",
       [](Range& r) {
         // A friend, a corpse or the shooter behind the skin does not replace the car as the
         // target, even at the distance where an enemy would.
         r.car({0, 0, 5});
         r.body("Mate", {0, 0, 7}, Faction::Player);
       },
       TargetType::Enemy, "Car", "Car", 9.0f},
      {"a car with a dead body behind",
       [](Range& r) {
         r.car({0, 0, 5});
         r.body("Corpse", {0, 0, 7}, Faction::Gang, true);
       },
       TargetType::Enemy, "Car", "Car", 9.0f},
      {"a car with the shooter behind",
       [](Range& r) {
         r.car({0, 0, 5});
         r.hero->transform().setPosition({0, 0, 7});
       },
       TargetType::Enemy, "Car", "Car", 9.0f},
  };
  for (const Case& c : cases) {
    // Every case gets a new range, so bodies from one case cannot stand in the ray of the next.
    Range r;
    c.setup(r);
    r.settle();
    const CastResult& hit = r.shoot();
    EXPECT_EQ(hit.TargetType, c.type) << c.name;
    EXPECT_EQ(hit.TargetObject ? hit.TargetObject->name() : "", c.object ? c.object : "") << c.name;
    // Both sides become names, with an empty one for none, so a wrong or missing entity shows up
    // readably in the failure text.
    EXPECT_EQ(hit.HitEntity ? hit.HitEntity->object().name() : "", c.entity ? c.entity : "")
        << c.name;
    EXPECT_NEAR(hit.RayLength, c.rayLength, 1e-3f) << c.name;
    // The hit point agrees with the length even on a miss: with nothing on the ray it lies at the
    // full 50 m, at z = 45.
    EXPECT_NEAR(hit.HitPosition.z, -5.0f + c.rayLength, 1e-3f) << c.name;
    EXPECT_EQ(hit.HitVector, vg::Vec3(0, 0, 1)) << c.name;
  }
}

TEST(TargetManager, RelationsComeFromTheRegisteredFactionTable) {
  Range r;
  r.body("Thug", {0, 0, 5}, Faction::Gang);
  r.settle();
  // The same body counts as an enemy without this table, so the changed answer can only come from
  // the registered relations.
  GangFriends table;
  EXPECT_EQ(r.shoot().TargetType, TargetType::Default);
  EXPECT_TRUE(r.aim->IsFriendlyOnRay(r.hero, vg::Ray({0, 0, -5}, {0, 0, 1}), 50));
}

// A caller that needs values from an earlier cast must copy them first. Here the second ray goes
// straight up into empty space, and the reference kept from the first cast now reads as a miss.
TEST(TargetManager, ConsecutiveCastsShareOneResult) {
  Range r;
  r.body("Thug", {0, 0, 5}, Faction::Gang);
  r.settle();
  const CastResult& first = r.shoot();
  const CastResult& second = r.aim->CastWithRay(r.hero, vg::Ray({0, 0, -5}, {0, 1, 0}), 10);
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(first.TargetType, TargetType::None);
  EXPECT_FALSE(first.HitEntity);
}

TEST(TargetManager, TheFriendlyCheckLooksPastTheShootersOwnCapsule) {
  Range r;
  // His box begins at z = -0.5 and the ray at z = -4, so he is the first thing hit. Were he to end
  // the check, the mate placed later at z = 3 would go unnoticed.
  r.hero->transform().setPosition({0, 0, 0});
  r.body("Thug", {0, 0, 6}, Faction::Gang);
  r.settle();
  // The camera ray starts behind the hero and meets his capsule first.
  const vg::Ray ray({0, 0, -4}, {0, 0, 1});
  EXPECT_FALSE(r.aim->IsFriendlyOnRay(r.hero, ray, 50));
  r.body("Mate", {0, 0, 3}, Faction::Player);
  r.settle();
  EXPECT_TRUE(r.aim->IsFriendlyOnRay(r.hero, ray, 50));
}

TEST(TargetManager, AShotWhoseAimPointLiesBehindTheMuzzleFliesAlongTheCameraForward) {
  Range r;
  r.box("Post", {0, 0, 1.5f}, {0.5f, 0.5f, 1}, "Default");  // between the camera and the gun
  r.body("Thug", {0, 1, 10}, Faction::Gang);
  vg::SceneObject* muzzle = r.world.create("Muzzle");
  // The camera's ray stops on the post's face at z = 1, which is 2 m behind this muzzle. Heading
  // for that point would send the shot backwards.
  muzzle->transform().setPosition({0, 1, 3});
  r.settle();
  vg::Vec3 direction;
  const CastResult& hit =
      r.aim->ShootFromCamera(r.hero, vg::Vec3::zero(), direction, 0, &muzzle->transform(), false);
  EXPECT_TRUE(vg::approxEqual(direction, {0, 0, 1}, 1e-4f));
  EXPECT_EQ(hit.TargetType, TargetType::Enemy);
  // Stops the test on a miss, because the next line reads through the entity.
  ASSERT_TRUE(hit.HitEntity);
  EXPECT_EQ(hit.HitEntity->object().name(), "Thug");
}

TEST(TargetManager, AShotFromTheCameraHeadsForTheAimPointAndAddsTheScatter) {
  Range r;
  r.box("Wall", {0, 0, 20}, {10, 10, 1}, "Default");
  vg::SceneObject* muzzle = r.world.create("Muzzle");
  muzzle->transform().setPosition({0, -1, 1});
  r.settle();
  vg::Vec3 direction;
  r.aim->ShootFromCamera(nullptr, vg::Vec3::zero(), direction, 0, &muzzle->transform(), false);
  // The wall's face is at z = 19.5, so the aim point is (0, 0, 19.5). Subtracting the muzzle at
  // (0, -1, 1) leaves (0, 1, 18.5).
  EXPECT_TRUE(vg::approxEqual(direction, vg::Vec3(0, 1, 18.5f).normalized(), 1e-3f));
  // Scatter is added to the unit direction and the sum is normalized again. An offset of 1 is
  // therefore as long as the direction itself and turns the shot by about 45 degrees.
  r.aim->ShootFromCamera(nullptr, {1, 0, 0}, direction, 0, &muzzle->transform(), false);
  EXPECT_TRUE(vg::approxEqual(
      direction, (vg::Vec3(0, 1, 18.5f).normalized() + vg::Vec3(1, 0, 0)).normalized(), 1e-3f));
}

TEST(TargetManager, AutoAimNeverPicksTheHeroInFrontOfTheCamera) {
  Range r;
  // The hero stands between the camera and the thug. He must neither be chosen nor hide the enemy
  // behind him.
  r.hero->transform().setPosition({0, 0, 3});
  r.body("Thug", {0, 0, 10}, Faction::Gang);
  r.settle();
  ASSERT_TRUE(r.aim->AutoAimTarget());
  EXPECT_EQ(r.aim->AutoAimTarget()->name(), "Thug");
}

TEST(TargetManager, ADeadBodyIsNeverAnAutoAimTarget) {
  Range r;
  r.body("Corpse", {0, 0, 10}, Faction::Gang, true);
  r.settle();
  EXPECT_FALSE(r.aim->HasAutoAimTarget());
  EXPECT_EQ(r.aim->AutoAimTarget(), nullptr);
}

// With a period of 0.5 s the moved thug is still held at 0.35 s and gone by 0.6 s. Rates of 0 and
// -1 are refused with a log message and replaced by a short period, so the target is gone within
// 0.15 s.
TEST(TargetManager, TheSearchRunsEveryAimingPeriodFromTheStart) {
  struct Case {
    float rate, stillThereAt, goneBy;
  };
  for (const Case c :
       {Case{0.5f, 0.35f, 0.6f}, Case{0.0f, 0.0f, 0.15f}, Case{-1.0f, 0.0f, 0.15f}}) {
    Range r;
    r.aim->aimingUpdateRate = c.rate;
    HitEntity* thug = r.body("Thug", {0, 0, 10}, Faction::Gang);
    r.settle();
    EXPECT_TRUE(r.aim->HasAutoAimTarget()) << "rate " << c.rate;  // first search at once
    thug->transform().setPosition({50, 0, 10});
    if (c.stillThereAt > 0.0f) {
      r.world.seconds(c.stillThereAt);
      EXPECT_TRUE(r.aim->HasAutoAimTarget()) << "rate " << c.rate;
    }
    r.world.seconds(c.goneBy - c.stillThereAt);
    EXPECT_FALSE(r.aim->HasAutoAimTarget()) << "rate " << c.rate;
    EXPECT_EQ(r.world.log().contains("aimingUpdateRate must be above 0"), c.rate <= 0.0f);
  }
}

TEST(TargetManager, WithAutoAimTheCrosshairGlidesToTheTargetAndTurnsRed) {
  for (bool autoAim : {true, false}) {
    Range r;
    // Stored before the first frame, so the manager starts with this choice.
    BaseProfile::StoreValue(autoAim, "AutoAim");
    r.aim->autoAimPositioningSpeed = 30.0f;
    r.body("Thug", {2, 0, 10}, Faction::Gang)->SetNPCShootVectorOffset({0, 0.5f, 0});
    r.settle();
    // Aim with the crosshair over the thug: the search looks through the rest point.
    r.start->transform().setPosition(r.cam->worldToScreenPoint({2, 0, 10}));
    // Searches at once from the moved rest point instead of waiting for the next period.
    r.aim->SlowUpdate();
    r.world.seconds(0.5f);
    // The glide ends at the body's position plus its shoot offset, so the height aimed at is 0.5
    // and not 0.
    const vg::Vec3 target = r.cam->worldToScreenPoint({2, 0.5f, 10});
    const vg::Vec3 at = r.aim->CurrCrosshairPosition();
    EXPECT_TRUE(r.aim->HasAutoAimTarget());
    if (autoAim) {
      EXPECT_NEAR(at.x, target.x, 1.0f);
      EXPECT_NEAR(at.y, target.y, 1.0f);
      EXPECT_EQ(r.crosshair->color, vg::Color::red());
    } else {
      // The target is still found with auto-aim off; only the crosshair's movement and colour
      // depend on the switch.
      EXPECT_EQ(at, vg::Vec3(400, 300, 0));  // stays where it was placed
      EXPECT_EQ(r.crosshair->color, vg::Color::white());
    }
  }
}

TEST(TargetManager, ATargetBehindTheCameraIsDropped) {
  Range r;
  BaseProfile::StoreValue(true, "AutoAim");
  r.body("Thug", {0, 0, 10}, Faction::Gang);
  r.settle();
  ASSERT_TRUE(r.aim->HasAutoAimTarget());
  r.cam->transform().setRotation(vg::Quat::euler(0, 180, 0));
  // Called directly so that the drop is seen in this very update, before a periodic search could
  // clear the target.
  r.aim->update();
  EXPECT_FALSE(r.aim->HasAutoAimTarget());
  EXPECT_EQ(r.crosshair->color, vg::Color::white());
  // The colour resets at once, but the crosshair needs a moment to return to its rest point.
  r.world.seconds(0.2f);
  const vg::Vec3 at = r.aim->CurrCrosshairPosition();
  EXPECT_NEAR(at.x, 400.0f, 1e-3f);
  EXPECT_NEAR(at.y, 300.0f, 1e-3f);
}

TEST(TargetManager, TheAutoAimSwitchIsStoredUnderAutoAim) {
  Range r;
  auto* toggle = r.world.add<vg::Toggle>("AutoAimToggle");
  r.aim->AutoAimToggle = toggle;
  r.settle();
  EXPECT_TRUE(r.aim->UseAutoAim());  // nothing stored: on
  EXPECT_TRUE(toggle->isOn());
  r.aim->ChangeAutoAim();
  EXPECT_FALSE(r.aim->UseAutoAim());
  EXPECT_FALSE(toggle->isOn());
  // The fallback is the opposite of the expected value, so a missing entry would fail the check.
  // The later read uses false for the same reason.
  EXPECT_FALSE(BaseProfile::ResolveValue<bool>("AutoAim", true));
  r.aim->LoadAutoAim();
  EXPECT_FALSE(r.aim->UseAutoAim());
  r.aim->ChangeAutoAim();
  EXPECT_TRUE(BaseProfile::ResolveValue<bool>("AutoAim", false));
}

TEST(TargetManager, ADamagedStoredSwitchReadsOn) {
  for (const char* text : {"{nonsense", "\"yes\"", "42", "null"}) {
    Range r;
    // Written as raw text under the prefixed key, bypassing StoreValue, so the reader meets
    // content that is not a boolean.
    r.world.engine().prefs().setString(BaseProfile::PrefixedKey("AutoAim"), text);
    r.settle();
    EXPECT_TRUE(r.aim->UseAutoAim()) << text;
  }
}

TEST(TargetManager, WithoutACrosshairAutoAimIsOffAndShotsStillWork) {
  Range r(false);
  r.body("Thug", {0, 0, 10}, Faction::Gang);
  r.settle();
  EXPECT_TRUE(r.world.log().contains("Crosshair Image is not set!"));
  // With nothing stored the switch would normally be on, so it is the absent crosshair that turns
  // it off.
  EXPECT_FALSE(r.aim->UseAutoAim());
  vg::Vec3 direction;
  EXPECT_EQ(r.aim->ShootFromCamera(nullptr, {}, direction, 0, nullptr, false).TargetType,
            TargetType::Enemy);
}

TEST(TargetManager, WithoutACameraShotsHitNothingAndOneErrorIsLogged) {
  Range r(true, false);
  r.body("Thug", {0, 0, 10}, Faction::Gang);
  r.settle();
  vg::Vec3 direction{1, 1, 1};
  EXPECT_EQ(r.aim->ShootFromCamera(r.hero, {}, direction, 50, nullptr, true).TargetType,
            TargetType::None);
  EXPECT_EQ(r.aim->CastWithRay(r.hero, vg::Ray({0, 0, -5}, {0, 0, 1}), 0).TargetType,
            TargetType::None);
  r.world.seconds(1.0f);
  EXPECT_FALSE(r.aim->HasAutoAimTarget());
  // Two shots and a second of updates add no further error, so the problem is reported once and
  // not per frame or per call.
  EXPECT_EQ(r.world.log().count(vg::LogLevel::Error), 1);
}

}  // namespace
