#pragma once
// The Game scene loaded for a benchmark and left to settle: the navigation
// mesh builds on worker threads at load, and a figure taken while it builds
// measures the build's contention rather than the game.
#include <chrono>
#include <vector>

#include "core/PoolManager.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMesh.h"
#include "npc/BaseNPC.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/TrafficManager.h"

inline void loadGameSettled(vg::Engine& engine) {
  engine.scenes().loadScene("Game");
  engine.frame(1.0f / 60.0f);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (engine.service<vg::NavMesh>().building() && std::chrono::steady_clock::now() < until)
    engine.frame(1.0f / 60.0f);
}

// Runs frames until the pools have finished their refills (one instance a slow tick: the Game
// scene's take some three and a half minutes of game time), at most maxSeconds of game time;
// the game time it took.
inline double settlePools(vg::Engine& engine, double maxSeconds = 600.0) {
  int frames = 0;
  const int cap = int(maxSeconds * 60.0);
  while (frames < cap && PoolManager::Exists() && PoolManager::Instance().PendingFillRequests() > 0) {
    engine.frame(1.0f / 60.0f);
    ++frames;
  }
  return frames / 60.0;
}

// Sends the traffic's cars (and, with people, its passers-by) back to their pools.
inline void returnTraffic(Game::Traffic::TrafficManager& traffic, bool people = false) {
  PoolManager& pool = PoolManager::Instance();
  for (const auto& car : std::vector(traffic.SpawnedVehicles()))
    if (car.get()) pool.ReturnToPool(&car.get()->object());
  if (people)
    for (const auto& npc : std::vector(traffic.SpawnedNpcs()))
      if (npc.get()) pool.ReturnToPool(&npc.get()->object());
}
