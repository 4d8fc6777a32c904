#pragma once
// The striking part of a melee weapon or body: a trigger collider that is
// switched on for the damage window of a swing and reports each victim it
// touches to its weapon once per swing. Friends are never struck.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vg {
class Collider;
}
class HitEntity;
class MeleeWeapon;

class MeleeDamageTrigger : public vg::Component {
  VG_TYPE(MeleeDamageTrigger)
 public:
  bool DebugLog = false;
  vg::Ref<vg::Collider> DamageTrigger;  // the collider on this object when unset
  float Damage = 0.0f;

  void onTriggerEnter(vg::Collider& other) override;

  void Init(MeleeWeapon* weapon);
  // On: the collider is enabled and the swing's victims are forgotten. Off: disabled.
  void SetStatus(bool on);
  bool Status() const;

  HitEntity* Owner() const { return owner.get(); }
  const std::vector<vg::Ref<HitEntity>>& HitedObjects() const { return hitedObjectsList; }

 private:
  vg::Collider* ResolveCollider();

  vg::Ref<HitEntity> owner;
  vg::Ref<MeleeWeapon> parentWeapon;
  std::vector<vg::Ref<HitEntity>> hitedObjectsList;
};
