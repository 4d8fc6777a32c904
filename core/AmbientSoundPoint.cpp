/*
 * Runs an ambient sound zone around pooled looping sources. After a short delay Init finds the
 * hero, fetches one source per point and starts the Detection routine, which starts and stops
 * sphere zones by distance, while box zones follow their trigger's enter and exit. Detection also
 * sets the muting flag that update turns into gradual volume changes. A fade-out takes the volumes
 * over from update until it ends or the hero returns.
 */
#include "core/AmbientSoundPoint.h"

#include <cmath>

#include "core/IPlayerLocator.h"
#include "core/PoolManager.h"
#include "core/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

VG_ENUM(AmbientSoundPoint::ZoneType, {"Sphere", AmbientSoundPoint::ZoneType::Sphere},
        {"Box", AmbientSoundPoint::ZoneType::Box})

void AmbientSoundPoint::AmbientPoint::describe(vg::TypeBuilder<AmbientPoint>& b) {
  b.field("Name", &AmbientPoint::Name)
      .field("AmbientSound", &AmbientPoint::AmbientSound)
      .field("MaxVolume", &AmbientPoint::MaxVolume)
      .field("MinVolume", &AmbientPoint::MinVolume);
}
VG_REGISTER(AmbientSoundPoint::AmbientPoint, "AmbientPoint")

void AmbientSoundPoint::describe(vg::TypeBuilder<AmbientSoundPoint>& b) {
  b.field("AllGizmos", &AmbientSoundPoint::AllGizmos)
      .field("CurrZoneType", &AmbientSoundPoint::CurrZoneType)
      .field("SwitchingDistance", &AmbientSoundPoint::SwitchingDistance)
      .field("BoxRect", &AmbientSoundPoint::BoxRect)
      .field("AmbiantPointPrefab", &AmbientSoundPoint::AmbiantPointPrefab)
      .field("AmbientPoints", &AmbientSoundPoint::AmbientPoints)
      .field("GizmosColor", &AmbientSoundPoint::GizmosColor);
  b.method("Init", &AmbientSoundPoint::Init);
}
VG_REGISTER(AmbientSoundPoint, "AmbientSoundPoint")

int AmbientSoundPoint::ambiantSoundLayer = -1;

void AmbientSoundPoint::start() {
  ambiantSoundLayer = vg::layers::nameToLayer(AmbiantSoundLayerName);
  auto& sounds = SoundManager::instance();
  currentVolume = sounds.GetSoundValue();
  // The callback only stores the new sound setting; the next FadePass multiplies it into the
  // sources.
  sounds.AddValueChangeByType(
      SoundManager::SoundType::GameSound, [this](float value) { currentVolume = value; }, *this);
  started = true;
  startRoutine(DelayedInit());
}

// Routines end with the object's activity (a sector switched off): pick up again when back.
void AmbientSoundPoint::onEnable() {
  if (initialized)
    startRoutine(Detection());
  else if (started)
    startRoutine(DelayedInit());
}

// The fade routine has ended with the object's activity, so its handle is dropped and the sources
// are stopped at once, which also clears both playing flags.
void AmbientSoundPoint::onDisable() {
  fadeRoutine = {};
  StopPoints();
}

vg::Routine AmbientSoundPoint::DelayedInit() {
  // The hero and the pool are in place half a second after the scene starts.
  co_await vg::wait::seconds(InitDelay);
  Init();
}

void AmbientSoundPoint::Init() {
  // Init can also be called by name, so this guard keeps the delayed call from fetching sources
  // and starting detection a second time.
  if (initialized) return;
  initialized = true;
  if (auto* locator = vg::engine().findObjectOfType<IPlayerLocator>())
    player = locator->PlayerObject();
  vg::SceneObject* parent = vg::engine().find(PointsParetName);
  // Zones look the parent up by name before creating it, so they gather their emitters under one
  // object.
  if (!parent && object().scene()) parent = object().scene()->createObject(PointsParetName);
  pointsParent = parent;
  ambientSoundPoints.clear();
  for (auto* zone : object().getComponentsInChildren<AmbientSoundPoint>(true))
    ambientSoundPoints.emplace_back(zone);
  if (ambiantSoundLayer >= 0) object().setLayer(ambiantSoundLayer);

  vg::SceneObject* prefab = AmbiantPointPrefab.get();
  // Without a prefab or pool the zone still goes on to detection, just with no sources to play.
  if (!prefab || !PoolManager::Exists()) {
    vg::log::error("AmbientSoundPoint: needs a PoolManager and an AmbiantPointPrefab", &object());
  } else {
    auto& pool = PoolManager::Instance();
    const vg::Vec3 at = transform().position();
    for (size_t i = 0; i < AmbientPoints.size(); ++i) {
      AmbientPoint& point = AmbientPoints[i];
      vg::SceneObject* emitter = pool.GetFromPool(*prefab, at, vg::Quat::identity());
      auto* source = emitter ? emitter->getComponent<vg::AudioSource>() : nullptr;
      if (!source) continue;
      if (parent) emitter->transform().setParent(&parent->transform(), true);
      emitter->setName(object().name() + "_" + std::to_string(i));
      source->setClip(vg::AudioClip::load(point.AmbientSound));
      source->loop = true;
      point.AudioSource = source;
      point.CurrentVolume = point.MinVolume;
      source->volume = currentVolume * point.CurrentVolume;
      source->maxDistance = SwitchingDistance;
    }
  }

  if (CurrZoneType == ZoneType::Box) {
    auto* box = object().addComponent<vg::BoxCollider>();
    box->setTrigger(true);
    box->setSize(BoxRect);
    boxTrigger = box;
    // Sides of 30, 10 and 20 give a SwitchingDistance of 20, which Detect then uses for the box as
    // well.
    SwitchingDistance = (BoxRect.x + BoxRect.y + BoxRect.z) / 3.0f;
  }
  startRoutine(Detection());
}

