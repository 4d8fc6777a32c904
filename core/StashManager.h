#pragma once
// Switches the static city objects (props, respawners, traffic lights, effect
// areas) on and off with their sectors. Each object is filed once, at start,
// under the sector it stands in, and never moves between sectors.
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

  // The first stash in the loaded scenes (cached), or null.
  static StashManager* Instance();

  void start() override;
  void onDestroy() override;

  // Gathers the managed objects: CityObjects and street props under RootCity,
  // respawners, traffic lights and effect areas anywhere. Runs at start, so the
  // scene needs no baked list; entries already listed are kept first.
  void UpdateObjects();

  void SectorsToUnstash(const std::vector<int>& sectors) { ToggleSectorsObjects(sectors, true); }
  void SectorsToStash(const std::vector<int>& sectors) { ToggleSectorsObjects(sectors, false); }
  void ToggleSectorsObjects(const std::vector<int>& sectors, bool toggle);

  size_t ManagedCount(int sector) const;

 private:
  std::unordered_map<int, std::vector<vg::Ref<vg::SceneObject>>> objectsMap;

  static vg::Ref<StashManager> instance;
};
