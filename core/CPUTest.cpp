/*
 * Scores the processor by timing regex searches over a loaded text. Init must run first: it resets
 * the figures, loads the text and patterns if they are still empty, and opens the gate for
 * fixedUpdate. Each step then times one workload and updates the mean, minimum and maximum, until
 * enough time has passed and EndTesting turns the mean into the result.
 */
#include "core/CPUTest.h"

#include <algorithm>
#include <numeric>
#include <sstream>

#include "core/Variants.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"

void CPUTest::describe(vg::TypeBuilder<CPUTest>& b) {
  b.inherit<PerformanceTest>();
  b.field("count", &CPUTest::count).field("InputText", &CPUTest::InputText);
}
VG_REGISTER(CPUTest, "CPUTest")

void CPUTest::Init() {
  IsEnd = false;
  results.clear();
  timer = 0.0f;
  absLeadTime = minLeadTime = maxLeadTime = 0.0;
  if (s.empty()) {
    auto text = vg::engine().resources().readText(InputText);
    if (!text) vg::log::error("CPUTest: no input text resource " + InputText, &object());
    std::istringstream in(text.value_or(""));
    for (std::string line; std::getline(in, line);) {
      // Stripped before the empty test, so a blank line with a Windows ending is skipped too and
      // no carriage return splits a match.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '>') continue;
      s += line;
    }
  }
  // Compiled once: the benchmark times the searches, not the pattern parser.
  if (patterns.empty())
    for (const std::string& v : Variants::variantsCopy())
      patterns.emplace_back(v, std::regex::ECMAScript | std::regex::optimize);
  isInit = true;
}

int CPUTest::RunWorkload() {
  int matches = 0;
  // The cast drops the fraction: the default count of 10 gives 2.7, so 2 rounds.
  const int rounds = static_cast<int>(count * point);
  for (int r = 0; r < rounds; ++r)
    for (const std::regex& p : patterns)
      matches += static_cast<int>(
          std::distance(std::sregex_iterator(s.begin(), s.end(), p), std::sregex_iterator()));
  return matches;
}

void CPUTest::fixedUpdate() {
  if (!isInit || IsEnd) return;
  time = ReadNowMs();
  RunWorkload();
  t = ReadNowMs() - time;
  results.push_back(t);
  absLeadTime = std::accumulate(results.begin(), results.end(), 0.0) / results.size();
  minLeadTime = *std::min_element(results.begin(), results.end());
  maxLeadTime = *std::max_element(results.begin(), results.end());
  timer += vg::Time::deltaTime();
  // The small tolerance keeps rounding in the summed float steps from costing an extra step.
  if (timer + 1e-6f >= DetectingTime) EndTesting();
}

void CPUTest::EndTesting() {
  isInit = false;
  // A mean of 20 ms gives 60; anything above 50 ms is held at 0.
  Result = std::max(0.0f, 100.0f - 2.0f * static_cast<float>(absLeadTime));
  Finish();
}