vg::Routine AmbientSoundPoint::Detection() {
  while (true) {
    Detect();
    co_await vg::wait::seconds(DetectTimeOut);
  }
}

// Does nothing until a hero is known. For a sphere of 10 metres, sound starts below 10, fades down
// beyond 9 and stops at 10, so it is already getting quieter at the edge.
void AmbientSoundPoint::Detect() {
  vg::SceneObject* hero = player.get();
  if (!hero) return;
  const float distance = (hero->transform().position() - transform().position()).length();
  if (CurrZoneType == ZoneType::Sphere) {
    if (distance < SwitchingDistance) {
      if (!isPlaing) StartPoints();
    } else if (isPlaing) {
      StopPoints();
    }
  } else if (auto* box = boxTrigger.get()) {
    // The trigger is enabled only while the hero is near: with a SwitchingDistance of 20, within
    // 40 metres of the centre.
    box->setEnabled(distance < SwitchingDistance + SwithOfset);
  }
  bool nestedPlaying = false;
  // The list is skipped over for this zone itself, which would otherwise mute itself as soon as it
  // played. A nested zone only fades this one down; its sources keep running.
  for (auto& ref : ambientSoundPoints)
    if (auto* zone = ref.get(); zone && zone != this && zone->IsPlaing()) nestedPlaying = true;
  muting = distance > MuteLerpSensitivity * SwitchingDistance || nestedPlaying;
}

// Coming back during a fade-out cancels that routine, which would otherwise stop the sources
// later. Sources still playing are not restarted, and volumes rise again from where the fade had
// brought them.
void AmbientSoundPoint::StartPoints() {
  if (fadeRoutine) {
    stopRoutine(fadeRoutine);
    fadeRoutine = {};
  }
  fadingOut = false;
  for (auto& point : AmbientPoints)
    if (auto* source = point.AudioSource.get(); source && !source->isPlaying()) source->play();
  isPlaing = true;
}

void AmbientSoundPoint::StopPoints() {
  for (auto& point : AmbientPoints)
    if (auto* source = point.AudioSource.get()) source->stop();
  isPlaing = false;
  fadingOut = false;
}

bool AmbientSoundPoint::FadePass(float frameTime, bool mute) {
  // Every point moves each pass; the fade is over only when the last of them has arrived.
  bool allReached = true;
  for (auto& point : AmbientPoints) {
    const float goal = mute ? point.MinVolume : point.MaxVolume;
    // The step is a share of the remaining gap: a 0.02 s frame covers 1% of it, so the approach
    // slows near the goal and needs GoalTolerance to count as finished.
    point.CurrentVolume = vg::math::lerp(point.CurrentVolume, goal, frameTime * MuteLerpSpeed);
    auto* source = point.AudioSource.get();
    // A point without a source still moves its own volume but cannot hold up the end of a fade.
    if (!source) continue;
    source->volume = currentVolume * point.CurrentVolume;
    if (std::abs(source->volume - currentVolume * goal) > GoalTolerance) allReached = false;
  }
  return allReached;
}

void AmbientSoundPoint::update() {
  // While fading out, FadeOut drives FadePass itself; running it here too would move the volumes
  // twice a frame and could pull them back up.
  if (!isPlaing || fadingOut) return;
  FadePass(vg::Time::deltaTime(), muting);
}

vg::Routine AmbientSoundPoint::FadeOut() {
  while (!FadePass(vg::Time::deltaTime(), true)) co_await vg::wait::nextFrame();
  fadeRoutine = {};
  StopPoints();
}

// Matches by hierarchy, so a collider on a child part of the hero counts. Without a known hero
// nothing matches.
bool AmbientSoundPoint::IsPlayer(vg::Collider& other) const {
  const vg::SceneObject* hero = player.get();
  return hero && other.transform().isChildOf(hero->transform());
}

void AmbientSoundPoint::onTriggerEnter(vg::Collider& other) {
  if (CurrZoneType != ZoneType::Box || !IsPlayer(other)) return;
  StartPoints();
}

void AmbientSoundPoint::onTriggerExit(vg::Collider& other) {
  // The fadingOut test keeps a further exit from starting a second fade routine beside the first.
  if (CurrZoneType != ZoneType::Box || !isPlaing || fadingOut || !IsPlayer(other)) return;
  fadingOut = true;
  fadeRoutine = startRoutine(FadeOut());
}
