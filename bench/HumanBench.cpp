// Humanoid bodies: one hero physics step (input, stamina, move state,
// locomotion with its casts; goal < 0.05 ms) and 50 walking bodies in the
// demo city (goal < 2 ms per physics step, all of them with the physics).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "controls_camera/CameraManager.h"
#include "controls_camera/CustomInput.h"
#include "controls_camera/InputManager.h"
#include "core/PoolManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanRig.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "player/AnimationController.h"
#include "player/Human.h"
#include "player/Player.h"
#include "player/SurfaceSensor.h"

namespace HumanBenchParts {
// Walks its body in a slow circle, as a pedestrian's brain would.
class Walker : public vg::Component {
  VG_TYPE(Walker)
 public:
  // Builds the whole input afresh from the game time on each fixed step, then passes it to Move
  // last, so the controller gets this step's heading, look point and attack state together.
  void fixedUpdate() override {
    // Both pointers are assigned only after addComponent has returned, so a step without them does
    // nothing.
    if (!anim || !human) return;
    // Radians: at 0.3 per second a full turn takes about 21 s. The phase gives each body its own
    // heading at the same moment.
    const float a = vg::Time::time() * 0.3f + phase;
    input.camMove = {std::sin(a), 0.0f, std::cos(a)};
    input.inputMove = {0.0f, 1.0f, 0.0f};
    // Measured from the body's present position, so the point stays 100 m ahead however far it has
    // walked.
    input.lookPos = transform().position() + input.camMove * 100.0f;
    input.AttackState = human->UpdateAttackState(false);
    human->Footsteps();
    anim->Move(input);
  }
  AnimationController* anim = nullptr;
  Human* human = nullptr;
  float phase = 0.0f;
  AnimationController::Input input;
};
}  // namespace HumanBenchParts

// Nothing is described for reflection: the benchmark sets the fields directly.
void HumanBenchParts::Walker::describe(vg::TypeBuilder<Walker>&) {}
VG_REGISTER(HumanBenchParts::Walker, "Bench.HumanWalker")

namespace {

using Game::Character::Input::InputType;

// Assembles a humanoid in code and returns its T, Player or Human. The components are all added
// before the two Initialization calls, and the controller is initialised before the human.
template <class T>
T* Body(vg::TestWorld& world, const char* name, vg::Vec3 at) {
  vg::SceneObject* o = world.create(name);
  o->setLayer(vg::layers::nameToLayer("Character"));
  o->transform().setPosition(at);
  auto* capsule = o->addComponent<vg::CapsuleCollider>();
  capsule->radius = 0.3f;
  capsule->height = 1.8f;
  auto* rb = o->addComponent<vg::Rigidbody>();
  rb->mass = 70.0f;
  // Keeps contacts from tipping the capsule over.
  rb->setFreezeRotation(true);
  auto* sensor = o->addComponent<SurfaceSensor>();
  sensor->TransformPositionOffset = {0.0f, 0.5f, 0.0f};
  // Every layer except these two. The body is itself on Character, so its sensor takes neither its
  // own capsule nor another body for a surface.
  sensor->SurfaceLayerMask = ~vg::layers::mask({"Character", "Ignore Raycast"});
  vg::HumanRig::build(*o, false);
  o->addComponent<vg::Animator>()->setController("Hero");
  auto* anim = o->addComponent<AnimationController>();
  T* human = o->addComponent<T>();
  anim->Initialization();
  human->Initialization(true);
  return human;
}

// Times the hero's fixedUpdate alone: it is called directly, and the physics world is not stepped
// between iterations.
void BM_HeroPhysicsStep(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  vg::TestWorld world;
  world.add<PoolManager>("PoolManager");
  world.engine().instantiate(*world.engine().templates().get("GameCamera"));
  world.frames(1);
  auto* ground = world.create("Ground");
  ground->transform().setPosition({0.0f, -0.5f, 0.0f});
  // One metre thick and centred at y = -0.5, so its top face is at y = 0, where the hero is
  // placed.
  ground->addComponent<vg::BoxCollider>()->size = {400.0f, 1.0f, 400.0f};
  Player* hero = Body<Player>(world, "Hero", vg::Vec3::zero());
  auto* input = Game::Character::Input::InputManager::Instance();
  input->object().addComponent<Game::Character::Input::CustomInput>();
  input->InputPreset = Game::Character::Input::InputPreset::Custom;
  Game::Character::CameraManager::Instance()->SetCameraTarget(&hero->object());
  // Writes through a reference into the manager's own slot. The generic value lets one lambda set
  // both a Vec2 and a bool.
  auto set = [&](InputType type, auto value) {
    auto& slot = input->GetInput(type);
    slot.Value = value;
    slot.Valid = true;
  };
  set(InputType::Move, vg::Vec2{0.2f, 1.0f});
  set(InputType::Sprint, true);
  world.seconds(1.0f);  // running
  for (auto _ : state) hero->fixedUpdate();
  state.SetLabel("goal < 0.05 ms");
}
BENCHMARK(BM_HeroPhysicsStep)->Unit(benchmark::kMicrosecond);

// Unlike the hero case, each iteration is a whole fixed step of the world, city included.
void BM_FiftyHumanoidsInTheCity(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  vg::TestWorld world;
  world.add<PoolManager>("PoolManager");
  world.engine().instantiate(*world.engine().templates().get("City"));
  world.frames(2);
  // Stand them on whatever the city has below a grid of points around the centre.
  std::vector<vg::Vec3> spots;
  // Columns and rows are 6 m apart, 20 to a row: i = 45 is column 5, row 2, so x = -30 and z =
  // -48. The scan ends at the fiftieth spot.
  for (int i = 0; i < 400 && spots.size() < 50; ++i) {
    const vg::Vec3 from{-60.0f + 6.0f * (i % 20), 80.0f, -60.0f + 6.0f * (i / 20)};
    vg::RaycastHit hit;
    // The ray reaches from y = 80 down to y = -120. Hits at 1 m or higher, such as roofs, are
    // dropped. No body exists yet, so none can be hit.
    if (vg::Physics::raycast(from, vg::Vec3::down(), hit, 200.0f) && hit.point.y < 1.0f)
      spots.push_back(hit.point);
  }
  if (spots.size() < 50) {
    state.SkipWithError("fewer than 50 street spots found in the city");
    return;
  }
  std::vector<Human*> bodies;
  for (size_t i = 0; i < spots.size(); ++i) {
    Human* human = Body<Human>(world, "Pedestrian", spots[i]);
    bodies.push_back(human);
    auto* walker = human->object().addComponent<HumanBenchParts::Walker>();
    walker->anim = human->GetAnimationController();
    walker->human = human;
    // One radian apart, so the bodies head different ways.
    walker->phase = static_cast<float>(i);
  }
  world.seconds(1.0f);  // walking
  for (auto _ : state) world.fixedSteps(1);
  state.SetLabel("goal < 2 ms per step, 50 bodies");
  state.counters["bodies"] = static_cast<double>(spots.size());
  int onGround = 0;
  // Read once after the timing, as a check that the bodies were still standing.
  for (Human* h : bodies) onGround += h->GetAnimationController()->OnGround() ? 1 : 0;
  state.counters["onGround"] = onGround;
}
BENCHMARK(BM_FiftyHumanoidsInTheCity)->Unit(benchmark::kMillisecond);

}  // namespace
