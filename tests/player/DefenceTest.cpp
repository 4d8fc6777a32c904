/*
 * Pins down the arithmetic of a table that maps damage kinds to the share of a hit absorbed.
 * Values are stored and read through SetValue and GetValue, then combined with the operators, and
 * results are expected to stay between 0 and 1 throughout.
 */
#include <gtest/gtest.h>

#include "player/Defence.h"

namespace {

// Fills the table through SetValue, so the values pass the same clamping as any other write.
Defence Make(std::initializer_list<std::pair<DamageType, float>> values) {
  Defence d;
  for (auto [type, value] : values) d.SetValue(type, value);
  return d;
}

TEST(Defence, AKindWithNoEntryAbsorbsNothing) {
  Defence d;
  EXPECT_EQ(d.GetValue(DamageType::Bullet), 0.0f);
  d.SetValue(DamageType::Explosion, 0.5f);
  EXPECT_EQ(d.GetValue(DamageType::Bullet), 0.0f);
}

TEST(Defence, ReadsTheLaterOfTwoEntriesAndWritesTheEarlier) {
  Defence d;
  // Assigning the list directly is what puts the same kind in twice. SetValue then changes the
  // first entry to 0.4, while GetValue still reads 0.7 from the second.
  d.defencePrimitives = {{DamageType::Bullet, 0.2f}, {DamageType::Bullet, 0.7f}};
  EXPECT_EQ(d.GetValue(DamageType::Bullet), 0.7f);
  d.SetValue(DamageType::Bullet, 0.4f);
  EXPECT_EQ(d.defencePrimitives[0].DefenceMultiplier, 0.4f);
  EXPECT_EQ(d.GetValue(DamageType::Bullet), 0.7f);
}

TEST(Defence, StoredValuesStayWithinTheLimitsAndWithinZeroToOne) {
  struct Case {
    float minLimit, maxLimit, value, stored;
  };
  // Each value is clamped to its own limits and also to [0, 1]: in the last case 2 lies within
  // [-1, 3] but is stored as 1.
  const Case cases[] = {
      {0.0f, 1.0f, 1.5f, 1.0f}, {0.0f, 1.0f, -0.5f, 0.0f}, {0.2f, 0.6f, 0.1f, 0.2f},
      {0.2f, 0.6f, 0.9f, 0.6f}, {-1.0f, 3.0f, 2.0f, 1.0f},  // limits outside [0, 1] in data
  };
  for (const auto& c : cases) {
    Defence d;
    d.MinLimit = c.minLimit;
    d.MaxLimit = c.maxLimit;
    d.SetValue(DamageType::MeleeHit, c.value);
    EXPECT_EQ(d.GetValue(DamageType::MeleeHit), c.stored)
        << c.value << " in [" << c.minLimit << ", " << c.maxLimit << "]";
  }
}

// Summed limits would let two armours absorb more than a hit, which heals.
TEST(Defence, SumsAndDifferencesNeverLeaveZeroToOne) {
  const Defence a = Make({{DamageType::Bullet, 0.8f}, {DamageType::Explosion, 0.1f}});
  const Defence b =
      Make({{DamageType::Bullet, 0.7f}, {DamageType::Explosion, 0.3f}, {DamageType::Water, 0.5f}});

  // Bullet gives 0.8 + 0.7 = 1.5, cut to 1. Water exists only in b and must still appear in the
  // sum.
  const Defence sum = a + b;
  EXPECT_EQ(sum.GetValue(DamageType::Bullet), 1.0f);
  EXPECT_FLOAT_EQ(sum.GetValue(DamageType::Explosion), 0.4f);
  EXPECT_EQ(sum.GetValue(DamageType::Water), 0.5f);
  EXPECT_LE(sum.MaxLimit, 1.0f);

  // Explosion gives 0.1 - 0.3 = -0.2, raised to 0. Water is missing from a, counts as 0 there and
  // also ends at 0.
  const Defence diff = a - b;
  EXPECT_FLOAT_EQ(diff.GetValue(DamageType::Bullet), 0.1f);
  EXPECT_EQ(diff.GetValue(DamageType::Explosion), 0.0f);
  EXPECT_EQ(diff.GetValue(DamageType::Water), 0.0f);

  // Repeated adding must not creep past 1, and neither must scaling: 0.8 x 3 = 2.4 is cut to 1.
  Defence stacked = a;
  for (int i = 0; i < 5; ++i) stacked.Add(b);
  EXPECT_EQ(stacked.GetValue(DamageType::Bullet), 1.0f);
  EXPECT_EQ((a * 3.0f).GetValue(DamageType::Bullet), 1.0f);
  EXPECT_FLOAT_EQ((a * 0.5f).GetValue(DamageType::Bullet), 0.4f);
}

// The results are discarded on purpose; only side effects on a and b, including the limit, matter
// here.
TEST(Defence, OperatorsLeaveTheirOperandsAlone) {
  const Defence a = Make({{DamageType::Energy, 0.5f}});
  const Defence b = Make({{DamageType::Energy, 0.25f}});
  (void)(a + b);
  (void)(a - b);
  (void)(a * 2.0f);
  EXPECT_EQ(a.GetValue(DamageType::Energy), 0.5f);
  EXPECT_EQ(b.GetValue(DamageType::Energy), 0.25f);
  EXPECT_EQ(a.MaxLimit, 1.0f);
}

}  // namespace
