/*
 * Holds one yes/no offer at a time together with the pause that belongs to it. DisplayOffer stores
 * the callbacks and fills the widgets, then shows the content at once or leaves that to update
 * while CanShow is false. A click takes its callback out, lets HidePanel clear the state and undo
 * the pause, and runs the callback last. timeWasFrozen records that this dialog did the pausing,
 * so a pause set elsewhere is left alone.
 */
#include "ui/UniversalYesNoPanel.h"

#include <utility>

#include "core/GameplayUtils.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "player/Player.h"
#include "player/PlayerManager.h"

void UniversalYesNoPanel::describe(vg::TypeBuilder<UniversalYesNoPanel>& b) {
  b.field("Content", &UniversalYesNoPanel::Content)
      .field("HeaderContent", &UniversalYesNoPanel::HeaderContent)
      .field("HeaderText", &UniversalYesNoPanel::HeaderText)
      .field("MessageText", &UniversalYesNoPanel::MessageText)
      .field("YesButton", &UniversalYesNoPanel::YesButton)
      .field("NoButton", &UniversalYesNoPanel::NoButton)
      .field("yesSprite", &UniversalYesNoPanel::yesSprite)
      .field("noSprite", &UniversalYesNoPanel::noSprite)
      .field("ShowAdsSprite", &UniversalYesNoPanel::ShowAdsSprite)
      .field("LoseMoneySprite", &UniversalYesNoPanel::LoseMoneySprite);
  b.method("YesClick", &UniversalYesNoPanel::YesClick)
      .method("NoClick", &UniversalYesNoPanel::NoClick)
      .method("HidePanel", &UniversalYesNoPanel::HidePanel);
}
VG_REGISTER(UniversalYesNoPanel, "UniversalYesNoPanel")

UniversalYesNoPanel* UniversalYesNoPanel::Instance() {
  return instance_.get();
}

void UniversalYesNoPanel::awake() {
  instance_ = this;
  if (vg::SceneObject* c = Content.get()) c->setActive(false);
}

void UniversalYesNoPanel::onDestroy() {
  // A scene left with the dialog up must not leave the game paused.
  if (timeWasFrozen) GameplayUtils::ResumeGame();
  timeWasFrozen = false;
  if (instance_.get() == this) instance_.reset();
}

bool UniversalYesNoPanel::IsShown() const {
  const vg::SceneObject* c = Content.get();
  // Without a Content object the offer alone decides; with one, it must also be active.
  return offered && !pendingShow && (!c || c->activeSelf());
}

void UniversalYesNoPanel::DisplayOffer(const std::string& message,
                                       std::function<void()> onYesAction) {
  DisplayOffer("", message, std::move(onYesAction), nullptr, false);
}

void UniversalYesNoPanel::DisplayOffer(const std::string& header, const std::string& message,
                                       std::function<void()> onYesAction,
                                       std::function<void()> onNoAction, bool disableYesBitton) {
  if (offered) {
    // The caller of the offer being replaced still gets an answer: refused.
    std::function<void()> refused = std::exchange(currentNoAction, nullptr);
    // Both stored actions are empty before the refusal runs, so a handler that calls back into the
    // dialog cannot reach the replaced offer's actions again.
    currentYesAction = nullptr;
    if (refused) refused();
  }
  // An empty header hides its whole block, which the short overload relies on.
  if (vg::SceneObject* h = HeaderContent.get()) h->setActive(!header.empty());
  if (vg::Text* t = HeaderText.get()) t->text = header;
  if (vg::Text* t = MessageText.get()) t->text = message;

  currentYesAction = std::move(onYesAction);
  currentNoAction = std::move(onNoAction);
  // Written for each offer, since a button disabled by one would otherwise stay disabled for the
  // next.
  if (vg::Button* yes = YesButton.get()) yes->interactable = !disableYesBitton;

  // With no player manager or no hero, the ordinary sprites are used.
  bool heroDead = false;
  if (PlayerManager* pm = PlayerManager::Instance())
    if (Player* hero = pm->Player()) heroDead = hero->IsDead();
  auto setSprite = [](vg::Button* button, const std::string& sprite) {
    if (!button) return;
    if (auto* image = button->object().getComponent<vg::UiImage>()) image->spriteName = sprite;
  };
  setSprite(YesButton.get(), heroDead ? ShowAdsSprite : yesSprite);
  setSprite(NoButton.get(), heroDead ? LoseMoneySprite : noSprite);

  offered = true;
  if (CanShow) {
    pendingShow = false;
    Show();
  } else {
    pendingShow = true;  // shown by the frame that finds CanShow set again
  }
}

void UniversalYesNoPanel::update() {
  if (pendingShow && CanShow) {
    pendingShow = false;
    Show();
  }
}

void UniversalYesNoPanel::Show() {
  if (vg::SceneObject* c = Content.get()) c->setActive(true);
  // If the game is already paused, the flag stays false and HidePanel will not resume it. When an
  // offer replaces one that is showing, the flag is still true from the first, so closing the
  // second resumes the game.
  if (!GameplayUtils::OnPause() && !timeWasFrozen) {
    GameplayUtils::PauseGame();
    timeWasFrozen = true;
  }
}

void UniversalYesNoPanel::YesClick() {
  // Taken out first because HidePanel empties both fields. Running it after HidePanel means that a
  // new offer made inside the action stays up instead of being hidden.
  std::function<void()> action = std::exchange(currentYesAction, nullptr);
  currentNoAction = nullptr;
  HidePanel();
  if (action) action();
}

void UniversalYesNoPanel::NoClick() {
  // Same order as in YesClick; an empty action just closes the dialog.
  std::function<void()> action = std::exchange(currentNoAction, nullptr);
  currentYesAction = nullptr;
  HidePanel();
  if (action) action();
}

// Called on its own, it drops the offer without running either action.
void UniversalYesNoPanel::HidePanel() {
  if (timeWasFrozen) GameplayUtils::ResumeGame();
  if (vg::SceneObject* c = Content.get()) c->setActive(false);
  timeWasFrozen = false;
  pendingShow = false;
  offered = false;
  currentYesAction = nullptr;
  currentNoAction = nullptr;
}
