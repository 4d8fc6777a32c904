#pragma once
// Base of every pick-up: a small spinning object the hero takes by touching it
// on foot or in one of his vehicles. Taken from and returned to the pool; a
// pick-up left outside the active sectors goes back by itself.
#include <memory>

#include "core/IInitable.h"
#include "core/SlowUpdateProc.h"
#include "economy/PickupType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Player;
namespace vg {
class Collider;
}

class PickUp : public vg::Component, public IInitable {
  VG_TYPE(PickUp)
 public:
  static constexpr float SectorCheckPeriod = 2.0f;  // seconds of game time
  static constexpr float SpinPerFrame = 1.0f;       // degrees about the vertical

  vg::Ref<vg::SceneObject> RotateCenter;  // the visible model, spun every frame

  void awake() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(vg::Collider& other) override;

  // The kind's effect, then the base take (sound, taken mark, back to the pool).
  virtual void TakePickUp();
  virtual PickupType Type() const = 0;

  // A touch by the hero or his vehicle: the first one takes, later ones in the
  // same step find it taken.
  void Touch();
  // Whether a collider belongs to the hero on foot or to a vehicle of his faction.
  static bool IsHeroTouch(const vg::Collider& other);

  void ReturnPickup();
  // The hero the pick-ups act on, or null.
  static Player* Hero();
  bool Taken() const { return taken; }

  void Init() override;
  void DeInit() override;

 protected:
  bool taken = false;
  std::unique_ptr<SlowUpdateProc> slowUpdateProc;

 private:
  void SlowUpdate();
  static bool HoldsHerosVehicleStatus(const vg::SceneObject& o);
};
