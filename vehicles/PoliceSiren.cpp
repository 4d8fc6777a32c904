/*
 * Runs a siren's sound, lights and marks for as long as a seated figure is present. Init sets the
 * clip and schedules a delayed lookup of the figure; a successful lookup starts everything and
 * subscribes to the figure's exit event. DeInit undoes all of it and is reached from awake, the
 * pool and that event. The lights are paced by fixedUpdate, the marks by a routine that counts
 * frames.
 */
#include "vehicles/PoliceSiren.h"

#include "core/SlowUpdateProc.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/DummyDriver.h"

namespace Game::Vehicle {

void PoliceSiren::describe(vg::TypeBuilder<PoliceSiren>& b) {
  b.field("BlueLight", &PoliceSiren::BlueLight)
      .field("RedLight", &PoliceSiren::RedLight)
      .field("BlueMark", &PoliceSiren::BlueMark)
      .field("RedMark", &PoliceSiren::RedMark)
      .field("ChangeLightTime", &PoliceSiren::ChangeLightTime)
      .field("SirenAudioSource", &PoliceSiren::SirenAudioSource)
      .field("SirenSound", &PoliceSiren::SirenSound);
  // Registered by name because Init and DeInit schedule and cancel it through that string.
  b.method("InitDummyDriver", &PoliceSiren::InitDummyDriver);
}
VG_REGISTER(PoliceSiren, "PoliceSiren")

namespace {
void show(const vg::Ref<vg::SceneObject>& o, bool on) {
  if (vg::SceneObject* s = o.get()) s->setActive(on);
}
}  // namespace

PoliceSiren::PoliceSiren() = default;
PoliceSiren::~PoliceSiren() = default;

void PoliceSiren::awake() {
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { ToggleLight(); }, ChangeLightTime);
  DeInit();
}

void PoliceSiren::Init() {
  if (vg::AudioSource* source = SirenAudioSource.get(); source && !SirenSound.empty())
    source->clipName = SirenSound;
  // The lookup happens once, 0.2 s later; if no figure with a model is seated by then, the siren
  // stays off until the next Init.
  invoke("InitDummyDriver", InitDummyDriverDelay);
}

void PoliceSiren::InitDummyDriver() {
  // The figure sits under the car, beside the siren's own object.
  auto* car = object().getComponentInParent<DrivableVehicle>();
  DummyDriver* figure = (car ? car->object() : object()).getComponentInChildren<DummyDriver>();
  if (!figure || !figure->HaveDriver()) return;  // no one at the wheel: silent
  // On a repeated call the earlier subscription must go first, or the former figure's exit would
  // still switch this siren off.
  if (listening)
    if (DummyDriver* old = currentDummyDriver.get()) old->DummyExitEvent.remove(exitListener);
  currentDummyDriver = figure;
  exitListener = figure->DummyExitEvent.add([this] { DeInit(); }, object());
  listening = true;
  if (vg::AudioSource* source = SirenAudioSource.get()) {
    source->loop = true;
    source->play();
  }
  // Ends an earlier MarkRoutine, as two running at once would both flip the same flag.
  stopAllRoutines();
  startRoutine(MarkRoutine());
  working = true;
}

void PoliceSiren::fixedUpdate() {
  if (working && slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

void PoliceSiren::ToggleLight() {
  activeRedLight = !activeRedLight;
  show(RedLight, activeRedLight);
  show(BlueLight, !activeRedLight);
}

// The pace depends on the frame rate: 15 frames last 0.25 s at 60 fps and 0.5 s at 30 fps.
vg::Routine PoliceSiren::MarkRoutine() {
  int frames = 0;
  while (true) {
    co_await vg::wait::endOfFrame();
    if (++frames < ChangeMarkerWaitingFrame) continue;
    frames = 0;
    activeRedMark = !activeRedMark;
    show(RedMark, activeRedMark);
    show(BlueMark, !activeRedMark);
  }
}

// Works at any stage, even before a figure was found. The clip name is cleared too, so Init has to
// set it again before the next play.
void PoliceSiren::DeInit() {
  if (vg::AudioSource* source = SirenAudioSource.get()) {
    source->stop();
    source->clipName.clear();
  }
  show(BlueLight, false);
  show(RedLight, false);
  show(BlueMark, false);
  show(RedMark, false);
  // A figure pooled with its car and seated in another must not switch this siren off.
  if (listening)
    if (DummyDriver* figure = currentDummyDriver.get()) figure->DummyExitEvent.remove(exitListener);
  listening = false;
  currentDummyDriver.reset();
  working = false;
  stopAllRoutines();
  // Without this, a car pooled within the 0.2 s delay would still run the lookup afterwards.
  cancelInvoke("InitDummyDriver");
}

}  // namespace Game::Vehicle
