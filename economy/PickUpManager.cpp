/*
 * Sorts the pick-up templates by kind at awake and places drops from them. A Generate method
 * chooses a template, PlacePickupPrefab gets an instance from the pool, and RegisterPickup makes
 * room under the cap and lists it. Two lists carry the state: the placed drops, oldest first, and
 * the instance ids of those taken. The pick-ups call back into both as they are taken, returned or
 * reused. The Drop methods wrap the Generate ones and turn their exceptions into log entries.
 */
#include "economy/PickUpManager.h"

#include <algorithm>
#include <exception>

#include "combat/WeaponEnums.h"
#include "core/PointSoundManager.h"
#include "core/PoolManager.h"
#include "economy/BulletsPickup.h"
#include "economy/CollectionPickup.h"
#include "economy/EnergyPickup.h"
#include "economy/HealthPickup.h"
#include "economy/MoneyPickup.h"
#include "economy/PickUp.h"
#include "economy/WeaponPickup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quat.h"
#include "engine/math/Random.h"

void PickUpManager::describe(vg::TypeBuilder<PickUpManager>& b) {
  b.field("Pickups", &PickUpManager::Pickups)
      .field("MoneyPickupSound", &PickUpManager::MoneyPickupSound)
      .field("BulletsPickupSound", &PickUpManager::BulletsPickupSound)
      .field("HealthPackPickupSound", &PickUpManager::HealthPackPickupSound)
      .field("QuestItemPickupSound", &PickUpManager::QuestItemPickupSound)
      .field("WeaponItemPickupSound", &PickUpManager::WeaponItemPickupSound)
      .field("CollectionPickupSound", &PickUpManager::CollectionPickupSound);
}
VG_REGISTER(PickUpManager, "PickUpManager")

namespace {
// Takes as many instances as the pools hold at the most: the taken marks never outgrow it.
constexpr size_t kTakenReserve = 256;
}  // namespace

// A manager made here has no templates, so its Generate methods throw and its Drop methods only
// log. The result is null when there is no engine or no active scene.
PickUpManager* PickUpManager::Instance() {
  if (PickUpManager* m = instance.get()) return m;
  if (!vg::Engine::hasCurrent()) return nullptr;
  vg::Scene* scene = vg::engine().scenes().activeScene();
  vg::SceneObject* o = scene ? scene->createObject("PickUpManager") : nullptr;
  return o ? o->addComponent<PickUpManager>() : nullptr;
}

void PickUpManager::awake() {
  // The first manager to wake keeps the place. A later one still files its templates, but neither
  // becomes the instance nor registers for drops.
  if (!instance) instance = this;
  if (instance.get() == this) {
    IPickUpDrops::Register(this);
  }
  dropedPickup.reserve(MaxDrops + 1);
  takedPickup.reserve(kTakenReserve);
  FileTemplates();
}

void PickUpManager::onDestroy() {
  IPickUpDrops::Unregister(this);
  if (instance.get() == this) instance.reset();
}

// Bullets and health packs are filed with their sub-kind, and the template is then done. The other
// four tests are independent of each other. A missing template is logged and skipped, so the rest
// are still filed.
void PickUpManager::FileTemplates() {
  for (const vg::TemplateRef& ref : Pickups) {
    vg::SceneObject* prefab = ref.get();
    if (!prefab) {
      vg::log::error("PickUpManager: pick-up template '" + ref.name + "' not found", &object());
      continue;
    }
    if (auto* bullets = prefab->getComponent<BulletsPickup>()) {
      bulletsTemplates.push_back({static_cast<int>(bullets->BulletType), prefab});
      continue;
    }
    if (auto* health = prefab->getComponent<HealthPickup>()) {
      healthTemplates.push_back({health->HealthPackType, prefab});
      continue;
    }
    if (prefab->getComponent<MoneyPickup>()) moneyTemplates.emplace_back(prefab);
    if (prefab->getComponent<EnergyPickup>()) energyTemplates.emplace_back(prefab);
    if (prefab->getComponent<WeaponPickup>()) weaponTemplates.emplace_back(prefab);
    if (prefab->getComponent<CollectionPickup>()) collectionTemplates.emplace_back(prefab);
  }
}

