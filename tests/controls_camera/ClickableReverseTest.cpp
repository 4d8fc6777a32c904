// The tutorial overlay that passes the pointer through to the UI beneath it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls_camera/ClickableReverse.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiFixture.h"

using Game::GlobalComponent::Training::ClickableReverse;

namespace reverse_test {
// Records what reaches it, by object name.
class Recorder : public vg::Component,
                 public vg::PointerDownHandler,
                 public vg::PointerUpHandler,
                 public vg::PointerClickHandler,
                 public vg::DragHandler,
                 public vg::EndDragHandler {
  VG_TYPE(Recorder)
 public:
  // Kept in order of arrival, since the tests compare the sequence as well as the set of events.
  std::vector<std::string> got;
  void onPointerDown(vg::PointerEventData&) override { got.push_back("down"); }
  void onPointerUp(vg::PointerEventData&) override { got.push_back("up"); }
  void onPointerClick(vg::PointerEventData&) override { got.push_back("click"); }
  void onDrag(vg::PointerEventData&) override { got.push_back("drag"); }
  void onEndDrag(vg::PointerEventData&) override { got.push_back("end"); }
};
}  // namespace reverse_test
void reverse_test::Recorder::describe(vg::TypeBuilder<Recorder>&) {}
VG_REGISTER(reverse_test::Recorder, "Game.Tests.ReverseRecorder")

namespace {

using reverse_test::Recorder;
using vg::TouchPhase;

// A button left of the centre under a full-screen overlay (drawn last, so on top).
struct OverlayFixture : vg::uitest::UiFixture {
  vg::Button* button = nullptr;
  Recorder* beneath = nullptr;
  ClickableReverse* overlay = nullptr;
  int clicks = 0;

  OverlayFixture() {
    // Offsets count from the centre of the 1920 x 1080 area, so the button's centre is at x = 960
    // - 300 = 660 and it spans 560 to 760. The tests tap at (660, 540).
    auto* b = image("Button", nullptr, {-300, 0}, {200, 100});
    button = b->object().addComponent<vg::Button>();
    button->onClick.addListener([this] { ++clicks; });
    // Shares the button's object, so it sees the same events that make the button click.
    beneath = b->object().addComponent<Recorder>();
    auto* cover = image("Overlay", nullptr, {0, 0}, {1920, 1080});
    overlay = cover->object().addComponent<ClickableReverse>();
    overlay->RootRaycaster = canvas;
  }
};

TEST(ClickableReverse, ATapOnTheOverlayClicksTheButtonBeneath) {
  OverlayFixture f;
  // Makes sure the overlay is what the pointer really hits; otherwise the click could reach the
  // button without being passed on.
  ASSERT_EQ(f.ui().raycastTop({660, 540}), &f.overlay->object());
  f.tap({660, 540});
  EXPECT_EQ(f.clicks, 1);
  EXPECT_EQ(f.beneath->got, (std::vector<std::string>{"down", "up", "click"}));
  EXPECT_FALSE(f.overlay->HasPendingPress());

  // Away from the button nothing beneath is touched.
  f.tap({1500, 540});
  EXPECT_EQ(f.clicks, 1);
  // Still the three entries of the first tap, as x = 1500 is well to the right of the button.
  EXPECT_EQ(f.beneath->got.size(), 3u);
}

TEST(ClickableReverse, OnlyTheRootCanvasReceivesTheEvents) {
  OverlayFixture f;
  auto* other = f.world.create("OtherCanvas");
  other->addComponent<vg::Canvas>()->sortOrder = -1;  // beneath the overlay's canvas
  // Same place and size as the button, so the tap lies over both and only the canvas tells them
  // apart.
  auto* elsewhere = f.image("Elsewhere", other, {-300, 0}, {200, 100});
  auto* foreign = elsewhere->object().addComponent<Recorder>();
  f.tap({660, 540});
  EXPECT_EQ(f.clicks, 1);
  EXPECT_TRUE(foreign->got.empty());
}

TEST(ClickableReverse, APressLeftOpenIsEndedWhenTheOverlayGoes) {
  OverlayFixture f;
  f.input().touchEvent(0, TouchPhase::Began, {660, 540});
  f.world.frames(1);
  ASSERT_TRUE(f.overlay->HasPendingPress());
  EXPECT_TRUE(f.button->isPressed());
  // Done with the finger still down. The checks follow without a frame in between, so the press
  // has to be closed during deactivation.
  f.overlay->object().setActive(false);
  EXPECT_FALSE(f.button->isPressed());
  // The press is closed with an up but no click, because the user never finished the tap.
  EXPECT_EQ(f.beneath->got, (std::vector<std::string>{"down", "up"}));
  EXPECT_FALSE(f.overlay->HasPendingPress());
  // The finger lifts only now, and this late release must not turn into a click either.
  f.input().touchEvent(0, TouchPhase::Ended, {660, 540});
  f.world.frames(1);
  EXPECT_EQ(f.clicks, 0);
}

TEST(ClickableReverse, ADragReachesWhatLiesBeneathAndEndsThere) {
  OverlayFixture f;
  f.input().touchEvent(0, TouchPhase::Began, {640, 540});
  f.world.frames(1);
  // A move of 40 that stays inside the button's 560 to 760 range.
  f.input().touchEvent(0, TouchPhase::Moved, {680, 540});  // past the threshold, still over it
  f.world.frames(1);
  EXPECT_TRUE(f.overlay->HasPendingDrag());
  f.input().touchEvent(0, TouchPhase::Ended, {680, 540});
  f.world.frames(1);
  const auto& got = f.beneath->got;
  // Stops the test here if events are missing, since front() and back() on an empty vector are
  // undefined.
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got.front(), "down");
  // The number of drag events is left open; at least one has to arrive.
  EXPECT_NE(std::find(got.begin(), got.end(), "drag"), got.end());
  // Nothing may follow the end of the drag, neither an up nor a click.
  EXPECT_EQ(got.back(), "end");
  EXPECT_EQ(std::count(got.begin(), got.end(), "end"), 1);
  EXPECT_FALSE(f.overlay->HasPendingDrag());
}

}  // namespace
