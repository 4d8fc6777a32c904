// Builds the road maps from the city's design-time graph (the template
// RoadGraph: CarNodes and SidewalkNodes) into Config/RoadMapCars.json and
// Config/RoadMapPedestrians.json. A file is only rewritten when its text
// changes. Exit 1, naming the map and node, when a graph cannot be built.
//   roadmapbuild <resource dir> <output dir>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "vehicles/RoadMap.h"
#include "vehicles/RoadMapPreprocessor.h"

namespace {
bool writeIfChanged(const std::string& path, const std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (in) {
    std::stringstream old;
    old << in.rdbuf();
    if (old.str() == text) return true;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: roadmapbuild <resource dir> <output dir>\n");
    return 2;
  }
  vg::EngineConfig config;
  config.headless = true;
  config.memoryPrefs = true;
  config.resourceDir = argv[1];
  vg::Engine engine(config);
  engine.scenes().createScene("RoadMapBuild");
  vg::SceneObject* graph = engine.templates().get("RoadGraph");
  if (!graph) {
    std::fprintf(stderr, "roadmapbuild: no template RoadGraph in %s\n", argv[1]);
    return 1;
  }
  struct Job {
    const char* container;
    const char* map;
  } jobs[] = {{"CarNodes", "RoadMapCars"}, {"SidewalkNodes", "RoadMapPedestrians"}};
  int failed = 0;
  for (const Job& job : jobs) {
    vg::Transform* t = graph->transform().find(job.container);
    if (!t) {
      std::fprintf(stderr, "roadmapbuild: %s: RoadGraph has no %s\n", job.map, job.container);
      ++failed;
      continue;
    }
    RoadMapPreprocessor builder;
    RoadMap map;
    std::vector<std::string> faults;
    if (!builder.BuildMap(t->object(), job.map, map, faults)) {
      for (const std::string& f : faults) std::fprintf(stderr, "roadmapbuild: %s\n", f.c_str());
      ++failed;
      continue;
    }
    const std::string path = std::string(argv[2]) + "/" + job.map + ".json";
    if (!writeIfChanged(path, map.ToText())) {
      std::fprintf(stderr, "roadmapbuild: cannot write %s\n", path.c_str());
      ++failed;
      continue;
    }
    std::printf("roadmapbuild: %s: %d points\n", path.c_str(), map.Count());
  }
  return failed ? 1 : 0;
}
