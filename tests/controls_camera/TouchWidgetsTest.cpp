/*
 * Drives on-screen widgets with made-up pointer events and checks the virtual axes and buttons
 * they write. A widget is assembled while its object is inactive and gets one frame to start;
 * after that the tests call its pointer handlers directly. Some results appear at once and others
 * only after a frame, so where the frames stand between the calls matters. Releasing the finger,
 * losing the focus and disabling a widget are covered because none of them may leave an input
 * stuck.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "controls_camera/IWeaponAttack.h"
#include "controls_camera/JoyPad.h"
#include "controls_camera/Joystick.h"
#include "controls_camera/LookControlsSwitcher.h"
#include "controls_camera/TouchPad.h"
#include "controls_camera/Wheel.h"
#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"

namespace {

// The same id must be used for a press, its drags and its release if they are to count as one
// finger; the default of 0 sees to that.
vg::PointerEventData at(float x, float y, int id = 0) {
  vg::PointerEventData e;
  e.pointerId = id;
  e.position = {x, y};
  return e;
}

float axis(const char* name) {
  return vg::Input::current().virtualInput().getAxis(name);
}

// A widget with a thumb and a base at screen (300, 300).
template <class W>
W* widget(vg::TestWorld& world) {
  vg::SceneObject* o = world.create("Widget");
  // Kept inactive until Thumb and Base are set, so that the widget starts with both. The frame
  // after activation lets it register its axes.
  o->setActive(false);
  vg::SceneObject* base = world.create("Base", o);
  vg::SceneObject* thumb = world.create("Thumb", o);
  base->transform().setPosition({300, 300, 0});
  thumb->transform().setPosition({300, 300, 0});
  W* w = o->addComponent<W>();
  w->Thumb = thumb;
  w->Base = base;
  o->setActive(true);
  world.frames(1);
  return w;
}

// Counts the attacks it is told to make. Nothing hands it to the widget under test, which has to
// reach it through the world.
struct Attacker : vg::Component, IWeaponAttack {
  VG_TYPE(Attacker)
 public:
  int attacks = 0;
  void AttackWithWeapon() override { ++attacks; }
};
void Attacker::describe(vg::TypeBuilder<Attacker>&) {}

}  // namespace

VG_REGISTER(Attacker, "TestAttacker")

TEST(Joystick, DragGivesTheOffsetOverTheRangeThroughTheCurve) {
  // The offset is limited to the range of 100 px and divided by it: 200 px gives 1, 50 px gives
  // 0.5 and -50 px gives -0.5. The curve leaves these values as they are.
  struct Case {
    float dragX;
    float expected;
  };
  for (const Case& c : {Case{200, 1.0f}, Case{50, 0.5f}, Case{-50, -0.5f}, Case{0, 0.0f}}) {
    vg::TestWorld world;
    auto* stick = widget<Joystick>(world);
    // The press at 500 moves the base there from 300, which is why both the offset and the thumb's
    // limit below are measured from 500.
    auto down = at(500, 500);
    stick->onPointerDown(down);
    auto drag = at(500 + c.dragX, 500);
    stick->onDrag(drag);
    EXPECT_FLOAT_EQ(axis("Horizontal"), c.expected) << c.dragX;
    EXPECT_FLOAT_EQ(axis("Vertical"), 0.0f);
    // The thumb stops at the edge of its range.
    EXPECT_LE(std::fabs(stick->Thumb->transform().position().x - 500.0f), 100.0f + 1e-3f);
  }
}

// A designer's negative range moves nothing (it used to make the clamp's bounds cross).
TEST(Joystick, ANegativeRangeGivesNoInput) {
  vg::TestWorld world;
  auto* stick = widget<Joystick>(world);
  // The drag of 60 and -30 px would give input on both axes with a normal range; here the value
  // and both axes must be exactly zero.
  stick->MovementRange = -40;
  auto down = at(500, 500);
  stick->onPointerDown(down);
  auto drag = at(560, 470);
  stick->onDrag(drag);
  EXPECT_EQ(stick->Value(), vg::Vec2{});
  EXPECT_EQ(axis("Horizontal"), 0.0f);
  EXPECT_EQ(axis("Vertical"), 0.0f);
}

TEST(Joystick, ReleaseFocusLossAndDisablingZeroTheAxes) {
  vg::TestWorld world;
  auto* stick = widget<Joystick>(world);
  // Each way of ending a drag needs a fresh press. The assertion shows that the axis was really
  // deflected, so the zero that follows means something.
  auto press = [&] {
    auto down = at(500, 500);
    stick->onPointerDown(down);
    auto drag = at(560, 560);
    stick->onDrag(drag);
    ASSERT_GT(axis("Vertical"), 0.0f);
  };
  press();
  auto up = at(560, 560);
  stick->onPointerUp(up);
  EXPECT_EQ(axis("Vertical"), 0.0f);
  // The base goes back to where it stood before the press moved it.
  EXPECT_EQ(stick->Base->transform().position().x, 300.0f);

  press();
  stick->onApplicationFocus(false);
  EXPECT_EQ(axis("Vertical"), 0.0f);

  press();
  // Disabling goes further than a release: the axis is removed, not merely set to zero.
  stick->setEnabled(false);
  EXPECT_FALSE(vg::Input::current().virtualInput().axisExists("Vertical"));
}

TEST(JoyPad, DeadZoneOfTwoTenthsOverRange100) {
  // What lies beyond the dead zone is stretched over the full range: 50 px is 0.5, and (0.5 - 0.2)
  // / (1 - 0.2) = 0.375. 20 px is exactly the limit and still gives nothing, so the output starts
  // from zero without a jump. 150 px is held at 1.
  struct Case {
    float offset, expected;
  };
  for (const Case& c : {Case{15, 0.0f}, Case{20, 0.0f}, Case{50, 0.375f}, Case{-50, -0.375f},
                        Case{100, 1.0f}, Case{150, 1.0f}})
    EXPECT_FLOAT_EQ(JoyPad::DeadZone(c.offset, 100, 0.2f) / 100.0f, c.expected) << c.offset;
  // Limits outside [0, 1) and a zero range give nothing.
  EXPECT_EQ(JoyPad::DeadZone(50, 100, 1.0f), 0.0f);
  // A limit of 1 would make the divisor 1 - limit zero, and a range of 0 would be divided by
  // directly, so such settings are answered with zero.
  EXPECT_EQ(JoyPad::DeadZone(50, 100, -0.1f), 0.0f);
  EXPECT_EQ(JoyPad::DeadZone(50, 0, 0.2f), 0.0f);
}

TEST(JoyPad, SwipeFallsBackToTheStickWhenTheFingerStops) {
  vg::TestWorld world;
  auto* pad = widget<JoyPad>(world);
  pad->JoySensitivityLimit = 0.2f;
  auto down = at(500, 500);
  pad->onPointerDown(down);
  auto drag = at(550, 500);
  pad->onDrag(drag);
  world.frames(1);
  // A moving finger gives only its direction, at full strength, however short the way.
  EXPECT_FLOAT_EQ(axis("Horizontal"), 1.0f);  // swiping right: the direction
  world.frames(1);                            // the finger rests 50 px off the base
  // With no drag since the last frame the pad reads like a stick: 50 of 100 px with a limit of 0.2
  // gives 0.375.
  EXPECT_FLOAT_EQ(axis("Horizontal"), 0.375f);
  auto up = at(550, 500);
  pad->onPointerUp(up);
  EXPECT_EQ(axis("Horizontal"), 0.0f);
  EXPECT_FALSE(pad->Dragging());
}

TEST(TouchPad, LookMovesTheAxesInScreenSizeUnitsPerFrame) {
  vg::TestWorld world;
  vg::SceneObject* o = world.create("Look");
  auto* pad = o->addComponent<TouchPad>();
  world.frames(1);
  auto down = at(100, 100);
  pad->onPointerDown(down);
  auto drag = at(100 + 192, 100);  // a tenth of the 1920 px wide screen
  pad->onDrag(drag);
  world.frames(1);
  EXPECT_NEAR(axis("Horizontal"), 0.1f, 1e-5f);
  // The axis holds the movement of one frame, not the distance from the press, so a resting finger
  // reads zero even while it is down.
  world.frames(1);
  EXPECT_EQ(axis("Horizontal"), 0.0f);
  auto up = at(292, 100);
  pad->onPointerUp(up);
  EXPECT_FALSE(pad->Dragging());
}

namespace {
// A 200 x 200 wheel image centred at (500, 500).
Wheel* makeWheel(vg::TestWorld& world) {
  vg::SceneObject* o = world.create("Wheel");
  o->setActive(false);
  vg::SceneObject* image = world.create("Image", o);
  // The radius is taken from the image's size, so 200 px across gives 100.
  image->addComponent<vg::RectTransform>()->sizeDelta = {200, 200};
  image->transform().setPosition({500, 500, 0});
  auto* w = o->addComponent<Wheel>();
  w->WheelImage = image;
  o->setActive(true);
  world.frames(1);
  return w;
}

// The rim point at `degrees` counter-clockwise from +x.
vg::PointerEventData rim(float degrees) {
  const float a = degrees * 3.14159265f / 180.0f;
  return at(500 + 100 * std::cos(a), 500 + 100 * std::sin(a));
}

// Walks the finger from the rim at 30 degrees around the centre, clockwise when positive.
void turn(Wheel* w, float degrees) {
  auto down = rim(30);
  w->onPointerDown(down);
  // Steps of at most 10 degrees, 72 of them for 720. Full turns can only be counted from small
  // steps, since a single jump by 720 degrees would end on the point where it began.
  const float steps = std::ceil(std::fabs(degrees) / 10.0f);
  for (int i = 1; i <= steps; ++i) {
    // Angles grow counter-clockwise, so turning clockwise means subtracting.
    auto e = rim(30.0f - degrees * i / steps);
    w->onDrag(e);
  }
}
}  // namespace

TEST(Wheel, StopsAtItsLimitAndEasesBackAfterRelease) {
  vg::TestWorld world;
  Wheel* w = makeWheel(world);
  EXPECT_FLOAT_EQ(w->Radius(), 100.0f);
  turn(w, 720);
  // Two full turns are cut off at 540 degrees, and the axis is the angle over that limit: 540 /
  // 540 = 1.
  EXPECT_FLOAT_EQ(w->Angle(), 540.0f);
  EXPECT_FLOAT_EQ(axis("Horizontal"), 1.0f);

  auto up = rim(0);
  w->onPointerUp(up);
  world.seconds(3.0f);
  // The wheel eases back instead of snapping: after three seconds less than a tenth is left, under
  // 54 degrees, but it hasn't reached zero.
  EXPECT_GT(w->Angle(), 0.0f);
  EXPECT_LT(w->Angle(), 540.0f * 0.1f);
  EXPECT_LT(axis("Horizontal"), 0.1f);
}

TEST(Wheel, TurningLeftSteersLeft) {
  vg::TestWorld world;
  Wheel* w = makeWheel(world);
  turn(w, -45);
  EXPECT_NEAR(w->Angle(), -45.0f, 0.01f);
  // Left is negative, and the same limit is the divisor: -45 / 540 is about -0.083.
  EXPECT_NEAR(axis("Horizontal"), -45.0f / 540.0f, 1e-4f);
}

TEST(Wheel, AFingerOnTheCentreKeepsTheAngle) {
  vg::TestWorld world;
  Wheel* w = makeWheel(world);
  turn(w, 30);
  const vg::Vec2 centre = vg::toVec2(w->WheelImage->transform().position());
  // A finger exactly on the centre has no direction, so no angle can be worked out from it. The
  // wheel has to keep its 30 degrees, because a NaN would stay in the angle and spread to the
  // axis.
  auto onCentre = at(centre.x, centre.y);
  w->onDrag(onCentre);
  EXPECT_FALSE(std::isnan(w->Angle()));
  EXPECT_NEAR(w->Angle(), 30.0f, 0.01f);
  EXPECT_FALSE(std::isnan(axis("Horizontal")));
}

TEST(LookControlsSwitcher, ReleasingOrLosingFocusClearsAimAndFireAndStopsAttacking) {
  // Both ways of ending the press must leave the same state, so each is played in a world of its
  // own.
  for (bool byFocus : {false, true}) {
    vg::TestWorld world;
    auto* hero = world.add<Attacker>("Hero");
    vg::SceneObject* look = world.create("Look");
    look->setActive(false);
    auto* touch = world.create("LookPad", look)->addComponent<TouchPad>();
    auto* aim = widget<JoyPad>(world);
    // The helper creates the pad at the top of the world, so it is moved under the look object
    // beside the touch pad before that object is activated.
    aim->object().transform().setParent(&look->transform());
    auto* fire = world.create("Fire", look)->addComponent<LookControlsSwitcher>();
    look->setActive(true);
    world.frames(1);
    vg::VirtualInput& vi = vg::Input::current().virtualInput();

    auto down = at(1500, 500);
    fire->onPointerDown(down);
    world.frames(2);
    EXPECT_TRUE(vi.getButton("Aim"));
    EXPECT_TRUE(vi.getButton("Fire"));
    // While fire is held the aiming pad takes the touch pad's place; exactly one of the two is
    // enabled, before and after the release.
    EXPECT_TRUE(aim->enabled());
    EXPECT_FALSE(touch->enabled());
    // Remembered while still firing. Two more frames after the release must not raise it, or the
    // attack would be running on without a finger.
    const int attacks = hero->attacks;
    EXPECT_GT(attacks, 0);

    if (byFocus) {
      fire->onApplicationFocus(false);
    } else {
      auto up = at(1500, 500);
      fire->onPointerUp(up);
    }
    world.frames(2);
    EXPECT_FALSE(vi.getButton("Aim")) << byFocus;
    EXPECT_FALSE(vi.getButton("Fire")) << byFocus;
    EXPECT_EQ(hero->attacks, attacks) << byFocus;
    EXPECT_FALSE(aim->enabled());
    EXPECT_TRUE(touch->enabled());
  }
}
