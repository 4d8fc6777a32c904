#pragma once
// A small shared event that tells UI listeners something changed (a standing,
// for one). Events are shared by name, as the designers' event assets are:
// every GameEvent::Named("RelationChange") is the same event.
#include <string>
#include <string_view>
#include <vector>

namespace Game::Events {

class GameEventListener;

class GameEvent {
 public:
  explicit GameEvent(std::string name) : name_(std::move(name)) {}

  // The shared event of that name, made on first use; lives to the end of the process.
  static GameEvent& Named(std::string_view name);

  // Listeners answer from the last registered to the first.
  void Raise();
  void RegisterListener(GameEventListener& listener);
  void UnregisterListener(GameEventListener& listener);

  const std::string& name() const { return name_; }
  size_t ListenerCount() const { return eventListeners.size(); }

 private:
  std::string name_;
  std::vector<GameEventListener*> eventListeners;
};

}  // namespace Game::Events
