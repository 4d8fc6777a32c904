/*
 * Feeds the input hub through virtual axes and buttons and checks what its typed slots hold
 * afterwards. A test puts values on the virtual pad and calls GameUpdate, which lets the current
 * preset fill the slots. It then reads them with GetInput, whose second argument comes back when a
 * slot is invalid or holds another type. Enabled decides whether a preset's update may fill a
 * slot, and Valid tells whether there is a value to read. Nothing pressed reaches a slot before
 * the next update, so the order press, update, read matters throughout.
 */
#include <gtest/gtest.h>

#include "controls_camera/CameraInstance.h"
#include "controls_camera/Controls.h"
#include "controls_camera/CursorLocking.h"
#include "controls_camera/CustomInput.h"
#include "controls_camera/FPSInput.h"
#include "controls_camera/InputManager.h"
#include "controls_camera/InputWrapper.h"
#include "controls_camera/ThirdPersonInput.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"

using namespace Game::Character::Input;

namespace {
// A hub made the way the game makes it, fed through the virtual axes.
struct Hub {
  vg::TestWorld world;
  InputManager* hub;
  Hub() {
    // These two are static and outlive a test, so they are set each time, before the hub is
    // fetched. A test that locks the cursor therefore can't change the rotation input of the next
    // one.
    Game::GlobalComponent::Controls::Source = Game::GlobalComponent::ControlsSource::Both;
    Game::Character::Utils::CursorLocking::IsLocked = false;
    hub = InputManager::Instance();
  }
  // The time scale is global to the engine. Without this a test that slows or stops time would
  // pass its scale on to whatever runs next.
  ~Hub() { vg::Time::setTimeScale(1.0f); }
  vg::VirtualInput& pad() { return vg::Input::current().virtualInput(); }
  // Nothing here releases the button, so it counts as held for every later update of the same
  // test.
  void press(const std::string& button) { pad().setButtonDown(button); }
  // Runs the engine's frame first and the hub's update after it. Tests that only need the slots
  // refilled call GameUpdate directly.
  void frame() {
    world.frames(1);
    hub->GameUpdate();
  }
};
}  // namespace

TEST(InputManager, InstanceIsCameraInputUnderTheCameraRootWithTheGamePreset) {
  Hub h;
  ASSERT_NE(h.hub, nullptr);
  EXPECT_EQ(h.hub->object().name(), "CameraInput");
  EXPECT_EQ(h.hub->transform().parent(),
            &Game::Character::Utils::CameraInstance::GetCameraRoot()->transform());
  EXPECT_EQ(InputManager::Instance(), h.hub);
  ASSERT_NE(h.hub->GetInputPresetCurrent(), nullptr);
  EXPECT_EQ(h.hub->GetInputPresetCurrent()->PresetType(), InputPreset::ThirdPerson);
  // The hub exists and has its preset at once, but it reports itself valid only after a frame and
  // an update have run.
  EXPECT_FALSE(h.hub->IsValid);
  h.frame();
  EXPECT_TRUE(h.hub->IsValid);
}

TEST(InputManager, SlotsStartEnabledInvalidAndTyped) {
  Hub h;
  const InputArray& slots = h.hub->GetInputArray();
  ASSERT_EQ(slots.size(), 19u);
  for (int i = 0; i < 19; ++i) {
    // A slot's index equals the number of its InputType, so the array can be indexed by the enum.
    // Inserting an enum value in the middle would shift the slots after it.
    EXPECT_EQ(static_cast<int>(slots[i].Type), i);
    EXPECT_FALSE(slots[i].Valid);
    EXPECT_TRUE(slots[i].Enabled);
  }
}

TEST(InputManager, ThirdPersonPresetMapsButtonsToSlots) {
  Hub h;
  struct Case {
    const char* button;
    InputType slot;
  } cases[] = {{"Aim", InputType::Aim},
               {"Fire", InputType::Fire},
               {"Crouch", InputType::Crouch},
               {"Walk", InputType::Walk},
               {"Jump", InputType::Jump},
               {"Sprint", InputType::Sprint},
               {"Jab", InputType::MeleeArm},
               {"Cross", InputType::MeleeFoot},
               {"ShootRope", InputType::ShootRope},
               {"Fly", InputType::Fly},
               {"Action", InputType::Action},
               {"Reset", InputType::Reset}};
  // All buttons are held together and one update follows, so a button that filled a neighbour's
  // slot instead of its own would leave a gap.
  for (const Case& c : cases) h.press(c.button);
  h.hub->GameUpdate();
  for (const Case& c : cases) {
    EXPECT_TRUE(h.hub->GetInput(c.slot).Valid) << c.button;
    // The default is false, so true can only come from the slot itself.
    EXPECT_TRUE(h.hub->GetInput<bool>(c.slot, false)) << c.button;
  }
  // Not this preset's slots.
  for (InputType t : {InputType::Pan, InputType::Zoom, InputType::Die, InputType::WaypointPos})
    EXPECT_FALSE(h.hub->GetInput(t).Valid);
}

