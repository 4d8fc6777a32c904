#pragma once
// Marks the component of a collection pick-up: a respawner whose template
// carries one respawns a collection item, which never comes back once taken.
class ICollectionPickUp {
 public:
  virtual ~ICollectionPickUp() = default;
};
