/*
 * Builds car templates in code, stores them in the engine under their names and spawns cars from
 * them through a pool. spawn() asks carTemplate() for the body, which makes the part and
 * controller templates it refers to when they do not exist yet. An existing template is returned
 * as it is, so a recipe's settings count only the first time its name is used in a world. A test
 * that wants a different car needs a different name, or must change the template before the first
 * spawn. RecordingStatus takes the place of a real health component and keeps what the car tells
 * it.
 */
#pragma once
// A small world for the car tests: a pool, a road and car templates built in
// code (body with its source box, substrate, four wheels, points, a model part
// with tail lights and a door animator, a controller with engine and brake sources).
#include <string>
#include <vector>

#include "core/PoolManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestWorld.h"
#include "player/DamageType.h"
#include "vehicles/CarController.h"
#include "vehicles/CarSpecific.h"
#include "vehicles/DrivableCar.h"
#include "vehicles/IVehicleStatus.h"
#include "vehicles/SteeringWheels.h"
#include "vehicles/VehicleSource.h"

namespace vehicle_test {

using namespace Game::Vehicle;

// Records the hits a vehicle takes.
class RecordingStatus : public vg::Component, public IVehicleStatus {
  VG_TYPE(RecordingStatus)
 public:
  struct Hit {
    DamageType type;
    float damage;
  };
  // Hits in the order they came. The attacker, the positions and the last argument are dropped,
  // and no health is taken off, so a recorded car does not die.
  std::vector<Hit> hits;
  int inits = 0;
  // The flag of the latest initialisation only, so read it before the car is taken from the pool
  // again.
  bool lastRefill = false;
  // Set by the test: this is the answer the status gives to the car, not something it records.
  bool armored = false;
  bool cameraIgnores = false;
  Game::Factions::Faction faction = Game::Factions::Faction::NoneFaction;
  void InitializeStatus(bool setUpHealth) override {
    ++inits;
    lastRefill = setUpHealth;
  }
  void HitVehicle(DamageType t, HitEntity*, float damage, vg::Vec3, vg::Vec3, float) override {
    hits.push_back({t, damage});
  }
  void SetCameraIgnoreCollision(bool ignore) override { cameraIgnores = ignore; }
  void SetFaction(Game::Factions::Faction f) override { faction = f; }
  bool IsArmoredVehicle() const override { return armored; }
  vg::Collider* InertiaCollider() override { return nullptr; }
};

// A plain recipe gives a complete car without an animator. The switches leave out single pieces,
// so a test can see how the car copes without them.
struct CarRecipe {
  std::string name = "TestCar";
  float maxSpeed = 100.0f;
  float mass = 1200.0f;
  bool withPart = true;
  bool withAnimator = false;
  bool withController = true;
  bool withStatus = true;
  // From 0 to 5: carTemplate() reads this many entries from a table of five.
  int doorPoints = 5;
  bool withJumpOut = true;
  bool withCenterOfMass = true;
  // Two different colours, so that index 1 is valid and can be told from the first.
  std::vector<vg::Color> colors{vg::Color{1, 0, 0, 1}, vg::Color{0, 1, 0, 1}};
  // Named differently from the part's own clips, so a test can see which of the two sets a car
  // plays.
  std::vector<std::string> setEngineClips{"SetEngine0", "SetEngine1"};
};

class VehicleWorld {
 public:
  VehicleWorld() {
    pool = world.add<PoolManager>("PoolManager");
    auto* road = world.create("Road");
    road->setLayer(vg::layers::nameToLayer("Terrain"));
    // The box is 1 high, so a centre at -0.5 puts the road's surface at exactly 0. spawn() sets
    // cars down at 0.05, just above it.
    road->transform().setPosition({0, -0.5f, 0});
    road->addComponent<vg::BoxCollider>()->size = {400, 1, 2000};
  }

  // carTemplate() calls this without a name, so cars of different recipes share one controller
  // template.
  vg::SceneObject* controllerTemplate(const std::string& name = "TestCarController") {
    if (vg::SceneObject* t = world.engine().templates().get(name)) return t;
    vg::SceneObject* t = world.engine().templates().create(name);
    auto* c = t->addComponent<CarController>();
    auto* engine = t->addComponent<vg::AudioSource>();
    auto* brake = t->addComponent<vg::AudioSource>();
    // Neither source may sound by itself. Whatever plays was started by the controller.
    engine->playOnAwake = brake->playOnAwake = false;
    c->EngineAudioSource = engine;
    c->BrakeAudioSource = brake;
    return t;
  }

  vg::SceneObject* partTemplate(const CarRecipe& recipe) {
    // The part's name follows from the recipe's, so each recipe name has a part of its own, and
    // withAnimator counts only when that part is first made.
    const std::string name = recipe.name + "Part";
    if (world.engine().templates().exists(name)) return world.engine().templates().get(name);
    vg::SceneObject* t = world.engine().templates().create(name);
    auto* part = t->addComponent<CarSpecific>();
    part->Name = VehicleList::MiniCar;
    part->EngineSounds = {"PartEngine0", "PartEngine1", "PartEngine2"};
    part->GearShiftSound = "PartShift";
    part->BrakeSound = "PartBrake";
    part->GetOutAnimationTime = 2.0f;
    auto* light = world.engine().templates().storage().createObject("Taillight");
    light->transform().setParent(&t->transform(), false);
    // The tail light starts dark, so a light found active later was switched on by the car.
    light->setActive(false);
    part->Taillights.push_back(light);
    auto* paint = world.engine().templates().storage().createObject("Paint");
    paint->transform().setParent(&t->transform(), false);
    part->m_Renderers.push_back(paint->addComponent<vg::MeshRenderer>());
    if (recipe.withAnimator) part->CarAnimator = t->addComponent<vg::Animator>();
    return t;
  }

