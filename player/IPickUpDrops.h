#pragma once
// Drops left by a dead body: money, a health pack, ammunition. The pick-up
// manager implements it and registers itself while it lives; with none
// registered nothing is dropped.
#include "core/RegisteredService.h"
#include "engine/math/Vec3.h"

class IPickUpDrops : public RegisteredService<IPickUpDrops> {
 public:
  virtual ~IPickUpDrops() = default;
  virtual void DropMoney(vg::Vec3 position) = 0;
  virtual void DropHealthPack(vg::Vec3 position) = 0;
  // ammoType: the weapons code's ammunition kind.
  virtual void DropBullets(vg::Vec3 position, int ammoType) = 0;
};
