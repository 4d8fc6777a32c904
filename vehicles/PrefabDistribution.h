#pragma once
// A weighted choice of templates (pedestrians around a weight object, the
// figures seated in one car model). Percents need not sum to 100.
#include <map>
#include <string>
#include <vector>

#include "engine/core/TemplateRef.h"
#include "engine/core/TypeRegistry.h"

namespace vg {
class Random;
class SceneObject;
}  // namespace vg

class PrefabDistribution {
  VG_TYPE(PrefabDistribution)
 public:
  struct Chance {
    VG_TYPE(Chance)
   public:
    vg::TemplateRef Prefab;
    float Percent = 0.0f;
  };

  std::vector<Chance> Chances;

  // Percents scaled to sum to 100, rounded to two decimals (halves to even).
  PrefabDistribution& Normalize();
  // Null (with an error) for an empty list or percents summing to 0.
  vg::SceneObject* GetRandomPrefab() const;
  vg::SceneObject* GetRandomPrefab(vg::Random& random) const;
  float Sum() const;
  static PrefabDistribution AverageDistribution(const std::vector<const PrefabDistribution*>& list);
  static PrefabDistribution AverageDistanceDistribution(
      const std::vector<std::pair<const PrefabDistribution*, float>>& distances);
  std::string GetStatusForLog() const;
};