  vg::SceneObject* carTemplate(const CarRecipe& recipe) {
    if (world.engine().templates().exists(recipe.name)) return world.engine().templates().get(recipe.name);
    auto& storage = world.engine().templates().storage();
    vg::SceneObject* t = world.engine().templates().create(recipe.name);
    const int big = vg::layers::nameToLayer("BigDynamic");
    t->setLayer(big);
    auto* body = t->addComponent<vg::Rigidbody>();
    body->mass = recipe.mass;
    auto* car = t->addComponent<DrivableCar>();
    auto* steering = t->addComponent<SteeringWheels>();
    // Gives every child the same layer as the body, because a layer set on the parent is not
    // assumed to reach its children.
    auto child = [&](const std::string& n, vg::SceneObject* parent, vg::Vec3 at) {
      vg::SceneObject* o = storage.createObject(n);
      o->transform().setParent(&parent->transform(), false);
      o->transform().setLocalPosition(at);
      o->setLayer(big);
      return o;
    };
    vg::SceneObject* bodyBox = child("Body", t, {0, 0.55f, 0});
    // With its centre at 0.55 and a height of 0.8 the box reaches from 0.15 to 0.95, so its
    // underside stays clear of the road and the wheels can carry the car.
    bodyBox->addComponent<vg::BoxCollider>()->size = {1.8f, 0.8f, 4.0f};
    bodyBox->addComponent<VehicleSource>();
    vg::SceneObject* substrate = child("Substrate", t, {0, 0.1f, 0});
    substrate->addComponent<vg::BoxCollider>()->size = {1.6f, 0.3f, 3.6f};
    // Switched off in the template, so a fresh car starts without this collider.
    substrate->setActive(false);
    vg::SceneObject* wheels = child("Wheels", t, {0, 0, 0});
    // The first two mounts are in front, at z 1.4, and the loop below relies on that order when it
    // picks the steering wheels.
    const vg::Vec3 mounts[4] = {{-0.8f, 0.35f, 1.4f}, {0.8f, 0.35f, 1.4f}, {-0.8f, 0.35f, -1.4f}, {0.8f, 0.35f, -1.4f}};
    for (int i = 0; i < 4; ++i) {
      vg::SceneObject* w = child("Wheel" + std::to_string(i), wheels, mounts[i]);
      auto* wc = w->addComponent<vg::WheelCollider>();
      // The same as the mounts' height of 0.35, so the bottom of each wheel is level with the
      // car's origin.
      wc->radius = 0.35f;
      if (i < 2) steering->Wheels.push_back(wc);
    }
    vg::SceneObject* model = child("SimpleModel", t, {0, 0.55f, 0});
    car->m_Renderers.push_back(model->addComponent<vg::MeshRenderer>());
    car->SimpleModel = model;
    car->Wheels = wheels;
    car->VehicleSubstrateColider = substrate;
    car->m_Colors = recipe.colors;
    car->Tuning = true;
    car->MaxSpeed = recipe.maxSpeed;
    car->ExitLeftMinDistance = 2.0f;
    car->ExitRightMinDistance = 2.0f;
    // The reference holds only a name, so the template is made in the same step and the name can
    // be resolved when the car is spawned.
    if (recipe.withController) car->VehicleControllerPrefab = vg::TemplateRef(controllerTemplate()->name());
    if (recipe.withPart) car->VehicleSpecificPrefab = vg::TemplateRef(partTemplate(recipe)->name());
    car->SoundsPrefab.EngineSounds = recipe.setEngineClips;
    car->SoundsPrefab.GearShiftSound = "SetShift";
    if (recipe.withCenterOfMass) car->VehiclePoints.CenterOfMass = child("CenterOfMass", t, {0, 0.3f, 0});
    car->VehiclePoints.DriverPosition = child("Seat", t, {-0.4f, 0.6f, 0});
    // Two points on each side, the second pair one unit further forward, and the last one behind
    // the car. A smaller doorPoints keeps the first ones in this order.
    const vg::Vec3 doors[5] = {{1.5f, 0, 0}, {-1.5f, 0, 0}, {1.5f, 0, 1}, {-1.5f, 0, 1}, {0, 0, -3}};
    for (int i = 0; i < recipe.doorPoints; ++i)
      car->VehiclePoints.EnterFromPositions.push_back(child("Door" + std::to_string(i), t, doors[i]));
    if (recipe.withJumpOut) car->VehiclePoints.JumpOutPosition = child("JumpOut", t, {-2.5f, 0.5f, 0});
    // The status has an object of its own below the car, which is why statusOf() searches the
    // children.
    if (recipe.withStatus) child("Status", t, {0, 0, 0})->addComponent<RecordingStatus>();
    return t;
  }

  DrivableCar* spawn(const CarRecipe& recipe = {}, vg::Vec3 at = {0, 0.05f, 0}) {
    vg::SceneObject* o = pool->GetFromPool(*carTemplate(recipe), at, vg::Quat::identity());
    // Null when the pool gives nothing. A car type derived from DrivableCar is found through this
    // base type as well.
    return o ? o->getComponent<DrivableCar>() : nullptr;
  }

  // Null when the car has no controller, or one of another kind.
  CarController* controllerOf(DrivableVehicle* v) { return dynamic_cast<CarController*>(v->Controller()); }
  RecordingStatus* statusOf(DrivableVehicle* v) {
    return v->object().getComponentInChildren<RecordingStatus>(true);
  }

  vg::TestWorld world;
  // Created by the world and living in it, so it is not deleted here.
  PoolManager* pool = nullptr;
};

}  // namespace vehicle_test
