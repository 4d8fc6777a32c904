#pragma once
// Particles simulated on the CPU and drawn as camera-facing quads. Emission
// runs at a rate while playing (looping over `duration`, or once), and
// emit(n) bursts at any time. Size and colour scale linearly over each
// particle's life towards the *OverLifetime end values. The live count is
// capped by maxParticles and the quality preset's particle budget.
#include <cstdint>
#include <vector>

#include "engine/math/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderable.h"

namespace vg {

enum class ParticleShape { Point, Sphere, Hemisphere, Cone, Box };

struct Particle {
  Vec3 position;
  Vec3 velocity;
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
  float rotation = 0.0f;  // degrees
  Color color = Color::white();
};

class ParticleSystem : public Renderable {
  VG_TYPE(ParticleSystem)
 public:
  bool playOnAwake = true;
  bool looping = true;
  float duration = 5.0f;   // seconds of one emission cycle
  float startLifetime = 2.0f;
  float startSpeed = 5.0f;
  float startSize = 0.5f;
  Color startColor = Color::white();
  float gravityModifier = 0.0f;  // x 9.81 m/s2 down
  int maxParticles = 1000;
  bool emissionEnabled = true;
  float rateOverTime = 10.0f;  // particles per second
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 0.5f;
  float shapeAngle = 25.0f;  // cone half-angle, degrees
  Vec3 shapeBoxSize = Vec3::one();
  float sizeOverLifetimeEnd = 1.0f;            // size multiplier at the end of life
  Color colorOverLifetimeEnd = Color::white();  // colour multiplier at the end of life
  bool useUnscaledTime = false;
  bool simulateInWorldSpace = true;
  uint32_t randomSeed = 0;  // 0: a fresh seed per system

  void awake() override;
  void update() override;

  void play();
  // Stops emitting; live particles finish unless clear is asked for.
  void stop(bool clearParticles = false);
  void pause() { paused_ = true; }
  void clear() { particles_.clear(); }
  // Spawns count particles now (within the budget), playing or not.
  void emit(int count);
  // Advances by dt seconds; restart first rewinds to an empty system at time 0.
  void simulate(float dt, bool restart = false);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isEmitting() const { return playing_ && emissionEnabled && (looping || cycleTime_ < duration); }
  // Playing, or particles still alive.
  bool isAlive() const { return isPlaying() || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float time() const { return cycleTime_; }
  int budget() const;

  Bounds bounds() const override;
  void collect(const RenderView& view, DrawList& out) override;

 private:
  void spawn();
  std::vector<Particle> particles_;
  Random random_;
  bool seeded_ = false;
  bool playing_ = false;
  bool paused_ = false;
  float cycleTime_ = 0.0f;
  float emitCarry_ = 0.0f;
  Mesh mesh_{"Particles"};
};

}  // namespace vg
