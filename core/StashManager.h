#pragma once
// Switches the static city objects (props, respawners, traffic lights, effect
// areas) on and off with their sectors. Each object is filed once, at start,
// under the sector it stands in, and never moves between sectors.
//
// By default a sector's objects switch at once, in the listener call. With
// TogglesPerFrame > 0 the listeners queue their sectors instead and at most that
// many objects switch per frame from the frame's update on (a dense city's cell
// change switches hundreds); a sector that flips back before its turn is switched
// to its latest state only.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class StashManager : public vg::Component {
  VG_TYPE(StashManager)
 public:
  vg::Ref<vg::SceneObject> RootCity;
  // Listed in the scene, and completed at start by UpdateObjects; dropped once filed.
  std::vector<vg::Ref<vg::SceneObject>> ObjectsToManage;
  // Objects the sector listeners switch per frame (those already in the wanted
  // state are not counted); 0 or less switches a sector's objects at once.
  int TogglesPerFrame = 0;

  // The first stash in the loaded scenes (cached), or null.
  static StashManager* Instance();

  void start() override;
  void update() override;
  void onDestroy() override;

  // Gathers the managed objects: CityObjects and street props under RootCity,
  // respawners, traffic lights and effect areas anywhere. Runs at start, so the
  // scene needs no baked list; entries already listed are kept first.
  void UpdateObjects();

  // The listeners: queue the sectors (switched within the frame up to the budget).
  void SectorsToUnstash(const std::vector<int>& sectors) { QueueSectors(sectors, true); }
  void SectorsToStash(const std::vector<int>& sectors) { QueueSectors(sectors, false); }
  // Switches every object of the sectors at once; drops their queued switches.
  void ToggleSectorsObjects(const std::vector<int>& sectors, bool toggle);
  // Switches queued objects, at most budget of them (all for a budget of 0 or less).
  void ProcessQueued(int budget);

  size_t ManagedCount(int sector) const;
  // Sectors whose objects are still to be switched.
  size_t QueuedSectors() const { return queued.size(); }

 private:
  struct QueuedSector {
    int Sector;
    bool Toggle;
    size_t Next;  // the first object of the sector not switched yet
  };
  void QueueSectors(const std::vector<int>& sectors, bool toggle);
  static constexpr size_t kPrefetchAhead = 8;

  std::unordered_map<int, std::vector<vg::Ref<vg::SceneObject>>> objectsMap;
  std::vector<QueuedSector> queued;  // first in, first out

  static vg::Ref<StashManager> instance;
};
