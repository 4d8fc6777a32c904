/*
 * Stores the quality level, far plane and traffic counts through BaseProfile and pushes them to
 * the engine. SetQuality is the shared path for scene start and level changes: it queues the
 * engine part, stores the values, sets the shader detail, then raises updateQuality. The engine
 * part goes through the waiting panel, or through a timed routine when there is no panel. The
 * static getters read the profile and need no instance; fog and shader detail read it too, so
 * values must be stored first.
 */
#include "core/QualityManager.h"

#include <algorithm>
#include <exception>

#include "controls_camera/CameraManager.h"
#include "core/BaseProfile.h"
#include "core/ITrafficLimits.h"
#include "core/WaitingPanelController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"

QualityManager::UpdateQuality QualityManager::updateQuality;
int QualityManager::m_ShaderLod = 600;
vg::Ref<QualityManager> QualityManager::instance;

void QualityManager::describe(vg::TypeBuilder<QualityManager>&) {}
VG_REGISTER(QualityManager, "QualityManager")

namespace {
constexpr const char* kQualityLevel = "QualityLevel";
constexpr const char* kFarClipPlane = "FarClipPlane";
// Key of the current cap, not of the limit constant with the same name.
constexpr const char* kCountVehicles = "MaxCountVehicles";
constexpr const char* kCountPedestrians = "MaxCountPedestrians";
constexpr int kDefaultCount = 5;
}  // namespace

QualityManager& QualityManager::Instance() {
  if (!instance) throw QualityError("QualityManager is not initialized");
  return *instance;
}

bool QualityManager::Exists() {
  return static_cast<bool>(instance);
}

int QualityManager::QualityLevel() {
  return BaseProfile::ResolveOrHeal<int>(kQualityLevel, LowQualityLevelIndex);
}
int QualityManager::FarClipPlane() {
  return BaseProfile::ResolveOrHeal<int>(kFarClipPlane, LowQualityClipPlane);
}
int QualityManager::CountVehicles() {
  return BaseProfile::ResolveOrHeal<int>(kCountVehicles, kDefaultCount);
}
int QualityManager::CountPedestrians() {
  return BaseProfile::ResolveOrHeal<int>(kCountPedestrians, kDefaultCount);
}
bool QualityManager::PerformanceDetected() {
  return BaseProfile::ResolveOrHeal<bool>("PerformanceDetected", false);
}

QualityLvls QualityManager::QualityLvl() {
  switch (QualityLevel()) {
    case MidQualityLevelIndex:
      return QualityLvls::Mid;
    case HighQualityLevelIndex:
      return QualityLvls::High;
    case UltraQualityLevelIndex:
      return QualityLvls::Ultra;
    // Any stored level other than 7, 8 or 9 reads as Low.
    default:
      return QualityLvls::Low;
  }
}

void QualityManager::awake() {
  // The first manager to wake stays the instance; a second one does not replace it.
  if (!instance) instance = this;
}

void QualityManager::onDestroy() {
  if (instance.get() == this) instance.reset();
}

void QualityManager::start() {
  // Applies the stored values again; the last false keeps the stored traffic counts even on low
  // quality.
  SetQuality(QualityLevel(), FarClipPlane(), true, false);
}

int QualityManager::FarClipForLevel(int level) {
  // Gives the three clip-plane constants: 7 gives 1400 - 1150 = 250, 8 gives 450 and 9 gives 650.
  if (level >= MidQualityLevelIndex && level <= UltraQualityLevelIndex) return 200 * level - 1150;
  return LowQualityClipPlane;
}

void QualityManager::ChangeQuality(int level, bool setNow) {
  const bool known = level >= MidQualityLevelIndex && level <= UltraQualityLevelIndex;
  SetQuality(known ? level : LowQualityLevelIndex, FarClipForLevel(level), setNow, true);
}

void QualityManager::ChangeQuality(QualityLvls lvl, bool setNow) {
  ChangeQuality(LowQualityLevelIndex + static_cast<int>(lvl), setNow);
}

void QualityManager::SetQuality(int level, int farClip, bool change, bool newTraffick) {
  // With change false the new level and far plane are only stored, while traffic caps and shader
  // detail still take effect at once.
  if (change) {
    if (WaitingPanelController* panel = WaitingPanelController::Instance())
      panel->StartWaiting([level, farClip] { ApplyToEngine(level, farClip); });
    else
      startRoutine(ApplyLater(level, farClip));
  }
  ChangeTrafficDensity(level, newTraffick);
  BaseProfile::StoreValue<int>(level, kQualityLevel);
  // Reads the level back from the profile, so it must follow the store above.
  ApplyShaderLOD();
  BaseProfile::StoreValue<int>(farClip, kFarClipPlane);
  // Raised last, so listeners that read the profile find the new level and far plane.
  updateQuality.invoke();
}

