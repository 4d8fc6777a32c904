#pragma once
// Holds the pick-up templates by kind, places pooled drops (money, health,
// energy, ammunition) where bodies fall, keeps at most MaxDrops of them,
// remembers which pick-ups the hero took and plays their sounds.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/IPickUpTakenRegistry.h"
#include "economy/PickupType.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "engine/math/Vec3.h"
#include "player/IPickUpDrops.h"

class PickUp;

class PickUpManager : public vg::Component, public IPickUpDrops, public IPickUpTakenRegistry {
  VG_TYPE(PickUpManager)
 public:
  using PickupType = ::PickupType;
  using HealthPackType = ::HealthPackType;

  // A template of the asked kind is missing; the text says which.
  class PickupError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  std::vector<vg::TemplateRef> Pickups;
  // Audio clips by name; empty: silent.
  std::string MoneyPickupSound;
  std::string BulletsPickupSound;
  std::string HealthPackPickupSound;
  std::string QuestItemPickupSound;
  std::string WeaponItemPickupSound;
  std::string CollectionPickupSound;

  static constexpr int MinMoney = 80;
  static constexpr int MaxMoney = 120;  // included
  static constexpr int MaxDrops = 20;

  // The registered manager; a bare one is made when none is set.
  static PickUpManager* Instance();
  // The registered manager or null.
  static PickUpManager* Existing() { return instance.get(); }

  void awake() override;
  void onDestroy() override;

  PickUp* GenerateMoneyOnPoint(vg::Vec3 position);
  // ammoType: the weapons code's ammunition kind.
  PickUp* GenerateBulletsOnPoint(vg::Vec3 position, int ammoType);
  PickUp* GenerateEnergyOnPoint(vg::Vec3 position);
  PickUp* GenerateHealthPackOnPoint(vg::Vec3 position, HealthPackType type);

  PickUp* PlacePickupPrefab(vg::SceneObject& prefab, vg::Vec3 position);
  void RegisterPickup(PickUp& pickUp);
  // With MaxDrops or more placed, the oldest goes back to the pool, marked taken.
  void ControllPickupsCount();
  void OnTakedPickup(PickUp& pickUp);
  void PickupSound(PickUp& pickUp);
  bool PickupWasTaked(vg::SceneObject& pickUp) override;
  bool PickupWasTaked(PickUp& pickUp);

  // Deaths drop through these; a missing template is logged here, never thrown at the body.
  void DropMoney(vg::Vec3 position) override;
  void DropHealthPack(vg::Vec3 position) override;
  void DropBullets(vg::Vec3 position, int ammoType) override;

  // The pool's hooks, through the pick-up: a reused instance loses its taken mark, a
  // returned one leaves the drop list.
  void ClearTaken(const vg::SceneObject& pickUp);
  void Unlist(const PickUp& pickUp);

  int DropCount() const { return static_cast<int>(dropedPickup.size()); }
  PickUp* OldestDrop() const { return dropedPickup.empty() ? nullptr : dropedPickup.front().get(); }

 private:
  struct BulletsTemplate {
    int ammoType;
    vg::Ref<vg::SceneObject> prefab;
  };
  struct HealthTemplate {
    HealthPackType type;
    vg::Ref<vg::SceneObject> prefab;
  };
  void FileTemplates();
  void MarkTaken(const vg::SceneObject& o);
  void PlayAt(const std::string& clip, vg::Vec3 position);

  std::vector<vg::Ref<vg::SceneObject>> moneyTemplates, energyTemplates, weaponTemplates,
      collectionTemplates;
  std::vector<BulletsTemplate> bulletsTemplates;
  std::vector<HealthTemplate> healthTemplates;
  // Oldest first; reserved for the cap, so placing allocates nothing.
  std::vector<vg::Ref<PickUp>> dropedPickup;
  // Instance ids of taken pick-ups; bounded by the pooled instances, reserved ahead.
  std::vector<int64_t> takedPickup;

  static inline vg::Ref<PickUpManager> instance;
};
