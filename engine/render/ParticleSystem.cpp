/*
 * Simulates particles on the CPU and turns them into one mesh of camera-facing quads when a view
 * collects them. update drives simulate, which moves and ages the live particles, drops expired
 * ones and then converts the emission rate into whole spawns through emit. emit holds the count
 * within budget, and spawn places each particle according to the shape. Positions are stored in
 * world or local space depending on simulateInWorldSpace, so spawn, bounds and collect must read
 * that flag the same way.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/Billboards.h"
#include "engine/render/DrawList.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderView.h"
#include "engine/render/Textures.h"

VG_ENUM(vg::ParticleShape, {"Point", vg::ParticleShape::Point}, {"Sphere", vg::ParticleShape::Sphere},
        {"Hemisphere", vg::ParticleShape::Hemisphere}, {"Cone", vg::ParticleShape::Cone},
        {"Box", vg::ParticleShape::Box})

namespace vg {

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& b) {
  b.inherit<Renderable>();
  b.field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("looping", &ParticleSystem::looping)
      .field("duration", &ParticleSystem::duration)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("startColor", &ParticleSystem::startColor)
      .field("gravityModifier", &ParticleSystem::gravityModifier)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("emissionEnabled", &ParticleSystem::emissionEnabled)
      .field("rateOverTime", &ParticleSystem::rateOverTime)
      .field("shape", &ParticleSystem::shape)
      .field("shapeRadius", &ParticleSystem::shapeRadius)
      .field("shapeAngle", &ParticleSystem::shapeAngle)
      .field("shapeBoxSize", &ParticleSystem::shapeBoxSize)
      .field("sizeOverLifetimeEnd", &ParticleSystem::sizeOverLifetimeEnd)
      .field("colorOverLifetimeEnd", &ParticleSystem::colorOverLifetimeEnd)
      .field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
      .field("simulateInWorldSpace", &ParticleSystem::simulateInWorldSpace)
      .field("randomSeed", &ParticleSystem::randomSeed);
  b.method("Play", &ParticleSystem::play).method("Clear", &ParticleSystem::clear);
}
VG_REGISTER(ParticleSystem, "ParticleSystem")

void ParticleSystem::awake() {
  if (sharedMaterials().empty()) {
    // Built once on first need and shared by the systems that have no material of their own, so a
    // change to it shows in all of them.
    static const MaterialPtr shared = [] {
      auto m = std::make_shared<Material>(Shader::find("Particles/Alpha Blended"));
      m->setMainTexture(textures::softDot(32));
      return m;
    }();
    setSharedMaterial(shared);
  }
  if (playOnAwake) play();
}

int ParticleSystem::budget() const {
  // A negative maxParticles counts as zero. Without a running engine or a quality service,
  // maxParticles alone is the limit.
  int cap = std::max(0, maxParticles);
  if (Engine::hasCurrent())
    if (auto* q = engine().findService<QualitySettings>()) cap = std::min(cap, q->current().particleBudget);
  return cap;
}

void ParticleSystem::play() {
  // The clock rewinds only when starting from stopped; calling play on a paused system resumes the
  // cycle where it was.
  if (!playing_) {
    cycleTime_ = 0.0f;
    emitCarry_ = 0.0f;
  }
  playing_ = true;
  paused_ = false;
}

void ParticleSystem::stop(bool clearParticles) {
  playing_ = false;
  paused_ = false;
  if (clearParticles) particles_.clear();
}

void ParticleSystem::emit(int count) {
  const int cap = budget();
  // The whole budget at once: bursts after the first allocate nothing.
  if (particles_.capacity() < static_cast<size_t>(cap)) particles_.reserve(static_cast<size_t>(cap));
  // With a cap of 100 and 95 alive, emit(20) spawns 5. If the budget has dropped below the live
  // count, room is negative and nothing spawns.
  const int room = cap - particleCount();
  for (int i = 0; i < std::min(count, room); ++i) spawn();
}

void ParticleSystem::spawn() {
  // Seeding waits for the first spawn, so a randomSeed set after construction still counts, while
  // later changes have no effect. Zero takes the next value of a counter shared by the systems.
  if (!seeded_) {
    static uint32_t counter = 0x51ed270bu;
    random_.setSeed(randomSeed ? randomSeed : (counter += 0x9e3779b9u));
    seeded_ = true;
  }
  Particle p;
  Vec3 pos, dir = Vec3::forward();
  switch (shape) {
    case ParticleShape::Point:
      dir = random_.nextOnUnitSphere();
      break;
    case ParticleShape::Sphere:
      dir = random_.nextOnUnitSphere();
      pos = dir * (shapeRadius * random_.nextFloat());
      break;
    case ParticleShape::Hemisphere:
      dir = random_.nextOnUnitSphere();
      // Folding z to positive keeps the directions in the forward half.
      dir.z = std::fabs(dir.z);
      pos = dir * (shapeRadius * random_.nextFloat());
      break;
    case ParticleShape::Cone: {
      const Vec2 disc = random_.nextInsideUnitCircle();
      pos = Vec3{disc.x, disc.y, 0} * shapeRadius;
      // The same disc point sets both the start and the lean: a particle from the centre flies
      // straight ahead, one from the rim leans out by the full angle. The clamp stops short of 90
      // degrees, where the tangent grows without limit.
      const float spread = std::tan(math::clamp(shapeAngle, 0.0f, 89.0f) * math::deg2rad);
      dir = (Vec3::forward() + Vec3{disc.x, disc.y, 0} * spread).normalized();
      break;
    }
    case ParticleShape::Box:
      // The direction stays at its initial forward value, so the whole box emits in parallel.
      pos = scale(Vec3{random_.nextFloat() - 0.5f, random_.nextFloat() - 0.5f, random_.nextFloat() - 0.5f}, shapeBoxSize);
      break;
  }
  // Shapes emit along the object's forward (+z), as placed in the world.
  if (simulateInWorldSpace) {
    p.position = transform().transformPoint(pos);
    p.velocity = transform().transformDirection(dir) * startSpeed;
  } else {
    p.position = pos;
    p.velocity = dir * startSpeed;
  }
  // The minimum keeps collect from dividing age by a zero lifetime.
  p.lifetime = std::max(0.001f, startLifetime);
  p.size = startSize;
  p.color = startColor;
  p.rotation = random_.rangeFloat(0.0f, 360.0f);
  particles_.push_back(p);
}

// Existing particles move before new ones are emitted, so a fresh particle begins at age 0 and
// first moves on the next step. With restart and a dt of zero, the system is rewound and left
// empty.
void ParticleSystem::simulate(float dt, bool restart) {
  if (restart) {
    particles_.clear();
    cycleTime_ = 0.0f;
    emitCarry_ = 0.0f;
    playing_ = true;
    paused_ = false;
  }
  if (dt <= 0.0f) return;
  const Vec3 gravity = Vec3{0, -9.81f, 0} * gravityModifier;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!isPlaying()) return;
  if (isEmitting()) {
    // Emission stops at the end of a one-shot cycle, not after it.
    const float span = looping ? dt : std::max(0.0f, std::min(dt, duration - cycleTime_));
    // The fraction carries over between steps: at 10 per second and 0.016 s steps, 0.16 is added
    // each time, so the seventh step reaches 1.12, emits one and keeps 0.12.
    emitCarry_ += rateOverTime * span;
    // The tolerance keeps float steps (10 x 0.1 s) from losing the last particle.
    const int n = static_cast<int>(emitCarry_ + 1e-4f);
    emitCarry_ -= n;
    // Spawns refused by the budget are not carried over, since the carry has already been reduced
    // by n.
    emit(n);
  }
  cycleTime_ += dt;
  if (looping && duration > 0.0f) cycleTime_ = std::fmod(cycleTime_, duration);
  // A one-shot system counts as playing until its last particle dies; after that, play starts a
  // new cycle.
  if (!looping && cycleTime_ >= duration && particles_.empty()) playing_ = false;
}

void ParticleSystem::update() { simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

Bounds ParticleSystem::bounds() const {
  if (particles_.empty()) return Renderable::bounds();
  const Mat4 m = simulateInWorldSpace ? Mat4::identity() : transform().localToWorldMatrix();
  // Starting from the first particle keeps the world origin out of the box.
  Bounds b(m.multiplyPoint3x4(particles_[0].position), Vec3::zero());
  float biggest = 0.0f;
  for (const Particle& p : particles_) {
    b.encapsulate(m.multiplyPoint3x4(p.position));
    // Size runs linearly from 1 to the end multiplier, so the larger of the two is the most a
    // particle can reach.
    biggest = std::max(biggest, p.size * std::max(1.0f, sizeOverLifetimeEnd));
  }
  b.expand(biggest);
  return b;
}

void ParticleSystem::collect(const RenderView& view, DrawList& out) {
  if (particles_.empty()) return;
  // Clearing keeps the vectors' capacity, so refilling them rarely allocates.
  mesh_.vertices.clear();
  mesh_.normals.clear();
  mesh_.uv.clear();
  mesh_.colors.clear();
  mesh_.indices().clear();
  const Mat4 m = simulateInWorldSpace ? Mat4::identity() : transform().localToWorldMatrix();
  for (const Particle& p : particles_) {
    // Stays below 1, as simulate removes particles that reach their lifetime. Halfway through
    // life, a size of 0.5 with an end multiplier of 2 gives 0.75.
    const float t = p.age / p.lifetime;
    const float size = p.size * (1.0f + (sizeOverLifetimeEnd - 1.0f) * t);
    const Color color = p.color * lerp(Color::white(), colorOverLifetimeEnd, t);
    billboard::addQuad(mesh_, m.multiplyPoint3x4(p.position), size, p.rotation, color, view);
  }
  mesh_.markChanged();
  DrawItem& item = out.items.emplace_back();
  fillItem(item, mesh_, 0, 0);
  item.distance = (bounds().center - view.position).length();
}

}  // namespace vg
