#pragma once
// Quality presets by index. The game uses levels 6..9 (low, mid, high,
// ultra); 0..5 are cheaper steps below them. Setting a level applies the
// shader detail limit, the fog switch and the particle budget at once; the
// renderer reads the resolution scale, and the far plane is applied to the
// main camera when one is live.
#include <string>
#include <vector>

namespace vg {

class Engine;

struct QualityLevel {
  std::string name;
  float resolutionScale = 1.0f;  // 0.25..1 of the window size, scaled back up
  float farClipPlane = 1000.0f;
  bool fog = true;
  int shaderLod = 600;
  int particleBudget = 1000;  // live particles per system at most
};

class QualitySettings {
 public:
  explicit QualitySettings(Engine&);
  static QualitySettings& get();

  static const std::vector<QualityLevel>& levels();
  int level() const { return level_; }
  const QualityLevel& current() const { return levels()[level_]; }
  // Out-of-range indices are clamped (with a warning).
  void setQualityLevel(int index, bool applyExpensiveChanges = true);

 private:
  int level_ = 6;
};

}  // namespace vg
