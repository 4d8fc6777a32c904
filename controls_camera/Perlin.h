#pragma once
// Gradient noise after Ken Perlin's reference implementation: a shuffled
// table of 256 entries (plus wrap-around) and random unit gradients, filled
// from the process-wide generator, so each run shakes a little differently.
#include <array>

namespace Game::Character::CameraEffects {

class Perlin {
 public:
  Perlin();

  float Noise(float x) const;
  float Noise(float x, float y) const;
  float Noise(float x, float y, float z) const;

 private:
  static constexpr int B = 0x100;
  static constexpr int BM = 0xff;
  static constexpr int N = 0x1000;

  std::array<int, B + B + 2> p{};
  std::array<float, B + B + 2> g1{};
  std::array<std::array<float, 2>, B + B + 2> g2{};
  std::array<std::array<float, 3>, B + B + 2> g3{};
};

}  // namespace Game::Character::CameraEffects
