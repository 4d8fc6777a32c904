/*
 * Builds a playable scene in the constructor, in a fixed order: pool and camera rig, templates,
 * ground, the hero's components, their initialisation, then input and camera target. Half a second
 * is simulated at the end, so tests start with a hero that has already been running. The helpers
 * then write input slots, add water or read back the state of the player and camera.
 */
#pragma once
// The hero on flat ground under the packaged camera rig, with a test ragdoll
// and wake-up template, driven through the input slots as the touch controls would.
#include <string>

#include "controls_camera/CameraManager.h"
#include "controls_camera/Config.h"
#include "controls_camera/CustomInput.h"
#include "controls_camera/InputManager.h"
#include "core/PoolManager.h"
#include "economy/StatsManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanRig.h"
#include "engine/core/Layers.h"
#include "engine/core/Templates.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"
#include "player/AnimationController.h"
#include "player/Player.h"
#include "player/SurfaceSensor.h"
#include "tests/player/TestWeapons.h"

namespace PlayerTests {

// The pointers are borrowed from the world, which owns the objects. The weapons pointer stays null
// unless weapons were asked for.
struct HeroWorld {
  vg::TestWorld world;
  vg::SceneObject* hero = nullptr;
  Player* player = nullptr;
  AnimationController* anim = nullptr;
  HumanTests::TestWeapons* weapons = nullptr;
  Game::Character::Input::InputManager* input = nullptr;
  vg::Rigidbody* body = nullptr;

  explicit HeroWorld(bool withWeapons = false, bool withAgent = false) {
    world.add<PoolManager>("PoolManager");
    world.engine().instantiate(*world.engine().templates().get("GameCamera"));
    world.frames(1);
    // Both templates are created before the player is given references to them by name.
    MakeRagdollTemplate();
    world.engine().templates().create("TestWakeUper");

    auto* ground = world.create("Ground");
    // The slab is 1 high and centred at -0.5, so its top is at height 0, where the hero is
    // created.
    ground->transform().setPosition({0.0f, -0.5f, 0.0f});
    ground->addComponent<vg::BoxCollider>()->size = {200.0f, 1.0f, 200.0f};

    hero = world.create("Hero");
    hero->setTag("Player");
    hero->setLayer(vg::layers::nameToLayer("Character"));
    auto* capsule = hero->addComponent<vg::CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 1.8f;
    body = hero->addComponent<vg::Rigidbody>();
    body->mass = 70.0f;
    body->setFreezeRotation(true);
    auto* sensor = hero->addComponent<SurfaceSensor>();
    sensor->TransformPositionOffset = {0.0f, 0.5f, 0.0f};
    // Water is in the mask as well as Default, so the sensor can see the volumes that Water() adds
    // on that layer.
    sensor->SurfaceLayerMask = vg::layers::mask({"Default", "Water"});
    vg::HumanRig::build(*hero, false);
    hero->addComponent<vg::Animator>()->setController("Hero");
    // The optional components go on before the animation controller and the player, so they are
    // present when those two are initialised.
    if (withWeapons) weapons = hero->addComponent<HumanTests::TestWeapons>();
    if (withAgent) hero->addComponent<vg::NavMeshAgent>();
    anim = hero->addComponent<AnimationController>();
    player = hero->addComponent<Player>();
    player->Ragdoll = vg::TemplateRef("TestRagdoll");
    player->RagdollWakeUper = vg::TemplateRef("TestWakeUper");
    // Initialisation is called by hand, animation first, once every component is attached and the
    // ragdoll references are set.
    anim->Initialization();
    player->Initialization(true);

    input = Game::Character::Input::InputManager::Instance();
    // The custom input component is put on the manager's object before the preset that selects it
    // is switched on.
    input->object().addComponent<Game::Character::Input::CustomInput>();
    input->InputPreset = Game::Character::Input::InputPreset::Custom;
    Game::Character::CameraManager::Instance()->SetCameraTarget(hero);
    world.seconds(0.5f);
  }

  // Only the hips get a collider and a body, so the ragdoll is a single moving part. The rig must
  // contain a bone named "hips", since the lookup result is used without a null check.
  void MakeRagdollTemplate() {
    vg::SceneObject* proto = world.engine().templates().create("TestRagdoll");
    vg::SceneObject* metarig = vg::HumanRig::build(*proto, false);
    vg::SceneObject& hips = metarig->transform().find("hips")->object();
    hips.addComponent<vg::SphereCollider>()->radius = 0.15f;
    hips.addComponent<vg::Rigidbody>();
  }

  // Writes the value before marking the slot valid. Release only clears the mark, so the old value
  // stays in the slot.
  template <class T>
  void Set(Game::Character::Input::InputType type, T value) {
    auto& slot = input->GetInput(type);
    slot.Value = value;
    slot.Valid = true;
  }
  void Release(Game::Character::Input::InputType type) { input->GetInput(type).Valid = false; }

  CharacterStat& Stamina() { return player->Stats()->stamina; }
  // Gives an empty string when there is no camera mode or the mode has no configuration.
  std::string CameraSet() const {
    auto* mode = Game::Character::CameraManager::Instance()->GetCurrentCameraMode();
    return mode && mode->Configuration() ? mode->Configuration()->GetCurrentMode() : "";
  }
  // Needs both signs: a current ragdoll and a deactivated hero object.
  bool KnockedDown() const { return player->CurrentRagdoll() && !hero->activeSelf(); }

  // A volume of water whose surface is at height top, around the hero.
  void Water(float top) {
    auto* o = world.create("Lake");
    o->setLayer(vg::layers::nameToLayer("Water"));
    o->transform().setPosition({0.0f, top, 0.0f});
    auto* box = o->addComponent<vg::BoxCollider>();
    // The box is 10 high with its centre 5 below the object, so it spans top - 10 to top: for top
    // = 1.2, from -8.8 to 1.2. It is 40 wide around the origin, so the hero leaves it after 20
    // units.
    box->center = {0.0f, -5.0f, 0.0f};
    box->size = {40.0f, 10.0f, 40.0f};
    box->setTrigger(true);
  }
};

}  // namespace PlayerTests
