#pragma once
// The trigger volume of the garage: it sees which vehicles and people stand
// inside and spawns the garage vehicle once the place is free (vehicles left
// there are cleared away, a person blocks the spawn).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "vehicles/IGarageSpawnPlace.h"

class ControlableObjectRespawner;
class SlowUpdateProc;

namespace Game::Vehicle {

class VehicleSource;

class GarageSensor : public vg::Component, public IGarageSpawnPlace {
  VG_TYPE(GarageSensor)
 public:
  vg::Ref<ControlableObjectRespawner> GarageRespawner;

  static constexpr float SlowUpdatePeriod = 1.0f;

  static GarageSensor* Instance() { return instance.get(); }

  GarageSensor();
  ~GarageSensor() override;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void fixedUpdate() override;
  void onTriggerEnter(vg::Collider& other) override;
  void onTriggerStay(vg::Collider& other) override;
  void onTriggerExit(vg::Collider& other) override;

  void SpawnNewVehicle(const vg::TemplateRef& vehicle) override;
  bool CheckSpawnAvaible();

  bool GarageOccupied() const { return garageOccupied; }
  bool SpawnRequest() const { return spawnRequest; }
  int EnteredCount() const { return static_cast<int>(enteredVehicles.size()); }

 private:
  void SlowUpdate();
  bool HeroInside(const vg::SceneObject* vehicle) const;

  std::vector<vg::Ref<VehicleSource>> enteredVehicles;
  std::vector<vg::Ref<VehicleSource>> toRemove;
  bool garageOccupied = false;
  bool spawnRequest = false;
  vg::TemplateRef newVehicle;
  std::unique_ptr<SlowUpdateProc> slowUpdateProc;
  static inline vg::Ref<GarageSensor> instance;
};

}  // namespace Game::Vehicle
