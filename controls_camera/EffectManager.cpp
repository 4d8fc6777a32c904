/*
 * Holds the list of camera effects and advances those that are playing. Create returns the effect
 * of the wanted kind from the manager's own object, or adds, registers and initialises it there;
 * effects from elsewhere enter through Register. PostUpdate walks the list in order, each effect
 * working on the camera as the one before left it. The static instance is set in awake, so
 * Instance is null until then.
 */
#include "controls_camera/EffectManager.h"

#include <algorithm>

#include "controls_camera/CameraManager.h"
#include "controls_camera/Earthquake.h"
#include "controls_camera/ExplosionCFX.h"
#include "controls_camera/FireKick.h"
#include "controls_camera/No.h"
#include "controls_camera/SprintShake.h"
#include "controls_camera/Stomp.h"
#include "controls_camera/Yes.h"
#include "engine/core/Reflect.h"

namespace Game::Character::CameraEffects {

void EffectManager::describe(vg::TypeBuilder<EffectManager>& b) {}
VG_REGISTER(EffectManager, "Game.Character.CameraEffects.EffectManager")

void EffectManager::awake() {
  instance = this;
}

void EffectManager::onDestroy() {
  // Clears the pointer only if it still names this manager. When a second one has awoken since,
  // destroying the first must leave the newer instance in place.
  if (instance.get() == this) instance.reset();
}

CameraEffect* EffectManager::Create(Type type) {
  // Asking twice for the same type gives the same component, so its settings and playing state are
  // shared by all who request it.
  switch (type) {
    case Type::Explosion:
      return Create<ExplosionCFX>();
    case Type::Stomp:
      return Create<Stomp>();
    case Type::Earthquake:
      return Create<Earthquake>();
    case Type::Yes:
      return Create<Yes>();
    case Type::No:
      return Create<No>();
    case Type::FireKick:
      return Create<FireKick>();
    case Type::SprintShake:
      return Create<SprintShake>();
  }
  return nullptr;
}

void EffectManager::Register(CameraEffect* effect) {
  if (!effect) return;
  // An effect placed in the scene and then asked for by Create comes here twice.
  if (std::find(effects.begin(), effects.end(), effect) != effects.end()) return;
  effects.emplace_back(effect);
}

void EffectManager::Delete(CameraEffect* effect) {
  auto it = std::find(effects.begin(), effects.end(), effect);
  // An unregistered effect is ignored. Erasing keeps the order of the rest, and with it the order
  // in which they are applied.
  if (it != effects.end()) effects.erase(it);
}

void EffectManager::StopAll() {
  for (auto& effect : effects)
    if (effect) effect->Stop();
}

void EffectManager::PostUpdate() {
  // By index: an effect's hooks may register another one.
  for (size_t i = 0; i < effects.size(); ++i) {
    // The plain pointer is taken before the call because a registration inside it may reallocate
    // the vector. The size is read again on each pass, so an effect added that way and already
    // playing still runs in this frame.
    CameraEffect* effect = effects[i].get();
    if (effect && effect->Playing()) effect->PostUpdate();
  }
}

}  // namespace Game::Character::CameraEffects