TEST(InputManager, RotateComesFromTheRightStickElseTheLockedMouse) {
  Hub h;
  // Both sources are given different values to show which one wins: a stick at 0.3 beats a mouse
  // at 0.9 even with the cursor locked.
  h.pad().setAxis("Horizontal_R", 0.3f);
  h.pad().setAxis("Mouse X", 0.9f);
  Game::Character::Utils::CursorLocking::IsLocked = true;
  h.hub->GameUpdate();
  EXPECT_EQ(h.hub->GetInput<vg::Vec2>(InputType::Rotate, {}), (vg::Vec2{0.3f, 0}));
  // With the stick back at zero the mouse value 0.9 is taken, but only while the cursor is locked.
  // Once it is unlocked, the same mouse axis gives zero.
  h.pad().setAxis("Horizontal_R", 0.0f);
  h.hub->GameUpdate();
  EXPECT_EQ(h.hub->GetInput<vg::Vec2>(InputType::Rotate, {}), (vg::Vec2{0.9f, 0}));
  Game::Character::Utils::CursorLocking::IsLocked = false;
  h.hub->GameUpdate();
  EXPECT_EQ(h.hub->GetInput<vg::Vec2>(InputType::Rotate, {}), (vg::Vec2{0, 0}));
}

TEST(InputManager, DisabledGroupKeepsItsSlotsInvalidWhileHeld) {
  Hub h;
  // Switched off before the update, so the held Jump is never written to its slot. Aim belongs to
  // another group and still gets through.
  h.hub->EnableInputGroup(InputGroup::Character, false);
  h.press("Jump");
  h.press("Aim");
  h.hub->GameUpdate();
  EXPECT_FALSE(h.hub->GetInput(InputType::Jump).Valid);
  EXPECT_FALSE(h.hub->GetInput<bool>(InputType::Jump, false));
  EXPECT_TRUE(h.hub->GetInput<bool>(InputType::Aim, false));  // CameraMove stays on
  // The button was held all along, so turning the group back on needs no new press: the next
  // update fills the slot.
  h.hub->EnableInputGroup(InputGroup::Character, true);
  h.hub->GameUpdate();
  EXPECT_TRUE(h.hub->GetInput<bool>(InputType::Jump, false));
}

TEST(InputManager, EnableInputGroupCoversTheGroupsSlots) {
  // The range is inclusive at both ends. 0 to -1 is an empty range: None and a number outside the
  // enum switch nothing off. Slot 18 lies in neither CameraMove nor Character, so only All reaches
  // it.
  struct Case {
    InputGroup group;
    int first, last;  // slots switched off
  } cases[] = {{InputGroup::CameraMove, 0, 5},
               {InputGroup::Character, 6, 17},
               {InputGroup::All, 0, 18},
               {InputGroup::None, 0, -1},
               {static_cast<InputGroup>(9), 0, -1}};
  for (const Case& c : cases) {
    Hub h;
    h.hub->EnableInputGroup(c.group, false);
    for (int i = 0; i < 19; ++i)
      EXPECT_EQ(h.hub->GetInputArray()[i].Enabled, !(i >= c.first && i <= c.last))
          << static_cast<int>(c.group) << " slot " << i;
  }
}

TEST(InputManager, MoveIsDividedByTheTimeScaleAndClamped) {
  // Dividing by the time scale keeps the stick's effect up when time is slowed. 0.5 / 0.25 gives
  // 2, clamped to 1; -0.25 / 0.5 gives -0.5. A scale of 0 can't be divided by, so the stick's 0.5
  // passes unchanged.
  struct Case {
    float timeScale, stick, expected;
  } cases[] = {{0.25f, 0.5f, 1.0f}, {0.0f, 0.5f, 0.5f}, {1.0f, 0.5f, 0.5f}, {0.5f, -0.25f, -0.5f}};
  for (const Case& c : cases) {
    Hub h;
    vg::Time::setTimeScale(c.timeScale);
    h.pad().setAxis("Horizontal", c.stick);
    // The cast is unchecked and relies on the preset the hub starts with being a GameInput, which
    // owns padFilter.
    auto* preset = static_cast<GameInput*>(h.hub->GetInputPresetCurrent());
    preset->padFilter.Reset({c.expected, 0});  // a settled filter shows the input itself
    h.hub->GameUpdate();
    EXPECT_NEAR(h.hub->GetInput<vg::Vec2>(InputType::Move, {}).x, c.expected, 1e-5f) << c.timeScale;
  }
}

