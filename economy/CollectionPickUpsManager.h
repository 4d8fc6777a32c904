#pragma once
// The city's collections: remembers which collection respawner's item was
// found (stored as "Collections", one flag per respawner in hierarchy order),
// counts each set, reports progress in the feed and tells the game events when
// a set is complete.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ICollectionPickUps.h"
#include "economy/CollectionTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

class ObjectRespawner;

class CollectionPickUpsManager : public vg::Component, public ICollectionPickUps {
  VG_TYPE(CollectionPickUpsManager)
 public:
  static constexpr const char* StoreKey = "Collections";

  bool restart = false;                           // forget the progress at start
  vg::Ref<vg::SceneObject> collectionsContainer;  // parent of the collection respawners

  struct Reward {
    CollectionTypes collectionType = CollectionTypes::Battery;
    int count = 0;
    std::function<void()> Action;
  };

  std::function<void()> OnManagerInitAction;
  vg::Event<CollectionTypes> OnElementTakenEvent;
  std::vector<Reward> RewardList;

  // Cached; looked up in the loaded scenes when missing.
  static CollectionPickUpsManager* Instance();

  void awake() override;
  void start() override;
  void onDestroy() override;
  void onApplicationPause(bool paused) override;
  void onApplicationQuit() override;

  void OnPickupCreate(ObjectRespawner& respawner, vg::SceneObject& pickUp) override;
  void ElementWasTaken(vg::SceneObject& pickUp);
  void SaveCollections();
  void LoadCollections();
  void ResetCollections();
  void RefreshAmmount();

  bool Initialized() const { return initialized; }
  int Total(CollectionTypes type) const { return totalAmmount[static_cast<int>(type)]; }
  int Count(CollectionTypes type) const { return countAmmount[static_cast<int>(type)]; }
  const std::vector<bool>& Flags() const { return collectinBools; }
  // The feed's progress line: "You have collected 1 / 5 of Battery".
  std::string ProgressLine(CollectionTypes type, const std::string& shownName) const;

 private:
  void Initialize();
  void RegisterRewards();
  int RespawnerIndex(const ObjectRespawner& respawner) const;

  std::vector<vg::Ref<ObjectRespawner>> collectionRespauners;
  std::vector<bool> collectinBools;
  std::unordered_map<int64_t, int> pickUpRespawnerDict;  // pick-up instance -> respawner index
  std::unordered_map<int, vg::Ref<vg::SceneObject>> respawnerPickUpDict;
  std::array<int, CollectionTypesCount> totalAmmount{};
  std::array<int, CollectionTypesCount> countAmmount{};
  bool initialized = false;
  vg::ListenerId pauseListener = 0;

  static inline vg::Ref<CollectionPickUpsManager> instance;
};
