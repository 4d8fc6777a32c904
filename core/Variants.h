#pragma once
// The nine search patterns of the regex-dna benchmark, the CPU test's workload.
#include <string>
#include <vector>

struct Variants {
  static std::vector<std::string> variantsCopy();
};
