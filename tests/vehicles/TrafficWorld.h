#pragma once
// A small traffic world on the shipped templates: pool, sectors around a
// camera, flat ground, and a traffic manager over a road map built in code
// (a straight east-west road with points every 30 m unless a test adds more).
#include <string>
#include <vector>

#include "core/PoolManager.h"
#include "core/SectorManager.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/TestWorld.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/RoadMap.h"
#include "vehicles/TrafficDriver.h"
#include "vehicles/TrafficManager.h"

namespace traffic_test {

using Game::Traffic::TrafficDriver;
using Game::Traffic::TrafficManager;
using Game::Vehicle::DrivableVehicle;

class TrafficWorld {
 public:
  explicit TrafficWorld(vg::Vec3 viewerAt = {-200, 2, 0}) : world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR)) {
    vg::log::setLevel(vg::LogLevel::Warning);
    pool = world.add<PoolManager>("PoolManager");
    camera = world.create("Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition(viewerAt);
    vg::SceneObject* s = world.create("Sectors");
    s->setActive(false);
    sectors = s->addComponent<SectorManager>();
    sectors->SectorSize = 100.0f;
    sectors->SectorLineCount = 8;
    s->setActive(true);
    vg::SceneObject* ground = world.create("Ground");
    ground->setLayer(vg::layers::nameToLayer("Terrain"));
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<vg::BoxCollider>()->size = {800, 1, 800};
    vg::SceneObject* m = world.create("TrafficManager");
    m->setActive(false);
    manager = m->addComponent<TrafficManager>();
    manager->RoadLineSize = 3.5f;
    manager->m_CitizenSpawnVehicles.m_AutoPilotPrefab.name = "TrafficDriver";
    manager->m_CitizenSpawnVehicles.m_VehicleList.m_Details = {vg::TemplateRef("MiniCar")};
    manager->m_CopsSpawnList.m_Details.resize(1);
    manager->m_CopsSpawnList.m_Details[0].m_AutoPilotPrefab.name = "Autopilot";
    manager->m_CopsSpawnList.m_Details[0].m_VehicleList.m_Details = {vg::TemplateRef("PoliceCar")};
    m->setActive(true);
    // The tests start the spawning themselves (start()), or drive their own cars without it.
    manager->cancelInvoke("AwakeDeferred");
    world.frames(2);
  }
  ~TrafficWorld() { vg::log::setLevel(vg::LogLevel::Info); }

  // A straight road along x at z from x0 to x1, a point every step metres.
  void straightRoad(float x0 = -300, float x1 = 300, float step = 30, int lines = 1, float z = 0) {
    RoadMap& map = manager->CarMap();
    const int first = map.Count();
    for (float x = x0; x <= x1 + 0.01f; x += step) {
      map.m_Details.push_back({});
      map.m_Details.back().Point = {x, 0, z};
      map.m_Details.back().LineCount = lines;
    }
    for (int i = first; i + 1 < map.Count(); ++i) {
      map[i].links.push_back({i + 1, 0.0f});
      map[i + 1].links.push_back({i, 0.0f});
    }
  }
  // Sorts the maps into sectors and starts spawning (the deferred start, now).
  void start() { manager->AwakeDeferred(); }

  vg::SceneObject* carTemplate(const char* name = "MiniCar") { return world.engine().templates().get(name); }
  vg::SceneObject* driverTemplate() { return world.engine().templates().get("TrafficDriver"); }

  // A car on the straight road heading +x from point i on lane 1.
  DrivableVehicle* car(int i, const char* name = "MiniCar", bool police = false) {
    RoadMap& map = manager->CarMap();
    return manager->PlaceVehicle(*carTemplate(name), *driverTemplate(), police, map[i], map[i + 1], 1);
  }
  static TrafficDriver* driverOf(DrivableVehicle* car) {
    return car ? car->object().getComponentInChildren<TrafficDriver>() : nullptr;
  }

  vg::TestWorld world;
  PoolManager* pool = nullptr;
  SectorManager* sectors = nullptr;
  vg::SceneObject* camera = nullptr;
  TrafficManager* manager = nullptr;
};

}  // namespace traffic_test
