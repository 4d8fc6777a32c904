/*
 * Keeps a process-wide list of named events and calls their listeners directly inside Raise.
 * Listeners are held as bare pointers, so each must unregister before it is destroyed.
 */
#include "npc/GameEvent.h"

#include <algorithm>
#include <memory>

#include "npc/GameEventListener.h"

namespace Game::Events {

GameEvent& GameEvent::Named(std::string_view name) {
  // Held by pointer, so references handed out earlier stay valid when the vector grows.
  static std::vector<std::unique_ptr<GameEvent>> events;
  for (auto& e : events)
    if (e->name() == name) return *e;
  return *events.emplace_back(std::make_unique<GameEvent>(std::string(name)));
}

void GameEvent::Raise() {
  // By index, so a listener that unregisters while answering skips nobody.
  for (size_t i = eventListeners.size(); i-- > 0;) {
    // One answer may remove several listeners: if the list shrinks from 5 to 2, indices 3 and 2 no
    // longer exist.
    if (i >= eventListeners.size()) continue;
    eventListeners[i]->OnEventRaised();
  }
}

void GameEvent::RegisterListener(GameEventListener& listener) {
  if (std::find(eventListeners.begin(), eventListeners.end(), &listener) == eventListeners.end())
    eventListeners.push_back(&listener);
}

void GameEvent::UnregisterListener(GameEventListener& listener) {
  auto it = std::find(eventListeners.begin(), eventListeners.end(), &listener);
  if (it != eventListeners.end()) eventListeners.erase(it);
}

}  // namespace Game::Events
