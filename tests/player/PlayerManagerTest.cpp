/*
 * Checks how the player manager takes over the hero found in the scene, swaps him for another
 * model and restores him, and how the setup helpers rewire hands and buttons. The manager tests
 * share a world holding a default hero, a skin template and a listener that logs the swap steps in
 * order. A swap hides the default hero but destroys a skin, and destruction takes effect only
 * after a frame, so those checks run a frame first. The setup tests call the static helpers
 * directly on small hierarchies, where object names and paths have to match those the helpers look
 * up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls_camera/CameraManager.h"
#include "controls_camera/ControlPanel.h"
#include "controls_camera/ControlsPanelManager.h"
#include "core/IPlayerLocator.h"
#include "economy/StatsManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanRig.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"
#include "player/AnimationController.h"
#include "player/CharacterStatDisplay.h"
#include "player/IPlayerRagdollSource.h"
#include "player/IPlayerSwapListener.h"
#include "player/Player.h"
#include "player/PlayerInitializer.h"
#include "player/PlayerManager.h"
#include "player/PlayerSetuper.h"
#include "player/PlayerSetuperHelper.h"
#include "player/SurfaceSensor.h"

namespace PlayerManagerTests {
// Draws nothing; the tests only care which object a hero's health points to.
class Bar : public CharacterStatDisplay {
  VG_TYPE(Bar)
 public:
  void UpdateDisplayValue() override {}
  void OnChanged(float) override {}
};
}  // namespace PlayerManagerTests

void PlayerManagerTests::Bar::describe(vg::TypeBuilder<Bar>& b) {
  b.inherit<CharacterStatDisplay>();
}
VG_REGISTER(PlayerManagerTests::Bar, "Tests.PlayerManagerBar")

namespace {

using Game::Character::CameraManager;
using Game::GlobalComponent::ControlPanel;
using Game::GlobalComponent::ControlsPanelManager;
using Game::GlobalComponent::ControlsType;

// Notes the swap steps it is told about.
struct SwapSpy : IPlayerSwapListener {
  // One shared list keeps the order across all the callbacks, which separate counters could not
  // show.
  std::vector<std::string> calls;
  // Registration is tied to the object's lifetime, so no pointer to a destroyed listener stays
  // behind between tests.
  SwapSpy() { Register(this); }
  ~SwapSpy() override { Unregister(this); }
  void BeforePlayerSwap() override { calls.push_back("before"); }
  void OnPlayerModelRemoved() override { calls.push_back("removed"); }
  void OnSetUpManagers(PlayerSetuperHelper&, vg::SceneObject*) override {
    calls.push_back("managers");
  }
  void OnSetUpUI(PlayerSetuperHelper&, PlayerSetuperHelper&, vg::SceneObject*) override {
    calls.push_back("ui");
  }
  void AfterPlayerSwap(PlayerSetuperHelper&) override { calls.push_back("after"); }
};

// One hero model on root: body, sensor, rig, animator, the parts and the setup component.
PlayerSetuperHelper* BuildHero(vg::SceneObject& root) {
  // Used for both the scene hero and the skin template, so the two have the same parts and differ
  // only in what the caller sets afterwards through the returned helper.
  root.setTag("Player");
  root.setLayer(vg::layers::nameToLayer("Character"));
  auto* capsule = root.addComponent<vg::CapsuleCollider>();
  capsule->radius = 0.3f;
  capsule->height = 1.8f;
  auto* body = root.addComponent<vg::Rigidbody>();
  // This world has no ground. Without gravity the hero stays exactly where he is put, which the
  // exact position comparisons rely on.
  body->useGravity = false;
  body->setFreezeRotation(true);
  root.addComponent<SurfaceSensor>();
  vg::HumanRig::build(root, false);
  root.addComponent<vg::Animator>()->setController("Hero");
  root.addComponent<AnimationController>();
  auto* player = root.addComponent<Player>();
  // Only names are stored here; the templates themselves are created by the world below.
  player->Ragdoll = vg::TemplateRef("TestRagdoll");
  player->RagdollWakeUper = vg::TemplateRef("TestWakeUper");
  root.addComponent<PlayerInitializer>();
  return root.addComponent<PlayerSetuperHelper>();
}

// The default hero under the packaged camera rig, with a second model as a template.
struct AssemblyWorld {
  vg::TestWorld world;
  // Declared after the world, so it is destroyed first and unregisters while the world still
  // exists.
  SwapSpy spy;
  vg::SceneObject* hero = nullptr;
  Player* player = nullptr;
  AnimationController* anim = nullptr;
  PlayerManager* manager = nullptr;
  PlayerManagerTests::Bar* healthBar = nullptr;
  std::vector<vg::SceneObject*> ropeButtons, flyButtons;

  AssemblyWorld() {
    world.engine().scenes().registerScene("AssemblyScene", R"({"objects": [
      {"name": "PoolManager", "components": [{"type": "PoolManager"}]},
      {"template": "GameCamera"}
    ]})");
    // The pool and the camera come from a loaded scene, and a frame is run so that both are up
    // before the heroes are built.
    world.engine().scenes().loadScene("AssemblyScene", vg::LoadMode::Additive);
    world.frames(1);
    vg::SceneObject* ragdoll = world.engine().templates().create("TestRagdoll");
    vg::SceneObject* metarig = vg::HumanRig::build(*ragdoll, false);
    vg::SceneObject& hips = metarig->transform().find("hips")->object();
    hips.addComponent<vg::SphereCollider>()->radius = 0.15f;
    hips.addComponent<vg::Rigidbody>()->useGravity = false;
    world.engine().templates().create("TestWakeUper");

    vg::SceneObject* skin = world.engine().templates().create("TestSkin");
    PlayerSetuperHelper* skinHelper = BuildHero(*skin);
    // The skin has a rope and no flight, while the default hero has neither, so the rope buttons
    // show which of them is current.
    skinHelper->Rope = true;
    skinHelper->CollisionConfigName = "Transformer";

    hero = world.create("Hero");
    BuildHero(*hero);
    player = hero->getComponent<Player>();
    anim = hero->getComponent<AnimationController>();
    healthBar = world.add<PlayerManagerTests::Bar>("HealthBar");
    player->Health.StatDisplay = healthBar;
    // The buttons and the health bar are given to the default hero alone. The skin starts without
    // them, so anything it has after a swap was handed over.
    for (int i = 0; i < 2; ++i) {
      ropeButtons.push_back(world.create("RopeButton"));
      flyButtons.push_back(world.create("FlyButton"));
      anim->ShootRopeButtons.emplace_back(ropeButtons.back());
      anim->FlyInputs.emplace_back(flyButtons.back());
    }
    // Added last, because it assembles itself around a hero who must already be complete. The two
    // frames let that assembly finish.
    manager = world.add<PlayerManager>("PlayerManager");
    world.frames(2);
  }

  vg::SceneObject* CameraTarget() const { return CameraManager::Instance()->CameraTarget.get(); }
};

TEST(PlayerManager, AssemblesTheSceneHeroWithAHiddenRagdoll) {
  AssemblyWorld w;
  PlayerManager* pm = w.manager;
  EXPECT_EQ(PlayerManager::Instance(), pm);
  EXPECT_EQ(pm->Player(), w.player);
  EXPECT_EQ(pm->DefaulPlayer(), w.player);
  EXPECT_EQ(pm->AnimationController(), w.anim);
  EXPECT_EQ(pm->CurrentInstance(), w.hero);
  EXPECT_TRUE(pm->IsOriginalPlayer());
  EXPECT_TRUE(pm->PlayerIsDefault());
  EXPECT_FALSE(pm->IsGettingInOrOut());
  EXPECT_FALSE(pm->WeaponIsRecharging());  // no weapon controller yet
  EXPECT_EQ(pm->PlayerAsTarget(), w.player);

  // The initialiser ran: the hero took its health from the shipped table.
  StatsManager* stats = w.player->Stats();
  ASSERT_NE(stats, nullptr);
  // Comparing with the table alone would also pass if both values were 0, so the next line
  // requires a positive maximum.
  EXPECT_EQ(w.player->Health.Max, stats->GetPlayerStat(StatsList::Health));
  EXPECT_GT(w.player->Health.Max, 0.0f);

  vg::SceneObject* ragdoll = pm->DefaultRagdoll();
  ASSERT_NE(ragdoll, nullptr);
  // The ragdoll is made in advance and kept switched off until it is needed.
  EXPECT_FALSE(ragdoll->activeSelf());
  EXPECT_EQ(pm->PlayerRagdoll(), ragdoll);

  // Found by the parts that only know the interfaces.
  auto* locator = w.world.engine().findObjectOfType<IPlayerLocator>();
  ASSERT_NE(locator, nullptr);
  EXPECT_EQ(locator->PlayerObject(), w.hero);
  auto* source = w.world.engine().findObjectOfType<IPlayerRagdollSource>(true);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->PlayerRagdoll(), ragdoll);
}

TEST(PlayerManager, ResetWhileTheDefaultHeroIsCurrentChangesNothing) {
  AssemblyWorld w;
  w.hero->transform().setPosition({3.0f, 0.0f, 4.0f});
  vg::SceneObject* ragdoll = w.manager->DefaultRagdoll();
  vg::SceneObject* target = w.CameraTarget();
  // Health is taken 10 below its current value, so a second initialisation that refilled it would
  // be noticed.
  const float health = w.player->Health.Current - 10.0f;
  w.player->Health.Set(health);

  w.manager->ResetPlayer();
  // Not even the first step may be announced, since listeners would otherwise react to a swap that
  // does not happen.
  EXPECT_TRUE(w.spy.calls.empty());
  EXPECT_EQ(w.hero->transform().position(), vg::Vec3(3.0f, 0.0f, 4.0f));
  EXPECT_EQ(w.player->Health.Current, health);  // not initialised again
  EXPECT_EQ(w.CameraTarget(), target);

  // Objects marked for destruction live until the frame ends, so only now does being alive prove
  // that the hero and ragdoll were kept.
  w.world.frames(1);
  EXPECT_EQ(w.manager->CurrentInstance(), w.hero);
  EXPECT_TRUE(w.hero->activeSelf());
  EXPECT_EQ(w.manager->PlayerRagdoll(), ragdoll);
  EXPECT_TRUE(ragdoll->alive());
}

TEST(PlayerManager, SwitchingToASkinAndBackRewiresTheHero) {
  AssemblyWorld w;
  w.hero->transform().setPosition({2.0f, 0.0f, 1.0f});
  vg::SceneObject* defaultRagdoll = w.manager->DefaultRagdoll();

  // The template is passed, not an instance; the manager makes its own copy, read back on the next
  // line.
  w.manager->SwitchPlayer(*w.world.engine().templates().get("TestSkin"));
  vg::SceneObject* skin = w.manager->CurrentInstance();
  ASSERT_NE(skin, w.hero);
  EXPECT_FALSE(w.hero->activeSelf());  // the default hero is kept, hidden
  // The skin appears where the default hero stood, and on the way back the hero takes over the
  // skin's last position.
  EXPECT_EQ(skin->transform().position(), vg::Vec3(2.0f, 0.0f, 1.0f));
  Player* skinPlayer = skin->getComponent<Player>();
  EXPECT_EQ(w.manager->Player(), skinPlayer);
  EXPECT_FALSE(w.manager->PlayerIsDefault());
  EXPECT_FALSE(w.manager->IsOriginalPlayer());
  EXPECT_EQ(w.manager->DefaulPlayer(), w.player);
  EXPECT_EQ(w.CameraTarget(), skin);
  EXPECT_EQ(w.world.engine().findObjectOfType<IPlayerLocator>()->PlayerObject(), skin);
  // The displays and buttons of the default hero serve the skin: rope shown, flight hidden.
  EXPECT_EQ(skinPlayer->Health.StatDisplay.get(), w.healthBar);
  auto* skinAnim = skin->getComponent<AnimationController>();
  // Both rope buttons were handed over from the default hero, as the skin's own list was empty.
  EXPECT_EQ(skinAnim->ShootRopeButtons.size(), 2u);
  for (auto* b : w.ropeButtons) EXPECT_TRUE(b->activeSelf());
  for (auto* b : w.flyButtons) EXPECT_FALSE(b->activeSelf());
  EXPECT_GT(skinPlayer->Health.Max, 0.0f);  // initialised
  // A ragdoll of its own, hidden; the default one hidden and kept.
  vg::SceneObject* skinRagdoll = w.manager->PlayerRagdoll();
  ASSERT_NE(skinRagdoll, nullptr);
  EXPECT_NE(skinRagdoll, defaultRagdoll);
  EXPECT_FALSE(skinRagdoll->activeSelf());
  EXPECT_FALSE(defaultRagdoll->activeSelf());
  // There is no removal step here because the default hero is only hidden. Going back destroys the
  // skin, so the second list has "removed" right after "before".
  EXPECT_EQ(w.spy.calls, (std::vector<std::string>{"before", "managers", "ui", "after"}));

  w.spy.calls.clear();
  // These references turn false once their objects are destroyed, whereas the plain pointers would
  // be left dangling.
  const vg::Ref<vg::SceneObject> skinRef = skin, skinRagdollRef = skinRagdoll;
  skin->transform().setPosition({-4.0f, 0.0f, 6.0f});
  w.manager->ResetPlayer();
  // Read before the frame runs: the position is handed over within the call, and only the
  // destruction waits.
  EXPECT_EQ(w.hero->transform().position(), vg::Vec3(-4.0f, 0.0f, 6.0f));
  w.world.frames(1);
  EXPECT_FALSE(skinRef);  // destroyed
  EXPECT_FALSE(skinRagdollRef);
  EXPECT_EQ(w.manager->CurrentInstance(), w.hero);
  EXPECT_TRUE(w.hero->activeSelf());
  EXPECT_EQ(w.manager->Player(), w.player);
  EXPECT_EQ(w.manager->PlayerRagdoll(), defaultRagdoll);
  EXPECT_EQ(w.CameraTarget(), w.hero);
  for (auto* b : w.ropeButtons) EXPECT_FALSE(b->activeSelf());  // the default model has no rope
  EXPECT_EQ(w.spy.calls,
            (std::vector<std::string>{"before", "removed", "managers", "ui", "after"}));
}

TEST(PlayerManager, SwitchingToATemplateWithoutSetupKeepsTheHero) {
  AssemblyWorld w;
  // An empty template without the setup component, so the switch is refused before the current
  // hero is hidden and before any listener is told.
  vg::SceneObject* bare = w.world.engine().templates().create("Bare");
  w.manager->SwitchPlayer(*bare);
  EXPECT_EQ(w.manager->CurrentInstance(), w.hero);
  EXPECT_TRUE(w.hero->activeSelf());
  EXPECT_TRUE(w.world.log().contains("has no PlayerSetuperHelper"));
  EXPECT_TRUE(w.spy.calls.empty());
}

TEST(PlayerManager, SightLineIsBlockedOnlyByTheMask) {
  AssemblyWorld w;
  PlayerManager* pm = w.manager;
  pm->PlayerSignlineMask = vg::layers::mask({"Default"});
  auto* target = w.world.add<HitEntity>("Target");
  // The hero is at the origin, the wall at z = 5 and the target at z = 10, all on one line.
  target->transform().setPosition({0.0f, 0.0f, 10.0f});
  auto* wall = w.world.create("Wall");
  wall->transform().setPosition({0.0f, 0.0f, 5.0f});
  wall->addComponent<vg::BoxCollider>()->size = {4.0f, 4.0f, 0.2f};
  // A physics step is needed after placing or switching the wall, so that ray tests see its
  // present state.
  w.world.fixedSteps(1);

  struct Case {
    bool wallUp;
    float maxDistance;
    bool seen;
  };
  // With the wall up and a limit of 50 the line meets it at z = 4.9 and the target is hidden. A
  // limit of 3 ends before the wall, so nothing blocks it and the target counts as seen, although
  // it is 10 m away.
  const Case cases[] = {{true, 50.0f, false}, {true, 3.0f, true}, {false, 50.0f, true}};
  for (const auto& c : cases) {
    wall->setActive(c.wallUp);
    w.world.fixedSteps(1);
    EXPECT_EQ(pm->OnPlayerSignline(*target, c.maxDistance), c.seen)
        << c.wallUp << " " << c.maxDistance;
    // The overload without a distance has to agree with the long limit, so it is blocked exactly
    // when the wall is up.
    EXPECT_EQ(pm->OnPlayerSignline(target->transform()), !c.wallUp);
  }
  // The same wall that blocked the view above no longer does so with this radius.
  pm->PlayerSignlineRadius = 3.0f;
  wall->setActive(true);
  w.world.fixedSteps(1);
  EXPECT_TRUE(pm->OnPlayerSignline(*target));
}

TEST(PlayerSetuper, SwitchModelMovesTheHandPlaceholdersOntoTheNewModel) {
  vg::TestWorld world;
  vg::SceneObject* hero = world.create("Hero");
  auto* anim = hero->addComponent<AnimationController>();
  auto* helper = hero->addComponent<PlayerSetuperHelper>();
  vg::SceneObject* oldModel = world.create("OldModel", hero);
  // A small offset that differs from zero, so the new model can be seen to take over the old one's
  // local placement.
  oldModel->transform().setLocalPosition({0.0f, 0.1f, 0.0f});
  vg::HumanRig::build(*oldModel, false);
  anim->CharacterModel = oldModel;
  vg::Transform* oldHand = oldModel->transform().find(PlayerSetuper::RightHandPath);
  ASSERT_NE(oldHand, nullptr);
  // The placeholder hangs on the old model's hand, so it would be destroyed together with that
  // model if it were not moved first.
  vg::SceneObject* weapons = world.create("WeaponsPlaceholder", &oldHand->object());
  weapons->transform().setLocalPosition({0.05f, 0.0f, 0.02f});
  world.create("LeftWeaponsPlaceholder",
               &oldModel->transform().find(PlayerSetuper::LeftHandPath)->object());

  vg::SceneObject* prefab = world.engine().templates().create("NewModel");
  vg::HumanRig::build(*prefab, false);
  const vg::Ref<vg::SceneObject> oldRef = oldModel;
  vg::SceneObject* model = PlayerSetuper::SwitchModel(*helper, *prefab, *oldModel);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->transform().parent(), &hero->transform());
  EXPECT_EQ(model->transform().localPosition(), vg::Vec3(0.0f, 0.1f, 0.0f));
  EXPECT_EQ(anim->CharacterModel.get(), model);
  // The very same object must now hang under the new right hand with its local offset unchanged. A
  // copy would break references that others hold to it.
  EXPECT_EQ(weapons->transform().parent(), model->transform().find(PlayerSetuper::RightHandPath));
  EXPECT_EQ(weapons->transform().localPosition(), vg::Vec3(0.05f, 0.0f, 0.02f));
  EXPECT_NE(
      model->transform().find(std::string(PlayerSetuper::LeftHandPath) + "/LeftWeaponsPlaceholder"),
      nullptr);
  // Lets the old model's destruction happen, after which the placeholder must still be alive.
  world.frames(1);
  EXPECT_FALSE(oldRef);  // destroyed
  EXPECT_TRUE(weapons->alive());
}

// The in-game UI root with the on-foot buttons and the vehicle panels.
struct PanelsUi {
  vg::TestWorld world;
  vg::SceneObject* ui = nullptr;
  vg::SceneObject* transformation = nullptr;
  vg::SceneObject* getIn = nullptr;
  std::vector<std::pair<ControlsType, vg::SceneObject*>> panels;

  // Builds the hierarchy by name, since the code under test finds its buttons through these names.
  // Renaming an object here would break that lookup.
  PanelsUi() {
    ui = world.create("UI");
    vg::SceneObject* canvas = world.create("Canvas", ui);
    vg::SceneObject* game = world.create("Game", canvas);
    vg::SceneObject* controls = world.create("Controls", game);
    // Kept inactive until all panels and the panel manager are in place, then switched on at the
    // end, so the manager starts with its panels already below it.
    controls->setActive(false);
    vg::SceneObject* character = world.create("Character", controls);
    vg::SceneObject* onGround = world.create("OnGroundControls", character);
    transformation = world.create("Transformation", onGround);
    getIn = world.create("GetInButton", onGround);
    for (ControlsType type : {ControlsType::Moto, ControlsType::Car, ControlsType::Copter,
                              ControlsType::Mech, ControlsType::Tank, ControlsType::Bike}) {
      vg::SceneObject* panel = world.create("Panel", controls);
      panel->addComponent<ControlPanel>()->ControlsType = type;
      world.create("Transformation", panel);
      world.create("GetOutButton", panel);
      panels.emplace_back(type, panel);
    }
    controls->addComponent<ControlsPanelManager>();
    controls->setActive(true);
  }

  bool Shown(vg::SceneObject* panel, const char* child) const {
    // Reads the child's own flag, so a button can count as shown even while its panel is inactive.
    // The child must exist, because the result of the search is used unchecked.
    return panel->transform().find(child)->object().activeSelf();
  }
};

TEST(PlayerSetuper, TransformingModelShowsItsButtonOnTheListedPanelsOnly) {
  struct Case {
    std::vector<ControlsType> listed;
  };
  // Two different selections and an empty one; the empty list stands for a model that does not
  // transform.
  const Case cases[] = {{{ControlsType::Car, ControlsType::Mech, ControlsType::Tank}},
                        {{ControlsType::Moto, ControlsType::Copter}},
                        {{}}};
  for (const auto& c : cases) {
    PanelsUi u;
    auto* helper = u.world.add<PlayerSetuperHelper>("Skin");
    auto* defaults = u.world.add<PlayerSetuperHelper>("Default");
    helper->TransformationControlsPanels = c.listed;
    PlayerSetuper::SetUpUI(*helper, *defaults, u.ui);

    const bool transforms = !c.listed.empty();
    EXPECT_EQ(u.transformation->activeSelf(), transforms);
    // On foot the two buttons exclude each other: a transforming model gets its own button in
    // place of the get-in one.
    EXPECT_EQ(u.getIn->activeSelf(), !transforms);
    for (const auto& [type, panel] : u.panels) {
      if (type == ControlsType::Bike) {  // not one of the switched panels
        EXPECT_TRUE(u.Shown(panel, "Transformation"));
        EXPECT_TRUE(u.Shown(panel, "GetOutButton"));
        continue;
      }
      const bool listed = std::count(c.listed.begin(), c.listed.end(), type) > 0;
      EXPECT_EQ(u.Shown(panel, "Transformation"), listed) << static_cast<int>(type);
      // The transformation button depends on the single panel, but the get-out button depends on
      // the model as a whole. With Moto and Copter listed, the Car panel shows neither of them.
      EXPECT_EQ(u.Shown(panel, "GetOutButton"), !transforms) << static_cast<int>(type);
    }
  }
}

}  // namespace
