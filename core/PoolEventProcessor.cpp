#include "core/PoolEventProcessor.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

void PoolEventProcessor::AddBeforeReturnToPoolEvent(vg::SceneObject& instance, PoolEvent callback) {
  if (!callback.Callback) return;
  auto& list = events[instance.instanceId()];
  if (callback.Key) {
    for (const PoolEvent& e : list)
      if (e.Key == callback.Key) return;
  }
  list.push_back(std::move(callback));
}

void PoolEventProcessor::InvokeBeforeReturnToPoolEvents(vg::SceneObject& instance) {
  auto it = events.find(instance.instanceId());
  if (it == events.end()) return;
  // Moved out first: a callback may register on other instances and grow the map.
  std::vector<PoolEvent> list;
  list.swap(it->second);
  for (auto e = list.rbegin(); e != list.rend(); ++e) {
    try {
      e->Callback(instance);
    } catch (const std::exception& ex) {
      vg::log::error(std::string(ex.what()) + "\n" + vg::log::stackTrace(), &instance);
    } catch (...) {
      vg::log::error("unknown error in a before-return callback\n" + vg::log::stackTrace(),
                     &instance);
    }
  }
  // Registrations made while the callbacks ran belong to this use too: every callback runs once.
  // The instance's entry stays, with the list's room, for its next use.
  list.clear();
  auto& kept = events[instance.instanceId()];
  kept.clear();
  kept.swap(list);
}

size_t PoolEventProcessor::CountFor(const vg::SceneObject& instance) const {
  auto it = events.find(instance.instanceId());
  return it == events.end() ? 0 : it->second.size();
}
