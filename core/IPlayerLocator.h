#pragma once
// Where the hero is. The hero's manager implements it; until one is in the
// scene ambient zones have no one to hear them and stay silent.
namespace vg {
class SceneObject;
}

class IPlayerLocator {
 public:
  virtual ~IPlayerLocator() = default;
  // Null while there is no hero.
  virtual vg::SceneObject* PlayerObject() = 0;
};
