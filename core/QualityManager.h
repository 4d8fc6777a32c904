#pragma once
// The graphics quality level (engine presets 6..9), the view distance, fog,
// shader detail and the traffic caps, stored as device settings and applied
// at the start of every scene that has one. A change from the settings is
// stored at once and reaches the engine after the 2 s waiting panel.
#include <stdexcept>

#include "core/QualityLvls.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace vg {
class Camera;
}

class QualityManager : public vg::Component {
  VG_TYPE(QualityManager)
 public:
  static constexpr int LowQualityLevelIndex = 6;
  static constexpr int MidQualityLevelIndex = 7;
  static constexpr int HighQualityLevelIndex = 8;
  static constexpr int UltraQualityLevelIndex = 9;
  static constexpr int LowQualityClipPlane = 100;
  static constexpr int MidQualityClipPlane = 250;
  static constexpr int HighQualityClipPlane = 450;
  static constexpr int UltraQualityClipPlane = 650;
  static constexpr int MinFarClipPlane = 100;
  static constexpr int MaxFarClipPlane = 650;
  static constexpr int MinCountVehicles = 3;
  static constexpr int MaxCountVehicles = 10;
  static constexpr int MinCountPedestrians = 3;
  static constexpr int MaxCountPedestrians = 10;
  // Real seconds before a change reaches the engine, and before the panel hides after that.
  static constexpr float ApplyDelay = 2.0f;
  static constexpr float HideDelay = 1.0f;

  using UpdateQuality = vg::Event<>;
  static UpdateQuality updateQuality;
  static int m_ShaderLod;

  class QualityError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // Throws "QualityManager is not initialized" when none exists.
  static QualityManager& Instance();
  static bool Exists();

  // The stored settings ("QualityLevel", "FarClipPlane", "MaxCountVehicles",
  // "MaxCountPedestrians").
  static int QualityLevel();
  static int FarClipPlane();
  static int CountVehicles();
  static int CountPedestrians();
  static QualityLvls QualityLvl();
  static bool PerformanceDetected();

  void awake() override;
  void start() override;
  void onDestroy() override;

  void ChangeQuality(int level, bool setNow);
  // The far plane a level comes with (levels outside mid..ultra are low).
  static int FarClipForLevel(int level);
  void ChangeQuality(QualityLvls lvl, bool setNow);
  void SetQuality(int level, int farClip, bool change, bool newTraffick);
  static void ChangeFog(bool disable);
  void ChangeCameraCliping(float farClip);
  static void ChangeTrafficDensity(int qualityLevel, bool newTraffick);
  static void SetCountVehicles(int count);
  static void SetCountPedestrians(int count);
  static void ApplyShaderLOD();

  // The camera the far plane is set on: the camera manager's view camera when a
  // camera manager exists, else the main camera.
  static vg::Camera* GameCamera();

 private:
  vg::Routine ApplyLater(int level, int farClip);
  static void ApplyToEngine(int level, int farClip);

  static vg::Ref<QualityManager> instance;
};
