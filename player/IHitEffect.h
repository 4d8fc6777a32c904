#pragma once
// The single emitter of one kind of hit effect (blood, sparks). The hit
// effects register one instance per kind while they live; a kind with none
// registered plays nothing.
#include <array>

#include "engine/math/Vec3.h"
#include "player/HitEffectType.h"

class IHitEffect {
 public:
  virtual ~IHitEffect() = default;
  virtual void Play(vg::Vec3 hitPos) = 0;

  static IHitEffect* Current(HitEffectType type) {
    const auto i = static_cast<size_t>(type);
    return i < current_.size() ? current_[i] : nullptr;
  }
  static void Register(HitEffectType type, IHitEffect* effect) {
    if (const auto i = static_cast<size_t>(type); i < current_.size()) current_[i] = effect;
  }
  // Clears the registration only when effect is the registered one.
  static void Unregister(HitEffectType type, IHitEffect* effect) {
    if (Current(type) == effect) current_[static_cast<size_t>(type)] = nullptr;
  }

 private:
  inline static std::array<IHitEffect*, 2> current_{};
};