TEST(InputManager, SlotsLastOneUpdateOnly) {
  Hub h;
  h.press("Jump");
  h.hub->GameUpdate();
  EXPECT_TRUE(h.hub->GetInput<bool>(InputType::Jump, false));
  // Jump is still held here. The update first invalidates the slots of the one before, and with
  // the group off nothing writes this one again.
  h.hub->EnableInputGroup(InputGroup::Character, false);
  h.hub->GameUpdate();  // invalidated, not rewritten
  EXPECT_FALSE(h.hub->GetInput(InputType::Jump).Valid);
  EXPECT_TRUE(h.hub->GetInput<bool>(InputType::Jump, true));  // the reader's default
}

TEST(InputManager, PresetFollowsTheFieldAtTheNextUpdate) {
  Hub h;
  auto* fps = h.hub->object().addComponent<FPSInput>();
  // Writing the field only asks for a change. The current preset stays as it was until GameUpdate
  // compares the two.
  h.hub->InputPreset = InputPreset::FPS;
  EXPECT_EQ(h.hub->GetInputPresetCurrent()->PresetType(), InputPreset::ThirdPerson);
  h.hub->GameUpdate();
  EXPECT_EQ(h.hub->GetInputPresetCurrent(), fps);

  // The field now names a preset that has no component, so the last working one stays current
  // instead of leaving the hub with none.
  h.hub->InputPreset = InputPreset::Orbit;  // nothing on the object answers it
  h.hub->GameUpdate();
  EXPECT_EQ(h.hub->GetInputPresetCurrent(), fps);
  // Unlike writing the field, this call switches at once, without an update, and brings the field
  // into line.
  h.hub->SetInputPreset(InputPreset::ThirdPerson);
  EXPECT_EQ(h.hub->GetInputPresetCurrent()->PresetType(), InputPreset::ThirdPerson);
  EXPECT_EQ(h.hub->InputPreset, InputPreset::ThirdPerson);
}

TEST(InputManager, FpsPresetAlwaysAims) {
  Hub h;
  auto* fps = h.hub->object().addComponent<FPSInput>();
  // No button is pressed in this test, so a true Aim can only come from this flag.
  fps->AlwaysAim = true;
  h.hub->SetInputPreset(InputPreset::FPS);
  h.hub->GameUpdate();
  EXPECT_TRUE(h.hub->GetInput<bool>(InputType::Aim, false));
  // The default is true, so reading false shows that the slot is valid and holds a released
  // button, unlike Reset, which this preset leaves invalid.
  EXPECT_FALSE(h.hub->GetInput<bool>(InputType::Fire, true));
  EXPECT_FALSE(h.hub->GetInput(InputType::Reset).Valid);
}

TEST(InputManager, CustomValuesStayValidUntilReset) {
  Hub h;
  auto* custom = h.hub->object().addComponent<CustomInput>();
  // This flag being false is what lets pushed values outlive an update; the slots of the other
  // presets are cleared each time.
  EXPECT_FALSE(custom->ResetInputArray);
  h.hub->SetInputPreset(InputPreset::Custom);
  h.hub->EnableInputGroup(InputGroup::Character, false);  // pushed values ignore Enabled
  custom->OnJump(true);
  custom->OnMove({0.5f, 1});
  custom->OnZoom(2);
  // Three updates pass with no further push, and the values must still be there.
  for (int i = 0; i < 3; ++i) h.frame();
  EXPECT_TRUE(h.hub->GetInput<bool>(InputType::Jump, false));
  EXPECT_EQ(h.hub->GetInput<vg::Vec2>(InputType::Move, {}), (vg::Vec2{0.5f, 1}));
  EXPECT_EQ(h.hub->GetInput<float>(InputType::Zoom, 0), 2);
  h.hub->ResetInputArray();
  for (const Input& slot : h.hub->GetInputArray()) EXPECT_FALSE(slot.Valid);
}

TEST(InputManager, SlotOfAnotherKindReadsTheDefault) {
  Hub h;
  h.press("Jump");
  h.hub->GameUpdate();
  // The slot is valid but holds a bool. It isn't converted to 1.0; a read as float gets the
  // caller's 7.
  EXPECT_EQ(h.hub->GetInput<float>(InputType::Jump, 7.0f), 7.0f);
}

TEST(InputManager, DesktopWrapperReadsTheNamedAxesAndNoGestures) {
  Hub h;
  // The override stands in for a real axis and is cleared at the end, so that no forced value
  // stays behind.
  vg::Input::current().setAxisOverride("Horizontal", 0.75f);
  h.frame();
  EXPECT_FALSE(InputWrapper::Mobile);
  EXPECT_FLOAT_EQ(InputWrapper::GetAxis("Horizontal"), 0.75f);
  // Gestures need touch controls, so on the desktop their names read as no movement rather than as
  // an error.
  EXPECT_EQ(InputWrapper::GetZoom("Zoom"), 0.0f);
  EXPECT_EQ(InputWrapper::GetPan("Pan"), (vg::Vec2{}));
  vg::Input::current().clearAxisOverride("Horizontal");
}
