#pragma once
// Times a regex-dna workload every physics step for DetectingTime seconds;
// the result is 100 - 2 x the mean time in milliseconds (0 at 50 ms).
#include <regex>
#include <string>
#include <vector>

#include "core/PerformanceTest.h"

class CPUTest : public PerformanceTest {
  VG_TYPE(CPUTest)
 public:
  static constexpr float point = 0.27f;         // rounds per unit of count
  static constexpr float MaxLeadTime = 50.0f;  // ms that score 0
  float count = 10.0f;
  std::string InputText = "Config/RegexDnaInput";  // FASTA text resource

  void fixedUpdate() override;

  void Init() override;
  void EndTesting() override;

  double MeanLeadTime() const { return absLeadTime; }
  double MinLeadTime() const { return minLeadTime; }
  double MaxLeadTimeSeen() const { return maxLeadTime; }
  const std::vector<double>& Results() const { return results; }
  // One workload run over the loaded text; the matches found, for checks.
  int RunWorkload();

 private:
  std::string s;  // the sequence without headers and line breaks
  std::vector<std::regex> patterns;
  double time = 0.0;
  double t = 0.0;
  double absLeadTime = 0.0;
  double minLeadTime = 0.0;
  double maxLeadTime = 0.0;
  bool isInit = false;
  float timer = 0.0f;
  std::vector<double> results;
};
