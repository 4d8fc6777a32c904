/*
 * Checks two smoothing filters that average recent samples with weights falling by a constant
 * factor. Expected values come from weights(), which sums those factors.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "controls_camera/InputFilter.h"
#include "controls_camera/PositionFilter.h"

using Game::Character::Input::InputFilter;
using Game::Character::Input::PositionFilter;

namespace {
// 1 + c + ... + c^(n-2): the weights of the n - 1 averaged samples.
float weights(float c, int n) {
  float sum = 0;
  // For c = 0.5 and n = 3 this gives 1 + 0.5 = 1.5.
  for (int k = 0; k < n - 1; ++k) sum += std::pow(c, static_cast<float>(k));
  return sum;
}
}  // namespace

TEST(InputFilter, ConstantInputRisesToTheValueOverNineSamples) {
  const vg::Vec2 s{0.8f, -0.4f};
  InputFilter f(10, 0.6f);
  f.AddSample(s);
  EXPECT_NEAR(f.GetValue().x, 0.8f / weights(0.6f, 10), 1e-6f);
  EXPECT_NEAR(f.GetValue().y, -0.4f / weights(0.6f, 10), 1e-6f);
  // Up to the eighth sample, at least one initial zero is still averaged in and holds the value
  // down.
  for (int i = 2; i <= 8; ++i) {
    f.AddSample(s);
    EXPECT_LT(f.GetValue().x, 0.8f) << i;
  }
  f.AddSample(s);  // the 9th: every averaged sample is s
  EXPECT_TRUE(vg::approxEqual(f.GetValue(), s));
  f.AddSample(s);
  EXPECT_TRUE(vg::approxEqual(f.GetValue(), s));
}

TEST(InputFilter, NewestSampleWeighsMost) {
  InputFilter f(3, 0.5f);  // averages the two newest: (s0 + 0.5 s1) / 1.5
  f.AddSample({3, 0});
  f.AddSample({0, 3});
  // x is (0 + 0.5 * 3) / 1.5 = 1 and y is 3 / 1.5 = 2.
  EXPECT_TRUE(vg::approxEqual(f.GetValue(), {1, 2}));
  EXPECT_EQ(f.GetSamples().size(), 3u);
  EXPECT_EQ(f.GetSamples()[0], (vg::Vec2{0, 3}));
}

TEST(InputFilter, ResetFillsSamplesAndTheValueFollowsAtTheNextSample) {
  InputFilter f(10, 0.5f);
  f.Reset({1, 1});
  // Reset() changes the samples but not the value, unlike PositionFilter below.
  EXPECT_EQ(f.GetValue(), (vg::Vec2{}));
  for (const auto& s : f.GetSamples()) EXPECT_EQ(s, (vg::Vec2{1, 1}));
  f.AddSample({1, 1});
  EXPECT_TRUE(vg::approxEqual(f.GetValue(), {1, 1}));
}

TEST(PositionFilter, ResetSnapsTheValueAtOnce) {
  PositionFilter f(10, 0.5f);
  f.Reset({4, 5, 6});
  EXPECT_TRUE(vg::approxEqual(f.GetValue(), {4, 5, 6}));
  f.AddSample({0, 5, 6});
  // The new 0 takes weight 1, and the remaining samples are still 4.
  EXPECT_NEAR(f.GetValue().x, 4 * (weights(0.5f, 10) - 1) / weights(0.5f, 10), 1e-5f);
}