vg::Routine QualityManager::ApplyLater(int level, int farClip) {
  co_await vg::wait::realSeconds(ApplyDelay);
  ApplyToEngine(level, farClip);
}

void QualityManager::ApplyToEngine(int level, int farClip) {
  vg::QualitySettings::get().setQualityLevel(level, false);
  ChangeFog(false);
  if (vg::Camera* camera = GameCamera()) camera->setFarClipPlane(static_cast<float>(farClip));
}

void QualityManager::ChangeFog(bool disable) {
  vg::RenderSettings& rs = vg::RenderSettings::get();
  if (disable || QualityLevel() == LowQualityLevelIndex) {
    rs.fog = false;
    return;
  }
  rs.fog = true;
  rs.fogStartDistance = 0.0f;
  // Fog ends at half the far plane: 450 gives 225.
  rs.fogEndDistance = 0.5f * static_cast<float>(FarClipPlane());
}

void QualityManager::ChangeCameraCliping(float farClip) {
  // The fraction is dropped, so 449.9 becomes 449 both on the camera and in the profile.
  const int whole = static_cast<int>(farClip);
  if (vg::Camera* camera = GameCamera()) camera->setFarClipPlane(static_cast<float>(whole));
  BaseProfile::StoreValue<int>(whole, kFarClipPlane);
  // Comes after the store, because the fog distance is worked out from the stored far plane.
  ChangeFog(false);
}

void QualityManager::ChangeTrafficDensity(int qualityLevel, bool newTraffick) {
  // Only a newly chosen low level forces both counts to 3; otherwise the stored counts are clamped
  // and sent out again.
  if (qualityLevel == LowQualityLevelIndex && newTraffick) {
    SetCountVehicles(MinCountVehicles);
    SetCountPedestrians(MinCountPedestrians);
    return;
  }
  SetCountVehicles(CountVehicles());
  SetCountPedestrians(CountPedestrians());
}

void QualityManager::SetCountVehicles(int count) {
  count = std::clamp(count, MinCountVehicles, MaxCountVehicles);
  BaseProfile::StoreValue<int>(count, kCountVehicles);
  // The clamped count is already stored, so without an engine only the live update is skipped.
  if (!vg::Engine::hasCurrent()) return;
  for (ITrafficLimits* t : vg::engine().findObjectsOfType<ITrafficLimits>()) {
    // Caught per object, so one that throws does not keep the count from the rest.
    try {
      t->SetMaxCountVehicles(count);
    } catch (const std::exception&) {
      // The traffic side may not be ready yet; the count is stored and read again later.
    }
  }
}

void QualityManager::SetCountPedestrians(int count) {
  count = std::clamp(count, MinCountPedestrians, MaxCountPedestrians);
  BaseProfile::StoreValue<int>(count, kCountPedestrians);
  if (!vg::Engine::hasCurrent()) return;
  for (ITrafficLimits* t : vg::engine().findObjectsOfType<ITrafficLimits>()) {
    try {
      t->SetMaxCountPedestrians(count);
    } catch (const std::exception&) {
    }
  }
}

void QualityManager::ApplyShaderLOD() {
  switch (QualityLevel()) {
    case MidQualityLevelIndex:
      m_ShaderLod = 700;
      break;
    case HighQualityLevelIndex:
      m_ShaderLod = 800;
      break;
    case UltraQualityLevelIndex:
      m_ShaderLod = 900;
      break;
    default:
      m_ShaderLod = 600;
      break;
  }
  vg::Shader::setGlobalMaximumLOD(m_ShaderLod);
}

vg::Camera* QualityManager::GameCamera() {
  // On null the callers leave the far plane alone and carry on.
  if (!vg::Engine::hasCurrent()) return nullptr;
  // The camera manager's view camera whenever a manager exists (Instance() only looks it up,
  // inactive ones included); the main camera without one, or while its camera is unset.
  if (auto* manager = Game::Character::CameraManager::Instance())
    if (vg::Camera* camera = manager->ViewCamera()) return camera;
  return vg::Camera::main();
}
