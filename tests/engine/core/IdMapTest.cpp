/*
 * Drives IdMap and a std::map with the same random operations and compares them as it goes, so the
 * ordered map serves as the model of right behaviour. A second test replaces the members one by
 * one at a constant size and checks that the capacity stays as reserved.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

#include "engine/core/IdMap.h"

namespace {

using vg::IdMap;

// Compares in both directions. Walking the table finds stale keys and, through the count, entries
// visited twice; looking up each model key finds entries that are stored but that find can't
// reach.
void ExpectSame(const IdMap<int>& map, const std::map<int64_t, int>& model) {
  ASSERT_EQ(map.size(), model.size());
  size_t walked = 0;
  for (const auto& [key, value] : map) {
    auto it = model.find(key);
    ASSERT_NE(it, model.end()) << key;
    EXPECT_EQ(value, it->second) << key;
    ++walked;
  }
  EXPECT_EQ(walked, model.size());
  for (const auto& [key, value] : model) {
    const int* found = map.find(key);
    ASSERT_NE(found, nullptr) << key;
    EXPECT_EQ(*found, value);
  }
}

TEST(IdMap, MatchesAnOrderedMapThroughRandomInsertsErasesAndSweeps) {
  // Keys from a small range collide and wrap around the table's end; negative ids included.
  for (const int64_t spread : {int64_t{40}, int64_t{5000}}) {
    IdMap<int> map;
    std::map<int64_t, int> model;
    std::mt19937 rng(7);
    for (int step = 0; step < 20000; ++step) {
      // With a spread of 40 the keys run from -10 to 29, so most steps hit a key used before; with
      // 5000 they run from -1250 to 3749.
      const int64_t key = static_cast<int64_t>(rng() % spread) - spread / 4;
      switch (rng() % 7) {
        case 0:
        case 1:
        case 2:
          map.insertOrAssign(key, step);
          model[key] = step;
          break;
        case 3:
          // On a missing key both maps must start from 0, so the value becomes 1.
          map[key] += 1;
          model[key] += 1;
          break;
        case 4:
        case 5:
          EXPECT_EQ(map.erase(key), model.erase(key) == 1);
          break;
        default:
          // A sweep needs both this draw and a step divisible by 50, which keeps sweeps rare
          // enough for the maps to fill up in between.
          if (step % 50 == 0) {
            const int mod = static_cast<int>(rng() % 3) + 2;
            const size_t gone = map.eraseIf([mod](int64_t, int v) { return v % mod == 0; });
            EXPECT_EQ(gone, std::erase_if(model, [mod](const auto& kv) { return kv.second % mod == 0; }));
          }
      }
      if (step % 997 == 0) ExpectSame(map, model);
    }
    ExpectSame(map, model);
  }
}

TEST(IdMap, ASteadySizeNeverGrowsTheTable) {
  // One member dies and another comes, over and over, with ever new ids.
  IdMap<int> map;
  map.reserve(40);
  const size_t capacity = map.capacity();
  for (int64_t k = 0; k < 40; ++k) map.insertOrAssign(k, 0);
  for (int64_t k = 40; k < 100000; ++k) {
    // Erasing first keeps the size at 40 or below: at k = 40, key 0 goes before key 40 comes. If
    // erased slots stayed used up, the many inserts would force the table to grow.
    map.erase(k - 40);
    map.insertOrAssign(k, 0);
  }
  EXPECT_EQ(map.capacity(), capacity);
  EXPECT_EQ(map.size(), 40u);
  for (int64_t k = 100000 - 40; k < 100000; ++k) EXPECT_TRUE(map.contains(k));
}

}  // namespace