PickUp* PickUpManager::GenerateMoneyOnPoint(vg::Vec3 position) {
  // With several money templates the first one filed is used; energy below uses the last one
  // filed.
  vg::SceneObject* prefab = moneyTemplates.empty() ? nullptr : moneyTemplates.front().get();
  if (!prefab) throw PickupError("Pickup Money not assigned!");
  return PlacePickupPrefab(*prefab, position);
}

PickUp* PickUpManager::GenerateEnergyOnPoint(vg::Vec3 position) {
  vg::SceneObject* prefab = energyTemplates.empty() ? nullptr : energyTemplates.back().get();
  if (!prefab) throw PickupError("Energy prefab not assigned!");
  return PlacePickupPrefab(*prefab, position);
}

PickUp* PickUpManager::GenerateBulletsOnPoint(vg::Vec3 position, int ammoType) {
  // A matching entry whose template object is gone is passed over, and a later match can still
  // serve.
  for (const BulletsTemplate& t : bulletsTemplates)
    if (t.ammoType == ammoType)
      if (vg::SceneObject* prefab = t.prefab.get()) return PlacePickupPrefab(*prefab, position);
  // The text names the ammunition kind when the enum knows it and shows the bare number otherwise.
  const auto name = vg::enumName(static_cast<AmmoTypes>(ammoType));
  throw PickupError("Pickup bullets for weapon " +
                    (name ? std::string(*name) : std::to_string(ammoType)) + " not assigned!");
}

PickUp* PickUpManager::GenerateHealthPackOnPoint(vg::Vec3 position, HealthPackType type) {
  HealthPackType chosen = type;
  // Draws 0, 1 or 2, which are Small, Medium and Large; the upper bound is excluded.
  if (chosen == HealthPackType::Random)
    chosen = static_cast<HealthPackType>(vg::Random::range(0, 3));
  for (const HealthTemplate& t : healthTemplates)
    if (t.type == chosen)
      if (vg::SceneObject* prefab = t.prefab.get()) return PlacePickupPrefab(*prefab, position);
  // Names the type asked for, not the one drawn: a failed random drop reads "Random".
  const auto name = vg::enumName(type);
  throw PickupError("Pickup for Helathpack type of " + std::string(name ? *name : "?") +
                    " not assigned!");
}

PickUp* PickUpManager::PlacePickupPrefab(vg::SceneObject& prefab, vg::Vec3 position) {
  PickUp* pickUp =
      PoolManager::Instance().GetFromPool<PickUp>(prefab, position, vg::Quat::identity());
  // No instance from the pool means nothing is listed, and the caller gets null.
  if (!pickUp) return nullptr;
  RegisterPickup(*pickUp);
  return pickUp;
}

void PickUpManager::RegisterPickup(PickUp& pickUp) {
  // Room is made before the new drop is added, so the newcomer can never be the one pushed out and
  // the list ends at MaxDrops or fewer.
  ControllPickupsCount();
  dropedPickup.emplace_back(&pickUp);
  ClearTaken(pickUp.object());
}

void PickUpManager::ControllPickupsCount() {
  // With 20 listed, one pass leaves 19 and the caller's append makes it 20 again.
  while (static_cast<int>(dropedPickup.size()) >= MaxDrops) {
    vg::Ref<PickUp> oldest = dropedPickup.front();
    // Taken off the list before it is returned, because the return leads through DeInit to Unlist,
    // which erases from this same vector. The copied reference keeps hold of the pick-up
    // meanwhile.
    dropedPickup.erase(dropedPickup.begin());
    PickUp* p = oldest.get();
    // An entry whose object is already gone only frees its place.
    if (!p) continue;
    MarkTaken(p->object());
    p->ReturnPickup();
  }
}

