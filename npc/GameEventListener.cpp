/*
 * Ties registration with a shared event to the component's enabled time and passes each raise on
 * to Response.
 */
#include "npc/GameEventListener.h"

#include "engine/core/Reflect.h"
#include "npc/GameEvent.h"

namespace Game::Events {

void GameEventListener::describe(vg::TypeBuilder<GameEventListener>& b) {
  b.field("Event", &GameEventListener::Event).field("Response", &GameEventListener::Response);
  b.method("OnEventRaised", &GameEventListener::OnEventRaised);
}
VG_REGISTER(GameEventListener, "GameEventListener")

void GameEventListener::onEnable() {
  if (Event.empty()) return;
  // The joined event is remembered, so onDisable leaves the right one even if Event was changed in
  // the meantime.
  registered_ = &GameEvent::Named(Event);
  registered_->RegisterListener(*this);
}

void GameEventListener::onDisable() {
  if (registered_) registered_->UnregisterListener(*this);
  registered_ = nullptr;
}

void GameEventListener::OnEventRaised() {
  Response.invoke();
}

}  // namespace Game::Events
