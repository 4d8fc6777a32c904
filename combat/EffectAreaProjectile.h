#pragma once
// A shell that leaves an effect area (fire) where it lands: it hurts what it
// touches, explodes with the template's force, and the area it spawns goes
// back to the pool ReturnToPoolDelay seconds after its effect ends.
#include "combat/BallisticProjectile.h"
#include "engine/core/Object.h"

class EffectArea;

class EffectAreaProjectile : public BallisticProjectile {
  VG_TYPE(EffectAreaProjectile)
 public:
  vg::TemplateRef AreaEffectPrefab;  // an object with an EffectArea
  float ReturnToPoolDelay = 5.0f;    // seconds after the area's duration

  void OnContact(const vg::Collision& collision) override;
  void onHit() override;
  void DeInit() override;

  EffectArea* LastArea() const { return effectAreaScript.get(); }

 private:
  vg::Ref<vg::SceneObject> effectArea;
  vg::Ref<EffectArea> effectAreaScript;
};
