#pragma once
// Drops left by a dead body: money, a health pack, ammunition. The pick-up
// manager implements it and registers itself while it lives; with none
// registered nothing is dropped.
#include "engine/math/Vec3.h"

class IPickUpDrops {
 public:
  virtual ~IPickUpDrops() = default;
  virtual void DropMoney(vg::Vec3 position) = 0;
  virtual void DropHealthPack(vg::Vec3 position) = 0;
  // ammoType: the weapons code's ammunition kind.
  virtual void DropBullets(vg::Vec3 position, int ammoType) = 0;

  static IPickUpDrops* Current() { return current_; }
  static void Register(IPickUpDrops* drops) { current_ = drops; }
  static void Unregister(IPickUpDrops* drops) {
    if (current_ == drops) current_ = nullptr;
  }

 private:
  inline static IPickUpDrops* current_ = nullptr;
};
