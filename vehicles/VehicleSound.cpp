/*
 * Turns a vehicle's sound names into loaded clips, replacing the set held before.
 */
#include "vehicles/VehicleSound.h"

#include "engine/core/Reflect.h"

void VehicleSound::describe(vg::TypeBuilder<VehicleSound>& b) {
  b.field("GearShiftSound", &VehicleSound::GearShiftSound)
      .field("EngineSounds", &VehicleSound::EngineSounds);
}
VG_REGISTER(VehicleSound, "VehicleSound")

void VehicleSoundClips::Load(const VehicleSound& names) {
  GearShiftSound = names.GearShiftSound.empty() ? nullptr : vg::AudioClip::load(names.GearShiftSound);
  EngineSounds.clear();
  // Skipped names close the gap: if the second of three does not load, the third sits at index 1.
  for (const std::string& n : names.EngineSounds)
    if (vg::AudioClipPtr clip = n.empty() ? nullptr : vg::AudioClip::load(n))
      EngineSounds.push_back(std::move(clip));
}
