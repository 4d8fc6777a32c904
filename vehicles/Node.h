#pragma once
// A point of the design-time road graph, placed in the city: its lanes, its
// speed limit and its links. The build turns the graph into a RoadMap
// (RoadMapPreprocessor); the game never reads nodes.
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

class Node;

struct NodeLink {
  VG_TYPE(NodeLink)
 public:
  vg::Ref<Node> Link;
  float SpacerLineWidth = 0.0f;
};

class Node : public vg::Component {
  VG_TYPE(Node)
 public:
  int LineCount = 1;
  float SpeedLimit = std::numeric_limits<float>::infinity();  // m/s
  float DebugSize = 10.0f;
  vg::Color DebugColor{1.0f, 1.0f, 0.0f, 0.5f};
  std::vector<vg::Ref<Node>> Links;  // plain list, not read by the builder
  std::vector<NodeLink> NodeLinks;

  std::vector<Node*> GetLinkedNodesList() const;
  float GetSpaceLineWidthToNode(const Node* node) const;
};
