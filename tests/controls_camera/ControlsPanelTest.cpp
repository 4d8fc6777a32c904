/*
 * Checks which on-screen control panel is showing after vehicle, type or sub-panel requests, and
 * where axis and button values come from. ControlsUi builds the panels under an inactive root;
 * show() then activates it and runs a frame, so a test can change the setup in between. After that
 * the tests act through the static Controls calls and read the result from the manager and the
 * objects' active flags. The input source is static too and outlives a test, which is why tests
 * that change it finish on Both. The last two tests cover the Back key and the packaged touch
 * template, without ControlsUi.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "controls_camera/BackButton.h"
#include "controls_camera/BikeControlPanel.h"
#include "controls_camera/CarControlPanel.h"
#include "controls_camera/Controls.h"
#include "controls_camera/ControlsPanelManager.h"
#include "controls_camera/IPlayerGetOut.h"
#include "controls_camera/SubCharacterPanel.h"
#include "controls_camera/SubPanelsController.h"
#include "core/MenuPanelManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

using namespace Game::GlobalComponent;
using Game::Vehicle::VehicleType;

namespace {

// The in-game controls root: a character panel with on-foot and flying
// sub-panels (first open), and car, bike and tank panels.
struct ControlsUi {
  vg::TestWorld world;
  vg::SceneObject* root;
  SubPanelsController* character;
  vg::SceneObject* foot;
  vg::SceneObject* fly;
  ControlPanel* car;
  BikeControlPanel* bike;
  vg::SceneObject* getOut;
  ControlsPanelManager* manager;

  template <class T>
  T* panel(const char* name, ControlsType type) {
    vg::SceneObject* o = world.create(name, root);
    o->addComponent<vg::Animator>();
    T* p = o->addComponent<T>();
    // Set while the root is still inactive, so the type is in place before the manager starts;
    // GetControlPanel() looks panels up by it.
    p->ControlsType = type;
    return p;
  }

  // The root stays inactive while the tree is built, so a creation error surfaces in show() and
  // not here. With withFirst false the menu gets no FirstOpen, and the test has to supply one.
  explicit ControlsUi(bool withFirst = true) {
    root = world.create("Controls");
    root->setActive(false);
    auto* menu = root->addComponent<MenuPanelManager>();
    character = panel<SubPanelsController>("Character", ControlsType::Character);
    foot = world.create("Foot", &character->object());
    fly = world.create("Fly", &character->object());
    foot->addComponent<SubCharacterPanel>();
    fly->addComponent<SubCharacterPanel>()->ControlsType = ControlsType::Character;
    fly->setActive(false);
    // The order gives the index that SetControlsSubPanel takes: 0 is on foot, 1 is flying.
    character->ControlPanels = {vg::Ref<vg::SceneObject>(foot), vg::Ref<vg::SceneObject>(fly)};
    car = panel<CarControlPanel>("Car", ControlsType::Car);
    bike = panel<BikeControlPanel>("Bike", ControlsType::Bike);
    // The bike test stops at 0.5 s and at 1.5 s, one on each side of this length.
    bike->GetInAnimationLength = 1.0f;
    getOut = world.create("GetOut", &bike->object());
    // Starts hidden, so finding it active later proves that the bike panel showed it.
    getOut->setActive(false);
    bike->GetOutButton = getOut;
    if (withFirst) menu->FirstOpen = character->GetPanelAnimator();
    manager = root->addComponent<ControlsPanelManager>();
  }
  void show() {
    root->setActive(true);
    world.frames(1);
  }
};

// Says yes to getting out at any moment, which leaves the bike panel's own timing as the thing
// under test.
struct GetOutAllowed : vg::Component, IPlayerGetOut {
  VG_TYPE(GetOutAllowed)
  bool IsPossibleGetOut() const override { return true; }
};
void GetOutAllowed::describe(vg::TypeBuilder<GetOutAllowed>&) {}

}  // namespace

#include "engine/core/Reflect.h"
VG_REGISTER(GetOutAllowed, "TestGetOutAllowed")

TEST(ControlsPanelManager, OpensThePanelThatTheMenuOpensFirst) {
  ControlsUi ui;
  ui.show();
  EXPECT_EQ(ui.manager->ActivePanel(), ui.character);
  EXPECT_EQ(ControlsPanelManager::Instance(), ui.manager);
}

TEST(ControlsPanelManager, AFirstPanelWithoutAControlPanelStopsCreation) {
  ControlsUi ui(false);
  vg::SceneObject* plain = ui.world.create("Plain", ui.root);
  // This object has an Animator, which is enough for the menu to open it, but no ControlPanel for
  // the manager to make active.
  ui.root->getComponent<MenuPanelManager>()->FirstOpen = plain->addComponent<vg::Animator>();
  try {
    ui.show();
    FAIL() << "expected an argument error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Can't find ControlPanel component or MenuPanelManager");
  }
}

TEST(Controls, VehiclesPickTheirPanelAndBoatsAndPlanesLeaveItInPlace) {
  struct Case {
    VehicleType vehicle;
    const char* expected;
  };
  // The rows share one UI, so a request that changes nothing expects the panel left by the row
  // before. Tank follows Bicycle and therefore expects "Bike"; the final Car row shows that
  // switching still works after an ignored request.
  const Case cases[] = {{VehicleType::Car, "Car"},   {VehicleType::Boat, "Car"},
                        {VehicleType::Plane, "Car"}, {VehicleType::Any, "Car"},
                        {VehicleType::None, "Car"},  {VehicleType::Bicycle, "Bike"},
                        {VehicleType::Tank, "Bike"},  // no tank panel here: ignored
                        {VehicleType::Car, "Car"}};
  ControlsUi ui;
  ui.show();
  for (const Case& c : cases) {
    Controls::SetControlsByVehicle(c.vehicle);
    ASSERT_NE(ui.manager->ActivePanel(), nullptr);
    EXPECT_EQ(ui.manager->ActivePanel()->object().name(), c.expected)
        << static_cast<int>(c.vehicle);
  }
}

TEST(Controls, FlyingSubPanelFromTheCarSwitchesPanelThenSubPanelOnce) {
  ControlsUi ui;
  ui.show();
  Controls::SetControlsByType(ControlsType::Car);
  // No frame has run since the request: the old panel is switched off within the call itself.
  EXPECT_FALSE(ui.character->object().activeSelf());

  // One call has to do both steps here, since the car panel is active and the character panel
  // still stands at sub-panel 0.
  Controls::SetControlsSubPanel(ControlsType::Character, 1);
  EXPECT_EQ(ui.manager->ActivePanel(), ui.character);
  EXPECT_TRUE(ui.character->object().activeSelf());
  EXPECT_TRUE(ui.fly->activeSelf());
  EXPECT_FALSE(ui.foot->activeSelf());

  // Asking again for the sub-panel already shown must not toggle it off or move the index.
  Controls::SetControlsSubPanel(ControlsType::Character, 1);
  EXPECT_TRUE(ui.fly->activeSelf());
  EXPECT_EQ(ui.character->CurrentPanelIndex(), 1);
}

TEST(Controls, ASubPanelIndexPastTheListIsIgnored) {
  ControlsUi ui;
  ui.show();
  // The list holds two entries, so 2 is the first index out of range. The on-foot sub-panel must
  // survive the request.
  Controls::SetControlsSubPanel(ControlsType::Character, 2);
  EXPECT_EQ(ui.character->CurrentPanelIndex(), 0);
  EXPECT_TRUE(ui.foot->activeSelf());
}

TEST(ControlsPanelManager, SubPanelsAreNotRegisteredUnderTheirType) {
  // The flying sub-panel says Character too; only the controller is that type's panel.
  ControlsUi ui;
  ui.show();
  EXPECT_EQ(ui.manager->GetControlPanel(ControlsType::Character), &ui.character->transform());
  // A type that no panel carries gives null, so callers have to check the result.
  EXPECT_EQ(ui.manager->GetControlPanel(ControlsType::Mech), nullptr);
}

TEST(BikeControlPanel, LeavingBeforeTheGetInAnimationEndsNeverShowsGetOut) {
  ControlsUi ui;
  ui.show();
  ui.world.add<GetOutAllowed>("Hero");
  Controls::SetControlsByType(ControlsType::Bike);
  // Half of the one-second animation: the button is still pending when the car panel takes over.
  ui.world.seconds(0.5f);
  Controls::SetControlsByType(ControlsType::Car);
  // Runs well past the moment the button was due, so a timer left over from the first visit would
  // show up here.
  ui.world.seconds(2.0f);
  EXPECT_FALSE(ui.getOut->activeSelf());

  // The second visit stays 1.5 s, past the full length. It proves that the button can appear, so
  // the check above did not pass for lack of a working setup.
  Controls::SetControlsByType(ControlsType::Bike);
  ui.world.seconds(1.5f);
  EXPECT_TRUE(ui.getOut->activeSelf());
}

TEST(Controls, SourceChoosesKeysTouchOrBoth) {
  vg::TestWorld world;
  vg::Input& in = vg::Input::current();
  in.virtualInput().registerAxis("Horizontal");
  // Touch pulls left while the D key pulls right, so the sign of the result tells which source was
  // read.
  in.virtualInput().setAxis("Horizontal", -0.4f);
  in.keyEvent(vg::Key::D, true);
  in.keyEvent(vg::Key::Space, true);
  // Holding the keys for a second gives the key axis time to reach its full 1.0.
  world.seconds(1.0f);
  struct Case {
    ControlsSource source;
    float horizontal;
    bool jump;
  };
  // With Both, the axis reads 1.0 and not the sum 0.6: the keyboard value wins over the touch
  // value of -0.4.
  for (const Case& c :
       {Case{ControlsSource::Keyboard, 1.0f, true}, Case{ControlsSource::Touch, -0.4f, false},
        Case{ControlsSource::Both, 1.0f, true}}) {
    Controls::Source = c.source;
    EXPECT_FLOAT_EQ(Controls::GetAxis("Horizontal"), c.horizontal) << static_cast<int>(c.source);
    EXPECT_EQ(Controls::GetButton("Jump"), c.jump) << static_cast<int>(c.source);
  }
  Controls::Source = ControlsSource::Both;
  // Unknown names read as neutral values and do not throw.
  EXPECT_EQ(Controls::GetAxis("NoSuchAxis"), 0.0f);
  EXPECT_FALSE(Controls::GetButton("NoSuchButton"));
}

TEST(Controls, TheMapPadAxesComeFromTheTouchControlsOnly) {
  vg::TestWorld world;
  Controls::Source = ControlsSource::Both;
  // The override feeds the ordinary input side. Nothing sets the touch axis of that name, so 0 is
  // expected even with Both.
  vg::Input::current().setAxisOverride("Horizontal_Map", 1.0f);
  world.frames(1);
  EXPECT_EQ(Controls::GetAxis("Horizontal_Map"), 0.0f);
  vg::Input::current().clearAxisOverride("Horizontal_Map");
}

TEST(ControlsPanelManager, KeyboardOnlyHidesTheOnScreenControls) {
  ControlsUi ui;
  // Has to be set before show(), because the manager applies its source when it starts.
  ui.manager->InputSource = ControlsSource::Keyboard;
  ui.show();
  auto* group = ui.root->getComponent<vg::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->alpha, 0.0f);
  // Being transparent is not enough: an invisible group that still blocked raycasts would swallow
  // clicks meant for what lies behind it.
  EXPECT_FALSE(group->blocksRaycasts);
  Controls::SetSource(ControlsSource::Touch);
  EXPECT_EQ(group->alpha, 1.0f);
  Controls::SetSource(ControlsSource::Both);
}

TEST(BackButton, OnlyTheLastEnabledBackButtonTakesTheBackKey) {
  vg::TestWorld world;
  int first = 0, second = 0;
  auto* a = world.create("A")->addComponent<vg::Button>();
  a->onClick.addListener([&] { ++first; });
  a->object().addComponent<BackButton>();
  auto* b = world.create("B")->addComponent<vg::Button>();
  b->onClick.addListener([&] { ++second; });
  b->object().addComponent<BackButton>();

  // Press and release each get their own frame, so that every call counts as a fresh key press.
  auto back = [&] {
    vg::Input::current().keyEvent(vg::Key::Escape, true);
    world.frames(1);
    vg::Input::current().keyEvent(vg::Key::Escape, false);
    world.frames(1);
  };
  back();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  BackButton::ChangeBackButtonsStatus(false);  // the quest-complete panel is up
  back();
  EXPECT_EQ(second, 1);
  BackButton::ChangeBackButtonsStatus(true);

  // With B inactive the key falls back to A, the button enabled before it: first rises to 1 and
  // second stays at 1.
  b->object().setActive(false);
  back();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST(TouchControlsTemplate, LoadsWithTheOnFootPanelOpenAndTheStickLive) {
  vg::TestWorld world;
  vg::SceneObject* tpl = world.engine().templates().get("TouchControls");
  ASSERT_NE(tpl, nullptr);
  vg::SceneObject* ui = world.engine().instantiate(*tpl);
  world.frames(2);
  auto* manager = ui->getComponentInChildren<ControlsPanelManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->ActivePanel(), nullptr);
  EXPECT_EQ(manager->ActivePanel()->GetPanelType(), ControlsType::Character);
  // The template's touch controls must have registered these axes themselves, as the test
  // registers none.
  EXPECT_TRUE(vg::Input::current().virtualInput().axisExists("Horizontal"));
  EXPECT_TRUE(vg::Input::current().virtualInput().axisExists("Horizontal_R"));
  Controls::SetControlsByVehicle(VehicleType::Car);
  EXPECT_EQ(manager->ActivePanel()->GetPanelType(), ControlsType::Car);
}
