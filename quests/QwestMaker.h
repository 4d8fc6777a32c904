#pragma once
// The layout tool on the hub's object: its first child holds the quest nodes;
// each becomes a Qwest, and quest nodes below a quest node its follow-ups. A
// quest with a layout fault is left out with an error naming it; the others
// run.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "quests/Qwest.h"

class QwestNode;

class QwestMaker : public vg::Component {
  VG_TYPE(QwestMaker)
 public:
  std::vector<std::unique_ptr<Qwest>> Rebuild();

 private:
  void Walk(QwestNode& node, Qwest* parent, std::vector<std::unique_ptr<Qwest>>& out);
};
