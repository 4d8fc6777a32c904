/*
 * Turns a graph of scene nodes into the flat, index-linked points of a RoadMap. BuildMap cures the
 * nodes, stops if faults remain, and otherwise has PrebuildRoadPoints do the conversion. That runs
 * in three passes: NodeBypass makes one point per linked node, RoadPointDistanceBypass cuts long
 * roads into shorter pieces, and the pointers between points become indexes. The passes share
 * points, usedRPs and nodeToPoints, which are cleared at the start of a conversion.
 */
#include "vehicles/RoadMapPreprocessor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "vehicles/Node.h"
#include "vehicles/RoadMap.h"

void RoadMapPreprocessor::describe(vg::TypeBuilder<RoadMapPreprocessor>& b) {
  b.field("serializedMap", &RoadMapPreprocessor::serializedMap);
}
VG_REGISTER(RoadMapPreprocessor, "RoadMapPreprocessor")

float RoadPoint::GetSpaceLineWidthToNode(const RoadPoint* point) const {
  // The first matching link decides; 0 also stands for two points that are not linked.
  for (const RoadLink& l : RoadLinks)
    if (l.Link == point) return l.SpacerLineWidth;
  return 0.0f;
}

int RoadMapPreprocessor::CureNodes(const std::vector<Node*>& nodes) {
  int mends = 0;
  for (Node* node : nodes) {
    if (!node) continue;
    if (node->LineCount < 1) {
      node->LineCount = 1;
      ++mends;
    }
    auto& links = node->NodeLinks;
    // Removed in reverse index order, after the pass.
    for (int i = static_cast<int>(links.size()) - 1; i >= 0; --i) {
      Node* target = links[static_cast<size_t>(i)].Link.get();
      bool drop = !target || target == node;
      // A link is dropped when an earlier one has the same target, so the first of the repeats
      // survives with its width. For links to A, B, A, the last matches the first and goes.
      // Walking backwards keeps the lower indexes valid while erasing.
      for (int j = 0; j < i && !drop; ++j) drop = links[static_cast<size_t>(j)].Link.get() == target;
      if (drop) {
        links.erase(links.begin() + i);
        ++mends;
      }
    }
  }
  // Needs the first pass done: with self links and repeats gone, a missing way back is the only
  // thing left to add here.
  for (Node* node : nodes) {
    if (!node) continue;
    // The list grows on other nodes only; a copy keeps this walk steady.
    const std::vector<NodeLink> links = node->NodeLinks;
    for (const NodeLink& l : links) {
      Node* target = l.Link.get();
      if (!target) continue;
      const bool back = std::any_of(target->NodeLinks.begin(), target->NodeLinks.end(),
                                    [node](const NodeLink& r) { return r.Link.get() == node; });
      if (!back) {
        NodeLink reverse;
        reverse.Link = node;
        reverse.SpacerLineWidth = l.SpacerLineWidth;
        target->NodeLinks.push_back(reverse);
        ++mends;
      }
    }
  }
  return mends;
}

std::vector<std::string> RoadMapPreprocessor::Faults(const std::vector<Node*>& nodes,
                                                     const std::string& mapName) {
  std::vector<std::string> out;
  for (const Node* node : nodes) {
    if (!node) continue;
    const vg::Vec3 p = node->transform().position();
    // An infinite speed limit is no fault, because NodeBypass turns it into NoLimit.
    bool bad = !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || std::isnan(node->SpeedLimit);
    for (const NodeLink& l : node->NodeLinks) bad = bad || !std::isfinite(l.SpacerLineWidth);
    if (bad) out.push_back(mapName + ": node '" + node->object().name() + "' has a non-finite value");
  }
  return out;
}

RoadPoint* RoadMapPreprocessor::NewPoint() {
  points.push_back(std::make_unique<RoadPoint>());
  return points.back().get();
}

// Walks the graph depth first and returns the node's point, making it on the first visit. Nodes
// reached through links get a point even if they are absent from the list passed in; a node
// without links gets none and returns null.
RoadPoint* RoadMapPreprocessor::NodeBypass(Node* node) {
  if (!node || node->NodeLinks.empty()) return nullptr;
  if (auto it = nodeToPoints.find(node); it != nodeToPoints.end()) return it->second;
  usedNodes.insert(node);
  RoadPoint* p = NewPoint();
  p->Point = node->transform().position();
  p->LineCount = node->LineCount;
  p->SpeedLimit = std::isinf(node->SpeedLimit) ? RoadMapPoint::NoLimit : node->SpeedLimit;
  p->RoadLinks.reserve(node->NodeLinks.size());
  // Must be recorded before the links are followed: links run both ways, so the recursion comes
  // back here and would otherwise never end.
  nodeToPoints[node] = p;
  for (const NodeLink& l : node->NodeLinks) {
    Node* target = l.Link.get();
    RoadPoint* t = nullptr;
    if (auto it = nodeToPoints.find(target); it != nodeToPoints.end())
      t = it->second;
    else
      t = NodeBypass(target);
    if (t) p->RoadLinks.push_back({t, l.SpacerLineWidth});
  }
  return p;
}

