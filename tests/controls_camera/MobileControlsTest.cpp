/*
 * Plays finger events against a set of touch controls and checks what the set reports under each
 * control's name. Events go into the platform input, a frame lets the controls take them in, and
 * only then do the getters show the result. Control rectangles are fractions of the screen with
 * the origin at the top left, while finger positions are pixels counted from the bottom. Reading
 * can have an effect of its own, since a reported pan silences the zoom.
 */
#include <gtest/gtest.h>

#include "controls_camera/Button.h"
#include "controls_camera/MobileControls.h"
#include "controls_camera/Pan.h"
#include "controls_camera/Stick.h"
#include "controls_camera/Zoom.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"

using namespace Game::Character::Input::Mobile;

namespace {

// A touch-control set on the 1920 x 1080 screen; fingers through the platform input.
struct Touches {
  // Must stay declared before the set, whose initializer already uses the world.
  vg::TestWorld world;
  MobileControls* set = world.add<MobileControls>("MobileControls");
  void finger(int id, vg::TouchPhase phase, float x, float y) {
    vg::Input::current().touchEvent(id, phase, {x, y});
  }
  void frame() { world.frames(1); }
};

}  // namespace

TEST(MobileControls, AButtonReadsDownThenHeldThenUpOnATap) {
  Touches t;
  Button* b = t.set->CreateButton("Jump");
  // In pixels this covers x 1536 to 1728 and y 108 to 216 from the top. The finger at 1650, 150
  // from the top, lies inside; its y is written as 1080 - 150 because touches count upwards.
  b->Position = {0.8f, 0.1f};  // top right
  b->Size = {0.1f, 0.1f};
  t.finger(0, vg::TouchPhase::Began, 1650, 1080 - 150);
  t.frame();
  EXPECT_TRUE(t.set->GetButtonDown("Jump"));
  EXPECT_TRUE(t.set->GetButton("Jump"));
  // The finger stays down without moving: the down reading lasted one frame, while the held one
  // goes on.
  t.finger(0, vg::TouchPhase::Stationary, 1650, 1080 - 150);
  t.frame();
  EXPECT_FALSE(t.set->GetButtonDown("Jump"));
  EXPECT_TRUE(t.set->GetButton("Jump"));
  // The release frame reads up and no longer held. One frame later the up reading is gone as well.
  t.finger(0, vg::TouchPhase::Ended, 1650, 1080 - 150);
  t.frame();
  EXPECT_TRUE(t.set->GetButtonUp("Jump"));
  EXPECT_FALSE(t.set->GetButton("Jump"));
  t.frame();
  EXPECT_FALSE(t.set->GetButtonUp("Jump"));
  EXPECT_FALSE(t.set->GetButton("Nothing"));
}

TEST(MobileControls, AStickIsFullAtHalfItsFreeCircle) {
  Touches t;
  t.set->CreateMasterControl("Horizontal", "Vertical", ControlType::Stick, ControlSide::Left);
  // The stick's centre is taken from where the finger lands, so the offsets below are measured
  // from 300, 300.
  t.finger(0, vg::TouchPhase::Began, 300, 300);
  t.frame();
  t.finger(0, vg::TouchPhase::Moved, 300 + 64, 300);  // (160 - 32) / 2
  t.frame();
  EXPECT_FLOAT_EQ(t.set->GetAxis("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(t.set->GetAxis("Vertical"), 0.0f);
  // 32 of 64 px is 0.5, and squared that gives 0.25, which makes small movements finer.
  t.finger(0, vg::TouchPhase::Moved, 300 + 32, 300);  // quadratic: a quarter at half way
  t.frame();
  EXPECT_FLOAT_EQ(t.set->GetAxis("Horizontal"), 0.25f);
}

TEST(MobileControls, ASecondFingerStartingOutsideTheZoomDoesNotPinch) {
  Touches t;
  Zoom* z = t.set->CreateZoom("Zoom");
  z->Position = {0.0f, 0.0f};
  // The zoom ends at x 960, so the finger at 1500 starts outside. The two move from 1300 to 1600
  // px apart, which would be a clear pinch if both counted.
  z->Size = {0.5f, 1.0f};  // the left half
  t.finger(0, vg::TouchPhase::Began, 200, 500);
  t.finger(1, vg::TouchPhase::Began, 1500, 500);
  t.frame();
  t.finger(0, vg::TouchPhase::Moved, 100, 500);
  t.finger(1, vg::TouchPhase::Moved, 1700, 500);
  t.frame();
  EXPECT_FALSE(z->Active);
  EXPECT_EQ(t.set->GetZoom("Zoom"), 0.0f);
}

TEST(MobileControls, APinchInsideZoomsAndGivesNothingWhileAPanIsReported) {
  Touches t;
  Zoom* z = t.set->CreateZoom("Zoom");
  z->Size = {1.0f, 1.0f};
  Pan* p = t.set->CreatePan("Pan");
  p->Size = {1.0f, 1.0f};
  // With this off, a single finger is enough to pan.
  p->DoublePan = false;
  t.finger(0, vg::TouchPhase::Began, 800, 500);
  t.finger(1, vg::TouchPhase::Began, 1100, 500);
  t.frame();
  // The fingers go from 300 to 200 px apart, and closing counts as a positive zoom.
  t.finger(0, vg::TouchPhase::Moved, 850, 500);
  t.finger(1, vg::TouchPhase::Moved, 1050, 500);
  t.frame();
  ASSERT_TRUE(z->Active);
  EXPECT_GT(t.set->GetZoom("Zoom"), 0.0f);  // fingers closing

  // One finger left: the pan takes over and, once reported, silences the zoom.
  p->Operations = 4;
  (void)t.set->GetPan("Pan");
  // No frame has passed since the positive reading above. Calling GetPan first is needed although
  // its value is dropped, because the zoom gives way only to a pan that has been reported.
  EXPECT_EQ(t.set->GetZoom("Zoom"), 0.0f);
}

TEST(MobileControls, LayoutsReplaceTheControlsAndAMissingOneKeepsThem) {
  Touches t;
  t.set->CreateButton("Old");
  t.set->LoadLayout(MobileControls::Layout::Empty);  // no such resource
  BaseControl* found = nullptr;
  EXPECT_TRUE(t.set->TryGetControl("Old", found));

  // A layout that loads replaces the whole set, so controls made by hand before it are gone.
  t.set->LoadLayout(MobileControls::Layout::ThirdPerson);
  EXPECT_FALSE(t.set->TryGetControl("Old", found));
  ASSERT_TRUE(t.set->TryGetControl("Horizontal", found));
  EXPECT_EQ(found->Type(), ControlType::Stick);
  EXPECT_EQ(found->Side, ControlSide::Left);
  ASSERT_TRUE(t.set->TryGetControl("Jump", found));
  EXPECT_EQ(found->Type(), ControlType::Button);

  // What is written reads back the same.
  const vg::Json saved = t.set->Serialize();
  // Reading back its own output must lose or change nothing, so the second writing has to equal
  // the first.
  t.set->Deserialize(saved);
  EXPECT_EQ(t.set->Serialize(), saved);
}
