#pragma once
// Calls its designer-wired Response whenever its event is raised, while enabled.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace Game::Events {

class GameEvent;

class GameEventListener : public vg::Component {
  VG_TYPE(GameEventListener)
 public:
  std::string Event;  // name of the shared event; empty listens to nothing
  vg::EventList Response;

  void onEnable() override;
  void onDisable() override;

  void OnEventRaised();

 private:
  GameEvent* registered_ = nullptr;
};

}  // namespace Game::Events
