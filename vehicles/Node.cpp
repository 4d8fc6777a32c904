/*
 * Exposes the fields of road nodes and their links to the type registry and answers two lookups,
 * both of which read NodeLinks and ignore Links.
 */
#include "vehicles/Node.h"

#include "engine/core/Reflect.h"

void NodeLink::describe(vg::TypeBuilder<NodeLink>& b) {
  b.field("Link", &NodeLink::Link).field("SpacerLineWidth", &NodeLink::SpacerLineWidth);
}
VG_REGISTER(NodeLink, "NodeLink")

void Node::describe(vg::TypeBuilder<Node>& b) {
  b.field("LineCount", &Node::LineCount)
      .field("SpeedLimit", &Node::SpeedLimit)
      .field("DebugSize", &Node::DebugSize)
      .field("DebugColor", &Node::DebugColor)
      .field("Links", &Node::Links)
      .field("NodeLinks", &Node::NodeLinks);
}
VG_REGISTER(Node, "Node")

std::vector<Node*> Node::GetLinkedNodesList() const {
  std::vector<Node*> out;
  out.reserve(NodeLinks.size());
  // An unset link adds a null, so entries keep the order and count of NodeLinks.
  for (const NodeLink& l : NodeLinks) out.push_back(l.Link.get());
  return out;
}

// The first matching link wins; 0 can mean either no link or a link of zero width.
float Node::GetSpaceLineWidthToNode(const Node* node) const {
  for (const NodeLink& l : NodeLinks)
    if (l.Link.get() == node) return l.SpacerLineWidth;
  return 0.0f;
}
