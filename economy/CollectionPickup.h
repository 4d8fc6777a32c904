#pragma once
// One item of a city collection, placed by a collection respawner; pays 2000.
#include <string>

#include "core/ICollectionPickUp.h"
#include "economy/CollectionTypes.h"
#include "economy/PickUp.h"

class CollectionPickup : public PickUp, public ICollectionPickUp {
  VG_TYPE(CollectionPickup)
 public:
  CollectionTypes CollectionType = CollectionTypes::Battery;
  bool collectionPickupSound = true;  // the collection sound at the hero when taken
  std::string m_ShowedName;           // the set's name in the feed; empty: the type's name

  static constexpr int Reward = 2000;

  void TakePickUp() override;
  PickupType Type() const override { return PickupType::Collection; }
};
