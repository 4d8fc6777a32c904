#pragma once
// Where a body is relative to ground and water, set together.
struct SurfaceStatePack {
  bool AboveGround = false;
  bool AboveWater = false;
  bool InWater = false;

  SurfaceStatePack() = default;
  SurfaceStatePack(bool aboveGround, bool aboveWater, bool inWater)
      : AboveGround(aboveGround), AboveWater(aboveWater), InWater(inWater) {}

  void SetTypePack(bool aboveGround, bool aboveWater, bool inWater) {
    AboveGround = aboveGround;
    AboveWater = aboveWater;
    InWater = inWater;
  }
};
