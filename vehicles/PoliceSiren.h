#pragma once
// A police car's siren, flashing lights and minimap marks: on while a seated
// figure drives the car, off the moment it leaves (or the car goes back).
#include <memory>
#include <string>

#include "core/IInitable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class SlowUpdateProc;
namespace vg {
class AudioSource;
}

namespace Game::Vehicle {

class DummyDriver;

class PoliceSiren : public vg::Component, public IInitable {
  VG_TYPE(PoliceSiren)
 public:
  vg::Ref<vg::SceneObject> BlueLight;
  vg::Ref<vg::SceneObject> RedLight;
  vg::Ref<vg::SceneObject> BlueMark;  // minimap icons
  vg::Ref<vg::SceneObject> RedMark;
  float ChangeLightTime = 0.5f;  // seconds per light colour
  vg::Ref<vg::AudioSource> SirenAudioSource;
  std::string SirenSound;  // resources/Audio clip

  static constexpr int ChangeMarkerWaitingFrame = 15;
  static constexpr float InitDummyDriverDelay = 0.2f;

  PoliceSiren();
  ~PoliceSiren() override;

  void awake() override;
  void fixedUpdate() override;

  // ---- the pool ----
  void Init() override;
  void DeInit() override;

  void InitDummyDriver();

  bool Working() const { return working; }
  bool ActiveRedLight() const { return activeRedLight; }
  DummyDriver* CurrentDummyDriver() const { return currentDummyDriver.get(); }

 private:
  void ToggleLight();
  vg::Routine MarkRoutine();

  bool working = false;
  bool activeRedLight = false;
  bool activeRedMark = false;
  std::unique_ptr<SlowUpdateProc> slowUpdateProc;
  vg::Ref<DummyDriver> currentDummyDriver;
  vg::ListenerId exitListener = 0;
  bool listening = false;
};

}  // namespace Game::Vehicle
