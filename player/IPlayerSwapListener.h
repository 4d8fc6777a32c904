#pragma once
// Steps of a hero model swap that belong to the parts holding on to the hero:
// the car-robot returns to robot form first, the weapon manager drops its shot
// effects when a model goes, the minimap and the upgrade screen follow the new
// model, the weapon HUD and the super-kick button move over to it, the quest
// arrow is refreshed and the super kick reset afterwards. Each of those parts
// implements the calls it answers and registers while it lives; a part not in
// the game yet is simply not told.
#include <algorithm>
#include <vector>

namespace vg {
class SceneObject;
}
class PlayerSetuperHelper;

class IPlayerSwapListener {
 public:
  virtual ~IPlayerSwapListener() = default;

  virtual void BeforePlayerSwap() {}
  virtual void OnPlayerModelRemoved() {}
  virtual void OnSetUpManagers(PlayerSetuperHelper& helper, vg::SceneObject* uiRoot) {}
  virtual void OnSetUpUI(PlayerSetuperHelper& helper, PlayerSetuperHelper& defaultHelper,
                         vg::SceneObject* uiRoot) {}
  virtual void AfterPlayerSwap(PlayerSetuperHelper& helper) {}

  static void Register(IPlayerSwapListener* listener) {
    if (listener && std::find(list_.begin(), list_.end(), listener) == list_.end())
      list_.push_back(listener);
  }
  static void Unregister(IPlayerSwapListener* listener) {
    list_.erase(std::remove(list_.begin(), list_.end(), listener), list_.end());
  }
  // A copy: a listener may unregister while it is told.
  static std::vector<IPlayerSwapListener*> Listeners() { return list_; }

 private:
  inline static std::vector<IPlayerSwapListener*> list_;
};
