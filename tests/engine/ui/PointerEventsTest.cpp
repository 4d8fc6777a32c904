/*
 * Checks which objects a pointer hits and which events follow, in what order. EventRecorder writes
 * the events it gets as "name:event" into one static log shared by its instances, and
 * PointerFixture empties that log before a test builds its scene, so a test can compare the whole
 * sequence. Touches and mouse moves are handed to Input and followed by a frame, which turns them
 * into events one step at a time.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"

using namespace vg;

namespace {

// Records the pointer events it gets, by object name.
class EventRecorder : public Component,
                      public PointerDownHandler,
                      public PointerUpHandler,
                      public PointerClickHandler,
                      public PointerEnterHandler,
                      public PointerExitHandler,
                      public BeginDragHandler,
                      public DragHandler,
                      public EndDragHandler {
  VG_TYPE(EventRecorder)
 public:
  // A function-local static outlives the worlds of the tests, so entries of an earlier test stay
  // until they are cleared.
  static std::vector<std::string>& log() {
    static std::vector<std::string> l;
    return l;
  }
  void note(const char* what) { log().push_back(object().name() + ":" + what); }
  void onPointerDown(PointerEventData&) override { note("down"); }
  void onPointerUp(PointerEventData&) override { note("up"); }
  void onPointerClick(PointerEventData&) override { note("click"); }
  void onPointerEnter(PointerEventData&) override { note("enter"); }
  void onPointerExit(PointerEventData&) override { note("exit"); }
  void onBeginDrag(PointerEventData&) override { note("begin"); }
  void onDrag(PointerEventData&) override { note("drag"); }
  void onEndDrag(PointerEventData&) override { note("end"); }
};

struct PointerFixture : uitest::UiFixture {
  // A recorder used with the bare UiFixture would start with the previous test's entries.
  PointerFixture() { EventRecorder::log().clear(); }
};

TEST(UiRaycast, ReturnsEveryTargetUnderThePointTopFirst) {
  PointerFixture f;
  f.image("Back", nullptr, {0, 0}, {400, 400});
  auto* front = f.image("Front", nullptr, {0, 0}, {100, 100});
  f.image("Elsewhere", nullptr, {500, 0}, {100, 100});
  // Glass lies over the others at the point, but with raycastTarget off it is left out and Front
  // comes first. Elsewhere starts at x 1410, away from the point.
  auto* noTarget = f.image("Glass", nullptr, {0, 0}, {50, 50});
  noTarget->raycastTarget = false;
  auto hits = f.ui().raycastAll({960, 540});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].object, &front->object());
  EXPECT_EQ(hits[1].object->name(), "Back");
}

TEST(UiRaycast, CanvasGroupThatDoesNotBlockLetsPointersThrough) {
  PointerFixture f;
  f.image("Back", nullptr, {0, 0}, {400, 400});
  // Overlay has no image and is not hit itself; its group decides for Inner beneath it.
  auto* overlay = f.element("Overlay", nullptr, {0, 0}, {400, 400});
  f.image("Inner", &overlay->object(), {0, 0}, {100, 100});
  auto* group = overlay->object().addComponent<CanvasGroup>();
  EXPECT_EQ(f.ui().raycastTop({960, 540})->name(), "Inner");
  group->blocksRaycasts = false;
  EXPECT_EQ(f.ui().raycastTop({960, 540})->name(), "Back");
}

TEST(UiRaycast, HigherSortOrderCanvasIsOnTop) {
  PointerFixture f;
  f.image("Low", nullptr, {0, 0}, {100, 100});
  auto* top = f.world.create("Top");
  // The two images cover the same pixels, so the order of their canvases decides which one is hit.
  top->addComponent<Canvas>()->sortOrder = 5;
  f.image("High", top, {0, 0}, {100, 100});
  EXPECT_EQ(f.ui().raycastTop({960, 540})->name(), "High");
}

TEST(PointerEvents, TapBubblesDownAndClickToTheNearestHandlerAndEntersTheChain) {
  PointerFixture f;
  auto* panel = f.image("Panel", nullptr, {0, 0}, {400, 400});
  panel->object().addComponent<EventRecorder>();
  f.image("Icon", &panel->object(), {0, 0}, {100, 100});  // no handler: events go to Panel
  f.tap({960, 540});
  // A lifted finger no longer hovers, so the tap ends with an exit after the click.
  const std::vector<std::string> want{"Panel:enter", "Panel:down", "Panel:up", "Panel:click",
                                      "Panel:exit"};
  EXPECT_EQ(EventRecorder::log(), want);
}

TEST(PointerEvents, ReleasingAwayFromThePressedObjectIsNoClick) {
  PointerFixture f;
  auto* a = f.image("A", nullptr, {-300, 0}, {100, 100});
  a->object().addComponent<EventRecorder>();
  f.image("B", nullptr, {300, 0}, {100, 100});
  // x 660 is the centre of A and 1260 that of B. The 5 px move between them is too short to start
  // a drag, so the click is missing because of the release over B.
  f.input().touchEvent(0, TouchPhase::Began, {660, 540});
  f.world.frames(1);
  f.input().touchEvent(0, TouchPhase::Moved, {665, 540});  // under the drag threshold
  f.world.frames(1);
  f.input().touchEvent(0, TouchPhase::Ended, {1260, 540});
  f.world.frames(1);
  const auto& log = EventRecorder::log();
  EXPECT_NE(std::find(log.begin(), log.end(), "A:up"), log.end());
  EXPECT_EQ(std::find(log.begin(), log.end(), "A:click"), log.end());
}

TEST(PointerEvents, MovingPastTheThresholdDragsTheObjectThatTookThePress) {
  PointerFixture f;
  auto* a = f.image("A", nullptr, {0, 0}, {400, 400});
  a->object().addComponent<EventRecorder>();
  f.input().touchEvent(0, TouchPhase::Began, {960, 540});
  f.world.frames(1);
  // 30 px is past the drag threshold, and this one frame gives both begin and drag. The release
  // then sends up and click before end.
  f.input().touchEvent(0, TouchPhase::Moved, {990, 540});
  f.world.frames(1);
  f.input().touchEvent(0, TouchPhase::Ended, {990, 540});
  f.world.frames(1);
  // The pressed object is also the dragged one: its click still counts.
  const std::vector<std::string> want{"A:enter", "A:down",  "A:begin", "A:drag",
                                      "A:up",    "A:click", "A:end",   "A:exit"};
  EXPECT_EQ(EventRecorder::log(), want);
}

TEST(PointerEvents, DragTakenByAParentCancelsTheChildsClick) {
  PointerFixture f;
  auto* list = f.image("List", nullptr, {0, 0}, {400, 400});
  auto* scroll = list->object().addComponent<ScrollRect>();
  auto* item =
      f.image("Item", &list->object(), {0, 0}, {100, 100})->object().addComponent<Button>();
  scroll->content = item->getComponent<RectTransform>();
  int clicks = 0;
  item->onClick.addListener([&] { ++clicks; });
  f.input().touchEvent(0, TouchPhase::Began, {960, 540});
  f.world.frames(1);
  // The ScrollRect on List takes this drag. At y 580 the finger is still within Item's starting
  // range of 490 to 590, so it is the drag, not leaving the button, that cancels the click and
  // clears the press.
  f.input().touchEvent(0, TouchPhase::Moved, {960, 580});
  f.world.frames(1);
  f.input().touchEvent(0, TouchPhase::Ended, {960, 580});
  f.world.frames(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(item->isPressed());
}

TEST(PointerEvents, MouseHoverEntersAndExits) {
  PointerFixture f;
  auto* a = f.image("A", nullptr, {0, 0}, {100, 100});
  a->object().addComponent<EventRecorder>();
  // Nothing is pressed, so hovering gives enter and exit without down, up or click.
  f.input().mouseMoveEvent({960, 540});
  f.world.frames(1);
  f.input().mouseMoveEvent({10, 10});
  f.world.frames(1);
  const std::vector<std::string> want{"A:enter", "A:exit"};
  EXPECT_EQ(EventRecorder::log(), want);
}

TEST(PointerEvents, OverlayCanForwardAPressToWhatIsBeneath) {
  PointerFixture f;
  auto* button = f.image("Button", nullptr, {0, 0}, {100, 100})->object().addComponent<Button>();
  int clicks = 0;
  button->onClick.addListener([&] { ++clicks; });
  auto* overlay = f.image("Overlay", nullptr, {0, 0}, {1920, 1080});
  // What a tutorial overlay does: hit-test beneath itself and pass the event on.
  PointerEventData e;
  e.position = {960, 540};
  // The overlay covers the whole screen and is among the hits. Skipping it leaves the button,
  // whose click handler is called directly, without a press or a release.
  for (const UiHit& h : f.ui().raycastAll(e.position)) {
    if (h.object == &overlay->object()) continue;
    ui::execute<PointerClickHandler>(h.object,
                                     [&](PointerClickHandler& c) { c.onPointerClick(e); });
  }
  EXPECT_EQ(clicks, 1);
}

}  // namespace

// Nothing to describe: the recorder has no fields of its own, as its log is static.
void EventRecorder::describe(TypeBuilder<EventRecorder>&) {}
VG_REGISTER(EventRecorder, "TestEventRecorder")
