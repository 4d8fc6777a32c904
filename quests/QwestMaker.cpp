/*
 * Walks the active quest nodes depth first and builds a flat list of quests that owns them all.
 * Parent and follow-up links are raw pointers between entries of that list, so they hold only as
 * long as the caller keeps the quests. An inactive node is skipped together with everything below
 * it.
 */
#include "quests/QwestMaker.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "quests/GameEventManager.h"
#include "quests/QwestNode.h"
#include "quests/TaskNode.h"

void QwestMaker::describe(vg::TypeBuilder<QwestMaker>&) {}
VG_REGISTER(QwestMaker, "QwestMaker")

std::vector<std::unique_ptr<Qwest>> QwestMaker::Rebuild() {
  std::vector<std::unique_ptr<Qwest>> out;
  if (!object().getComponentInParent<GameEventManager>()) {
    vg::log::error("GameEventManager not found", &object());
    return out;
  }
  if (transform().childCount() == 0) {
    vg::log::error("QwestContainer not found", &object());
    return out;
  }
  vg::Transform& container = *transform().child(0);
  for (vg::Transform* child : container.children()) {
    if (!child->object().activeSelf()) continue;
    if (QwestNode* node = child->object().getComponent<QwestNode>()) Walk(*node, nullptr, out);
  }
  return out;
}

void QwestMaker::Walk(QwestNode& node, Qwest* parent, std::vector<std::unique_ptr<Qwest>>& out) {
  const std::string& name = node.object().name();
  // Compares with the quests already built, so the first in walk order keeps the name; one that
  // was left out does not reserve its name.
  const bool repeated = std::any_of(
      out.begin(), out.end(), [&](const std::unique_ptr<Qwest>& q) { return q->Name == name; });
  std::unique_ptr<Qwest> q;
  if (repeated) {
    vg::log::error("QwestMaker: quest \"" + name + "\" left out: its name is used by another quest",
                   &node.object());
  } else {
    try {
      q = node.ToPo();
    } catch (const TaskNode::HeldBack& e) {
      vg::log::info("QwestMaker: quest \"" + name + "\" held back: " + e.what(), &node.object());
    } catch (const std::exception& e) {
      vg::log::error("QwestMaker: quest \"" + name + "\" left out: " + e.what(), &node.object());
    }
  }
  // A quest left out takes its follow-ups with it: they could never become available.
  if (!q) return;
  q->Name = name;
  q->ParentQwest = parent;
  // The pointer stays valid after the move and when the list grows, since only the unique_ptr
  // changes place.
  Qwest* self = q.get();
  if (parent) parent->QwestTree.push_back(self);
  out.push_back(std::move(q));
  for (vg::Transform* child : node.transform().children()) {
    if (!child->object().activeSelf()) continue;
    if (QwestNode* next = child->object().getComponent<QwestNode>()) Walk(*next, self, out);
  }
}