void RoadMapPreprocessor::RoadPointDistanceBypass(RoadPoint* p) {
  if (usedRPs.count(p)) return;
  usedRPs.insert(p);
  for (size_t i = 0; i < p->RoadLinks.size(); ++i) {
    RoadPoint* t = p->RoadLinks[i].Link;
    // A visited neighbour has already dealt with this road from its own end, so a two-way road is
    // split once.
    if (!t || usedRPs.count(t)) continue;
    const vg::Vec3 delta = t->Point - p->Point;
    const float distance = delta.length();
    if (distance <= NodesMaxDistance) continue;
    // Number of points to insert. A road of 120 m gives 2, placed at 40 and 80 m; one of 100 m
    // also gives 2, with gaps of 33.3 m.
    const int c = static_cast<int>(distance / NodesMaxDistance);
    if (c < 1) continue;
    const vg::Vec3 d = delta / distance;
    // Both directions get the mean of their widths. It has to be read before the links between p
    // and t are rewritten below.
    const float width = (t->GetSpaceLineWidthToNode(p) + p->GetSpaceLineWidthToNode(t)) / 2.0f;
    RoadPoint* previous = p;
    for (int j = 1; j <= c; ++j) {
      RoadPoint* n = NewPoint();
      n->Point = p->Point + d * (distance / static_cast<float>(c + 1)) * static_cast<float>(j);
      n->LineCount = p->LineCount;
      n->SpeedLimit = RoadMapPoint::NoLimit;
      usedRPs.insert(n);
      n->RoadLinks.push_back({previous, width});
      // The first inserted point replaces t in p's link in place, so p keeps its number and order
      // of links.
      if (previous == p)
        p->RoadLinks[i] = {n, width};
      else
        previous->RoadLinks.push_back({n, width});
      previous = n;
    }
    // The far end's link back to p now leads to the last inserted point, which closes the chain in
    // both directions.
    for (RoadLink& back : t->RoadLinks)
      if (back.Link == p) {
        back = {previous, width};
        break;
      }
    previous->RoadLinks.push_back({t, width});
  }
}

std::vector<RoadMapPoint> RoadMapPreprocessor::PrebuildRoadPoints(const std::vector<Node*>& nodes) {
  points.clear();
  usedNodes.clear();
  usedRPs.clear();
  nodeToPoints.clear();
  for (Node* node : nodes) NodeBypass(node);
  // Counted before splitting, which appends to points. The inserted points need no visit, and the
  // RoadPoint addresses hold while the vector grows because it stores unique_ptrs.
  const size_t nodePoints = points.size();
  for (size_t i = 0; i < nodePoints; ++i) RoadPointDistanceBypass(points[i].get());
  std::map<const RoadPoint*, int> index;
  for (size_t i = 0; i < points.size(); ++i) index[points[i].get()] = static_cast<int>(i);
  std::vector<RoadMapPoint> out(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    const RoadPoint& p = *points[i];
    RoadMapPoint& m = out[i];
    m.Point = p.Point;
    m.LineCount = p.LineCount;
    m.SpeedLimit = p.SpeedLimit;
    for (const RoadLink& l : p.RoadLinks) m.links.push_back({index.at(l.Link), l.SpacerLineWidth});
  }
  return out;
}

bool RoadMapPreprocessor::BuildMap(vg::SceneObject& container, const std::string& mapName, RoadMap& out,
                                   std::vector<std::string>& faults) {
  std::vector<Node*> nodes = container.getComponentsInChildren<Node>(true);
  if (nodes.empty()) {
    faults.push_back(mapName + ": no nodes under '" + container.name() + "'");
    return false;
  }
  // Changes the scene's nodes themselves. The check comes after it and before out is written, so a
  // failed build leaves out untouched.
  CureNodes(nodes);
  std::vector<std::string> found = Faults(nodes, mapName);
  if (!found.empty()) {
    faults.insert(faults.end(), found.begin(), found.end());
    return false;
  }
  out.m_Details = PrebuildRoadPoints(nodes);
  out.Name = mapName;
  return true;
}
