#pragma once
// The build tool's side of the road maps: repairs a node graph (CureNodes)
// and turns it into map points (PrebuildRoadPoints), splitting every edge
// longer than the traffic manager's NodesMaxDistance.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "vehicles/RoadMapPoint.h"

class Node;
class RoadMap;
struct RoadPoint;

struct RoadLink {
  RoadPoint* Link = nullptr;
  float SpacerLineWidth = 0.0f;
};

struct RoadPoint {
  vg::Vec3 Point = vg::Vec3::zero();
  std::vector<RoadLink> RoadLinks;
  int LineCount = 1;
  float SpeedLimit = RoadMapPoint::NoLimit;

  float GetSpaceLineWidthToNode(const RoadPoint* point) const;
};

class RoadMapPreprocessor : public vg::Component {
  VG_TYPE(RoadMapPreprocessor)
 public:
  static constexpr float NodesMaxDistance = 50.0f;

  std::string serializedMap;

  // Drops empty links, links to the node itself and repeated links, adds the
  // missing reverse links (same width) and lifts lane counts below 1 to 1.
  // Returns the number of mends made.
  static int CureNodes(const std::vector<Node*>& nodes);
  // What CureNodes cannot mend (a non-finite position, limit or width): one
  // line per fault, naming the map and the node.
  static std::vector<std::string> Faults(const std::vector<Node*>& nodes, const std::string& mapName);
  std::vector<RoadMapPoint> PrebuildRoadPoints(const std::vector<Node*>& nodes);
  void Rebuild() {}
  // The whole build of one map from the nodes under container: cure, check,
  // prebuild. False with the faults (naming the map and node) when it cannot be built.
  bool BuildMap(vg::SceneObject& container, const std::string& mapName, RoadMap& out,
                std::vector<std::string>& faults);

 private:
  RoadPoint* NodeBypass(Node* node);
  void RoadPointDistanceBypass(RoadPoint* p);
  RoadPoint* NewPoint();

  std::vector<std::unique_ptr<RoadPoint>> points;  // in the order made
  std::set<const Node*> usedNodes;
  std::set<const RoadPoint*> usedRPs;
  std::map<const Node*, RoadPoint*> nodeToPoints;
};
