#pragma once
// A trigger volume that stays for EffectDuration seconds (below 0.001: exactly
// while its object is enabled) and keeps the list of colliders inside it on
// the affected layers: collected at activation, then kept by trigger events.
// Subclasses act on what the list holds.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vg {
class Collider;
}
class BaseFX;
class HitEntity;

class EffectArea : public vg::Component {
  VG_TYPE(EffectArea)
 public:
  static constexpr float MinEffectDuration = 0.001f;
  static constexpr int OverlapCapacity = 64;

  bool DebugLog = false;
  vg::Ref<vg::Collider> TriggerCollider;  // the object's own collider when unset
  float EffectDuration = 0.0f;            // seconds; below 0.001: while enabled
  uint32_t AffectedLayers = 0xffffffffu;
  vg::Ref<BaseFX> VisualEffects;  // optional

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void fixedUpdate() override;
  void onTriggerEnter(vg::Collider& other) override;
  void onTriggerExit(vg::Collider& other) override;

  virtual void Activate();
  virtual void Activate(HitEntity* initiator);
  virtual void Deactivate();
  virtual void StartEffect();
  virtual void StopEffect() {}
  // Collects the colliders overlapping the sensor's shape now.
  virtual void CheckTrigger(vg::Collider& sensor);

  void SetIgnorable(std::span<vg::Collider* const> colliders);
  bool IsActive() const { return effectIsActive; }
  HitEntity* Initiator() const { return areaInitiator.get(); }
  const std::vector<vg::Collider*>& AffectedColliders() const { return affectedColliders; }

 protected:
  bool Affects(const vg::Collider& c) const;
  void AddCollider(vg::Collider& c);

  std::vector<vg::Collider*> affectedColliders;
  bool effectIsActive = false;
  std::vector<vg::Collider*> ignoreColliders;
  float activationTime = 0.0f;
  vg::Ref<HitEntity> areaInitiator;
};
