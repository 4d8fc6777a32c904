#pragma once
// A vehicle's sound set: the gear-shift click and the engine loops by gear,
// named as in resources/Audio/; the clips load on first use.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/TypeRegistry.h"

struct VehicleSound {
  VG_TYPE(VehicleSound)
 public:
  std::string GearShiftSound;
  std::vector<std::string> EngineSounds;

  bool empty() const { return GearShiftSound.empty() && EngineSounds.empty(); }
};

// The loaded clips of a sound set. Each controller keeps its own, so a model part
// that brings other clips changes nothing for other cars sharing the set.
struct VehicleSoundClips {
  vg::AudioClipPtr GearShiftSound;
  std::vector<vg::AudioClipPtr> EngineSounds;

  // Loads the named clips; unknown names load nothing and are left out.
  void Load(const VehicleSound& names);
  void Clear() {
    GearShiftSound.reset();
    EngineSounds.clear();
  }
};
