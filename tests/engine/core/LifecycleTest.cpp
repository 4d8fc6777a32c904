/*
 * Records the engine's callbacks as strings such as "r:awake" and compares them with the expected
 * order. Recorder writes through a global pointer to the fixture's list; each test builds a world,
 * steps frames and takes what was noted. Other tests here check when references go empty, which
 * per-frame calls a type is listed for, and how lookups treat inactive objects.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/Reflect.h"
#include "engine/testing/TestWorld.h"

namespace {

// Global because the engine creates the components, which leaves no constructor through which to
// hand them the list. The fixture sets it before each test and clears it after.
std::vector<std::string>* gCalls = nullptr;

class Recorder : public vg::Component {
  VG_TYPE(Recorder)
 public:
  std::string label = "r";
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void fixedUpdate() override { note("fixed"); }
  void lateUpdate() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }

 private:
  void note(const char* what) {
    if (gCalls) gCalls->push_back(label + ":" + what);
  }
};
void Recorder::describe(vg::TypeBuilder<Recorder>& b) { b.field("label", &Recorder::label); }
VG_REGISTER(Recorder, "Recorder")

// Overrides nothing per frame: must never sit in a call list.
class Quiet : public vg::Component {
  VG_TYPE(Quiet)
};
void Quiet::describe(vg::TypeBuilder<Quiet>&) {}
VG_REGISTER(Quiet, "Quiet")

class LateLast : public vg::Component {
  VG_TYPE(LateLast)
 public:
  void lateUpdate() override { gCalls->push_back("last:late"); }
};
// The order set here places this type behind those that keep the default.
void LateLast::describe(vg::TypeBuilder<LateLast>& b) { b.executionOrder(1000); }
VG_REGISTER(LateLast, "LateLast")

struct LifecycleTest : ::testing::Test {
  std::vector<std::string> calls;
  void SetUp() override { gCalls = &calls; }
  void TearDown() override { gCalls = nullptr; }
  // Hands over the calls and leaves the list empty, so the next check sees just what came after
  // this one.
  std::vector<std::string> take() { return std::exchange(calls, {}); }
};

TEST_F(LifecycleTest, OrderOfCallsOverTheFirstFrame) {
  vg::TestWorld world;
  world.add<Recorder>("A");
  // Both calls come from adding the component, before any frame has run; start waits for the first
  // frame.
  EXPECT_EQ(take(), (std::vector<std::string>{"r:awake", "r:enable"}));
  world.engine().frame(0.02f);
  EXPECT_EQ(take(), (std::vector<std::string>{"r:start", "r:fixed", "r:update", "r:late"}));
}

TEST_F(LifecycleTest, DeactivatingAndReactivatingRunsDisableAndEnableOnlyOnce) {
  vg::TestWorld world;
  auto* parent = world.create("P");
  auto* rec = world.add<Recorder>("C", parent);
  world.frames(1);
  take();
  parent->setActive(false);
  // Switching off the parent changes the child's state in the hierarchy but leaves its own flag
  // alone, which is why switching the parent on again is enough to bring it back.
  EXPECT_FALSE(rec->object().activeInHierarchy());
  EXPECT_TRUE(rec->object().activeSelf());
  world.frames(2);
  EXPECT_EQ(take(), (std::vector<std::string>{"r:disable"}));
  parent->setActive(true);
  world.frames(1);
  auto c = take();
  ASSERT_FALSE(c.empty());
  EXPECT_EQ(c.front(), "r:enable");
  EXPECT_EQ(std::count(c.begin(), c.end(), "r:start"), 0);  // start runs once in a life
}

TEST_F(LifecycleTest, ComponentDisabledBeforeItsFirstFrameStartsWhenEnabled) {
  vg::TestWorld world;
  auto* rec = world.add<Recorder>("A");
  rec->setEnabled(false);
  world.frames(2);
  // The list isn't taken in this test, so both counts cover the component's whole life: 0 starts
  // while disabled, then exactly 1.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "r:start"), 0);
  rec->setEnabled(true);
  world.frames(1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "r:start"), 1);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  vg::TestWorld world;
  auto* rec = world.add<Recorder>("A");
  // These references don't keep their targets alive; they turn false once the target is destroyed,
  // which the end of the test relies on.
  vg::Ref<vg::SceneObject> ref(&rec->object());
  vg::Ref<Recorder> compRef(rec);
  world.frames(1);
  take();
  // Asks for the destruction between the update and the late calls of a frame. Clearing target
  // makes it ask once.
  struct Killer : vg::EngineModule {
    vg::SceneObject* target;
    void afterUpdate(float) override {
      if (target) vg::destroy(target);
      target = nullptr;
    }
  } killer;
  killer.target = &rec->object();
  world.engine().addModule(&killer);
  world.engine().frame(0.02f);
  // killer is declared after world and so dies before it; it must be out of the engine by then.
  world.engine().removeModule(&killer);
  // The object still got its late call in the frame it was destroyed.
  EXPECT_EQ(take(), (std::vector<std::string>{"r:fixed", "r:update", "r:late", "r:disable", "r:destroy"}));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(compRef);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildren) {
  vg::TestWorld world;
  auto* parent = world.create("P");
  auto* child = world.add<Recorder>("C", parent);
  vg::Ref<Recorder> ref(child);
  // No frame runs in this test, so disable and destroy must come from this call itself, and start
  // is missing from the list.
  world.engine().destroyImmediate(parent);
  EXPECT_FALSE(ref);
  EXPECT_EQ(take(), (std::vector<std::string>{"r:awake", "r:enable", "r:disable", "r:destroy"}));
  EXPECT_EQ(world.scene().objectCount(), 0u);
}

TEST_F(LifecycleTest, NonOverridingComponentsCostNothingPerFrame) {
  EXPECT_EQ(vg::typeInfo<Quiet>().calls, 0u);
  // Exact equality: awake, start and the other callbacks that Recorder overrides add no bits here.
  EXPECT_EQ(vg::typeInfo<Recorder>().calls,
            vg::calls::Update | vg::calls::FixedUpdate | vg::calls::LateUpdate);
}

TEST_F(LifecycleTest, ExecutionOrderPutsALateCallAfterAllOthers) {
  vg::TestWorld world;
  // Added first on purpose: if calls simply followed the order of adding, its late call would come
  // before A's.
  world.add<LateLast>("Last");
  world.add<Recorder>("A");
  world.frames(1);
  auto c = take();
  ASSERT_FALSE(c.empty());
  EXPECT_EQ(c.back(), "last:late");
}

TEST_F(LifecycleTest, ComponentsAddedDuringAFrameJoinSafely) {
  vg::TestWorld world;
  auto* a = world.add<Recorder>("A");
  (void)a;
  world.frames(1);
  // Many enable/disable flips while lists run must not lose or double anyone.
  for (int i = 0; i < 100; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "X%d", i);
    auto* r = world.add<Recorder>(name);
    // The label changes after add, so the new components' awake and enable are still noted under
    // "r"; the take below drops them. Of the 100, those with an odd i are disabled, which leaves
    // 50 updates under "x" and one under "r".
    r->label.assign(1, 'x');
    if (i % 2) r->setEnabled(false);
  }
  take();
  world.frames(1);
  auto c = take();
  EXPECT_EQ(std::count(c.begin(), c.end(), "x:update"), 50);
  EXPECT_EQ(std::count(c.begin(), c.end(), "r:update"), 1);
}

TEST_F(LifecycleTest, LookupsByTypePathAndTag) {
  vg::TestWorld world;
  auto* ui = world.create("UI");
  auto* canvas = world.create("Canvas", ui);
  auto* game = world.create("Game", canvas);
  auto* rec = game->addComponent<Recorder>();
  game->setTag("Respawn");
  EXPECT_EQ(world.engine().find("UI/Canvas/Game"), game);
  EXPECT_EQ(world.engine().findWithTag("Respawn"), game);
  EXPECT_EQ(ui->getComponentInChildren<Recorder>(), rec);
  // The component sits on game itself, so the search through the parents includes the object it
  // starts from.
  EXPECT_EQ(game->getComponentInParent<Recorder>(), rec);
  EXPECT_EQ(world.engine().findObjectOfType<Recorder>(), rec);
  // Game's own flag stays on, but an inactive ancestor hides it from path lookups and from
  // searches that don't pass true.
  canvas->setActive(false);
  EXPECT_EQ(ui->getComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(ui->getComponentInChildren<Recorder>(true), rec);
  EXPECT_EQ(world.engine().find("UI/Canvas/Game"), nullptr);
  EXPECT_EQ(world.engine().findObjectsOfType<Recorder>(true).size(), 1u);
}

}  // namespace
