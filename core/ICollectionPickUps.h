#pragma once
// The collections manager, told of every collection item a respawner puts in
// the world. Absent until the collections exist in the scene.
class ObjectRespawner;
namespace vg {
class SceneObject;
}

class ICollectionPickUps {
 public:
  virtual ~ICollectionPickUps() = default;
  virtual void OnPickupCreate(ObjectRespawner& respawner, vg::SceneObject& pickUp) = 0;
};