// Called by the pick-up during its take, while the object is still in place. The later return
// calls Unlist again, which then finds nothing to remove.
void PickUpManager::OnTakedPickup(PickUp& pickUp) {
  PickupSound(pickUp);
  MarkTaken(pickUp.object());
  Unlist(pickUp);
}

// Stays silent for an empty clip name or when there is no sound manager.
void PickUpManager::PlayAt(const std::string& clip, vg::Vec3 position) {
  if (clip.empty()) return;
  PointSoundManager* sounds = PointSoundManager::Instance();
  if (!sounds) return;
  sounds->PlaySoundAtPoint(position, vg::AudioClip::load(clip), 1.0f);
}

void PickUpManager::PickupSound(PickUp& pickUp) {
  const vg::Vec3 at = pickUp.transform().position();
  switch (pickUp.Type()) {
    case PickupType::Money:
      PlayAt(MoneyPickupSound, at);
      break;
    case PickupType::Bullets:
      PlayAt(BulletsPickupSound, at);
      break;
    case PickupType::HealthPack:
      PlayAt(HealthPackPickupSound, at);
      break;
    case PickupType::QuestItem:
      PlayAt(QuestItemPickupSound, at);
      break;
    case PickupType::Collection:
      PlayAt(CollectionPickupSound, at);
      break;
    // Energy plays nothing; a weapon plays its own sound as it is taken.
    case PickupType::EnegryPack:
    case PickupType::Weapon:
      break;
  }
}

// The answer is by instance id, so a pooled object counts as taken only until its next use clears
// the mark. A drop pushed out by the cap counts as taken as well.
bool PickUpManager::PickupWasTaked(vg::SceneObject& pickUp) {
  return std::find(takedPickup.begin(), takedPickup.end(), pickUp.instanceId()) !=
         takedPickup.end();
}

bool PickUpManager::PickupWasTaked(PickUp& pickUp) {
  return PickupWasTaked(pickUp.object());
}

void PickUpManager::MarkTaken(const vg::SceneObject& o) {
  const int64_t id = o.instanceId();
  // Each id is kept once, so ClearTaken has to remove just one entry.
  if (std::find(takedPickup.begin(), takedPickup.end(), id) == takedPickup.end())
    takedPickup.push_back(id);
}

void PickUpManager::ClearTaken(const vg::SceneObject& o) {
  const int64_t id = o.instanceId();
  auto it = std::find(takedPickup.begin(), takedPickup.end(), id);
  if (it == takedPickup.end()) return;
  *it = takedPickup.back();
  // The last id fills the gap, which avoids shifting the rest but does not keep the order:
  // clearing 4 from 4, 7, 9 leaves 9, 7.
  takedPickup.pop_back();
}

void PickUpManager::Unlist(const PickUp& pickUp) {
  std::erase_if(dropedPickup, [&](const vg::Ref<PickUp>& r) {
    const PickUp* p = r.get();
    // Entries whose pick-up no longer exists are swept out on the same pass.
    return !p || p == &pickUp;
  });
}

void PickUpManager::DropMoney(vg::Vec3 position) {
  try {
    GenerateMoneyOnPoint(position);
  } catch (const std::exception& e) {
    vg::log::error(e.what(), &object());
  }
}

void PickUpManager::DropHealthPack(vg::Vec3 position) {
  try {
    GenerateHealthPackOnPoint(position, HealthPackType::Random);
  } catch (const std::exception& e) {
    vg::log::error(e.what(), &object());
  }
}

void PickUpManager::DropBullets(vg::Vec3 position, int ammoType) {
  try {
    GenerateBulletsOnPoint(position, ammoType);
  } catch (const std::exception& e) {
    vg::log::error(e.what(), &object());
  }
}
