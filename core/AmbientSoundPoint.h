#pragma once
// A looping ambient zone (a sphere or a box) placed in the world: its points
// play pooled looped sources that fade up while the hero is inside and down
// near the edge or while a zone nested in it plays. The hero's distance is
// checked twice a second, not every frame. Silent, playing or fading out.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TemplateRef.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"

class AmbientSoundPoint : public vg::Component {
  VG_TYPE(AmbientSoundPoint)
 public:
  enum class ZoneType { Sphere = 0, Box = 1 };

  struct AmbientPoint {
    VG_TYPE(AmbientPoint)
   public:
    std::string Name;
    std::string AmbientSound;  // clip name
    float MaxVolume = 1.0f;
    float MinVolume = 0.0f;
    // Runtime.
    vg::Ref<vg::AudioSource> AudioSource;
    float CurrentVolume = 0.0f;
  };

  static constexpr const char* AmbiantSoundLayerName = "AmbiantSound";
  static constexpr const char* PointsParetName = "AudioSorses";
  static constexpr float MuteLerpSpeed = 0.5f;        // per second of frame time
  static constexpr float DetectTimeOut = 0.5f;        // seconds between distance checks
  static constexpr float MuteLerpSensitivity = 0.9f;  // of SwitchingDistance: fade down beyond
  static constexpr float SwithOfset = 20.0f;  // metres past SwitchingDistance: box trigger on
  static constexpr float InitDelay = 0.5f;
  static constexpr float GoalTolerance =
      0.001f;  // a source this near its goal volume has reached it
  static int ambiantSoundLayer;

  bool AllGizmos = false;
  ZoneType CurrZoneType = ZoneType::Sphere;
  float SwitchingDistance = 10.0f;  // metres; a box zone replaces it by the mean of its sides
  vg::Vec3 BoxRect = vg::Vec3::one();
  vg::TemplateRef AmbiantPointPrefab;  // pooled audio object for each point
  std::vector<AmbientPoint> AmbientPoints;
  vg::Color GizmosColor{0.2f, 0.8f, 1.0f, 0.4f};

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
  void onTriggerEnter(vg::Collider& other) override;
  void onTriggerExit(vg::Collider& other) override;

  void Init();
  // Moves every point one frame toward its goal (MinVolume when muting); true once all are there.
  bool FadePass(float frameTime, bool mute);

  bool IsPlaing() const { return isPlaing; }
  bool Muting() const { return muting; }
  bool FadingOut() const { return fadingOut; }
  bool Initialized() const { return initialized; }
  vg::BoxCollider* BoxTrigger() { return boxTrigger.get(); }

 private:
  vg::Routine DelayedInit();
  vg::Routine Detection();
  vg::Routine FadeOut();
  void Detect();
  void StartPoints();
  void StopPoints();
  bool IsPlayer(vg::Collider& other) const;

  vg::Ref<vg::BoxCollider> boxTrigger;
  bool isPlaing = false;
  bool fadingOut = false;
  bool initialized = false;
  bool started = false;
  vg::Ref<vg::SceneObject> player;
  vg::Ref<vg::SceneObject> pointsParent;
  bool muting = false;
  std::vector<vg::Ref<AmbientSoundPoint>> ambientSoundPoints;
  float currentVolume = 1.0f;
  vg::RoutineHandle fadeRoutine{};
};
