/*
 * Draws a template at random in proportion to its percent and blends several weighted lists into
 * one. Choosing and rescaling both start from Sum, so percents count only relative to each other.
 * The two averaging functions merge entries by template name and finish with Normalize; the
 * distance one first turns distances into inverse weights, so that nearer lists count for more.
 */
#include "vehicles/PrefabDistribution.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"

void PrefabDistribution::Chance::describe(vg::TypeBuilder<PrefabDistribution::Chance>& b) {
  b.field("Prefab", &Chance::Prefab).field("Percent", &Chance::Percent);
}
VG_REGISTER(PrefabDistribution::Chance, "PrefabDistribution.Chance")

void PrefabDistribution::describe(vg::TypeBuilder<PrefabDistribution>& b) {
  b.field("Chances", &PrefabDistribution::Chances);
}
VG_REGISTER(PrefabDistribution, "PrefabDistribution")

float PrefabDistribution::Sum() const {
  float sum = 0.0f;
  for (const Chance& c : Chances) sum += c.Percent;
  return sum;
}

PrefabDistribution& PrefabDistribution::Normalize() {
  const float sum = Sum();
  // Written as a negated comparison so that a NaN sum is caught too and does not spread into the
  // percents.
  if (!(sum > 0.0f)) return *this;  // nothing to scale: left as it is
  for (Chance& c : Chances) {
    const float scaled = (100.0f / sum) * c.Percent;
    // Rounding can move the total off 100: three entries of 1 become 33.33 each and sum to 99.99.
    c.Percent = static_cast<float>(std::nearbyint(static_cast<double>(scaled) * 100.0) / 100.0);
  }
  return *this;
}

vg::SceneObject* PrefabDistribution::GetRandomPrefab() const {
  return GetRandomPrefab(vg::Random::global());
}

vg::SceneObject* PrefabDistribution::GetRandomPrefab(vg::Random& random) const {
  const float sum = Sum();
  if (Chances.empty() || !(sum > 0.0f)) {
    vg::log::error("PrefabDistribution: no template to choose from (empty list or percents summing to 0)");
    return nullptr;
  }
  // Scaled by the real sum, so the list need not be normalized. With percents 1 and 3 and a draw
  // of 0.5, r is 2: the running total 1 does not pass it, 4 does, and the second entry wins.
  const float r = random.nextFloat() * sum;
  float running = 0.0f;
  for (const Chance& c : Chances) {
    running += c.Percent;
    if (running > r) return c.Prefab.get();
  }
  // Float rounding can leave the running total at or below r; the last entry then stands in.
  return Chances.back().Prefab.get();
}

PrefabDistribution PrefabDistribution::AverageDistribution(const std::vector<const PrefabDistribution*>& list) {
  PrefabDistribution out;
  for (const PrefabDistribution* d : list) {
    if (!d) continue;
    for (const Chance& c : d->Chances) {
      auto it = std::find_if(out.Chances.begin(), out.Chances.end(),
                             [&](const Chance& e) { return e.Prefab.name == c.Prefab.name; });
      if (it == out.Chances.end())
        out.Chances.push_back(c);
      else
        it->Percent += c.Percent;
    }
  }
  out.Normalize();
  return out;
}

PrefabDistribution PrefabDistribution::AverageDistanceDistribution(
    const std::vector<std::pair<const PrefabDistribution*, float>>& distances) {
  float inverse = 0.0f;
  // The floor of 1e-3 keeps a distance of 0 from dividing by zero. Distances 10 and 30 give shares
  // of 0.75 and 0.25.
  for (const auto& [d, distance] : distances)
    if (d) inverse += 1.0f / std::max(distance, 1e-3f);
  std::vector<PrefabDistribution> weighted;
  weighted.reserve(distances.size());
  for (const auto& [d, distance] : distances) {
    if (!d) continue;
    PrefabDistribution copy = *d;
    copy.Normalize();
    const float share = (1.0f / std::max(distance, 1e-3f)) / inverse;
    for (Chance& c : copy.Chances) {
      c.Percent *= share;
      // The entry stays in the list with weight 0, and the final scaling spreads what it lost over
      // the others.
      if (c.Percent < 0.1f) c.Percent = 0.0f;
    }
    weighted.push_back(std::move(copy));
  }
  std::vector<const PrefabDistribution*> list;
  // Taken only once weighted is complete, as a later push_back could move the elements.
  for (const PrefabDistribution& w : weighted) list.push_back(&w);
  PrefabDistribution out = AverageDistribution(list);
  out.Normalize();
  return out;
}

std::string PrefabDistribution::GetStatusForLog() const {
  std::string out;
  char line[256];
  for (const Chance& c : Chances) {
    std::snprintf(line, sizeof line, "%g%% - %s\n", static_cast<double>(c.Percent), c.Prefab.name.c_str());
    out += line;
  }
  return out;
}
