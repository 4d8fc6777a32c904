/*
 * Turns a reward into lines of text or icons and shows them while the game is paused.
 * ShowCompletedQwestInfo hides the old lines, fills the panel from RewardLines and takes the
 * pause; HideQwestInfo fades the panel out, and Finish gives the pause back. Line objects are
 * pooled: they are hidden and reused, not destroyed. timeWasFreezed records that the pause is the
 * panel's own, so a pause taken elsewhere is left alone.
 */
#include "quests/QwestCompletePanel.h"

#include <stdexcept>

#include "core/GameplayUtils.h"
#include "economy/GameItem.h"
#include "economy/ItemsManager.h"
#include "economy/PlayerInfoManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiImage.h"
#include "npc/Faction.h"
#include "quests/UniversalReward.h"

void QwestCompletePanel::describe(vg::TypeBuilder<QwestCompletePanel>& b) {
  b.field("DeactivateDelay", &QwestCompletePanel::DeactivateDelay)
      .field("FadeGroup", &QwestCompletePanel::FadeGroup)
      .field("MissionCompletePanel", &QwestCompletePanel::MissionCompletePanel)
      .field("ContentContainer", &QwestCompletePanel::ContentContainer)
      .field("LineWithTextSample", &QwestCompletePanel::LineWithTextSample)
      .field("LineWithImageSample", &QwestCompletePanel::LineWithImageSample)
      .field("HeaderText", &QwestCompletePanel::HeaderText)
      .field("FadeSpeed", &QwestCompletePanel::FadeSpeed);
  b.method("HideQwestInfo", &QwestCompletePanel::HideQwestInfo);
}
VG_REGISTER(QwestCompletePanel, "QwestCompletePanel")

QwestCompletePanel& QwestCompletePanel::Instance() {
  if (!instance_) throw std::runtime_error("Qwest Complete Panel Not Find");
  return *instance_;
}

void QwestCompletePanel::awake() {
  // The first panel to wake keeps the slot; a later one does not replace it.
  if (!instance_) instance_ = this;
  if (MissionCompletePanel) MissionCompletePanel->setActive(false);
}

void QwestCompletePanel::onDestroy() {
  // Only the registered panel clears the slot, so destroying another one leaves it in place.
  if (instance_ == this) instance_ = nullptr;
}

std::vector<QwestCompletePanel::RewardLine> QwestCompletePanel::RewardLines(
    const UniversalReward& reward) {
  std::vector<RewardLine> out;
  const vg::Color white{1, 1, 1, 1};
  PlayerInfoManager* wallet = PlayerInfoManager::Instance();
  const int vip = wallet ? PlayerInfoManager::VipLevel() : 0;
  // Without a wallet the text is built with multiplier 0 and VIP level 0.
  auto amount = [&](int value, PlayerInfoType type) {
    return UniversalReward::AmountText(value, wallet ? wallet->GetVipMult(type) : 0.0f, vip);
  };
  if (reward.MoneyReward > 0) {
    const std::string text = amount(reward.MoneyReward, PlayerInfoType::Money);
    // An untransformed hero sees gems or money. For a transformer the money reward is listed as
    // EXP, and only from VIP level 1; at level 0 it gets no line. Gems show the plain amount, so 5
    // gems read "+5 gems!" at any VIP level, while money and EXP go through AmountText.
    if (!UniversalReward::HeroIsTransformer()) {
      if (reward.RewardInGems)
        out.push_back({"+" + std::to_string(reward.MoneyReward) + " gems!", white, {}});
      else
        out.push_back({"+" + text + " money!", white, {}});
    } else if (vip >= 1) {
      out.push_back({"+" + text + " EXP!", white, {}});
    }
  }
  if (reward.ExperienceReward > 0)
    out.push_back(
        {"+" + amount(reward.ExperienceReward, PlayerInfoType::Experience) + " EXP!", white, {}});
  // An unknown item id adds no line, and the other rewards are still listed.
  if (reward.ItemRewardID != 0 && ItemsManager::Instance())
    if (GameItem* item = ItemsManager::Instance()->GetItem(reward.ItemRewardID))
      out.push_back({item->DisplayName(), white, item->ShopVariables.ItemIcon});
  for (const FactionRelationReward& r : reward.RelationRewards) {
    auto name = vg::enumName(r.Faction);
    const std::string faction(name ? *name : "?");
    // The sign picks the wording and colour; a change of exactly 0 adds no line.
    if (r.ChangeRelationValue > 0.0f)
      out.push_back({"+" + faction + " respect", vg::Color{0.2f, 0.9f, 0.3f, 1}, {}});
    else if (r.ChangeRelationValue < 0.0f)
      out.push_back({"-" + faction + " respect", vg::Color{0.95f, 0.2f, 0.2f, 1}, {}});
  }
  return out;
}

void QwestCompletePanel::AddTextInfo(const std::string& text, vg::Color color) {
  if (!LineWithTextSample || !ContentContainer) return;
  // Clones only when the pool is used up or the line in this slot has been destroyed. After a
  // reward with 3 text lines, one with 5 reuses those 3 and clones 2.
  if (usedLines == lines.size() || !lines[usedLines]) {
    vg::SceneObject* clone =
        vg::engine().instantiate(LineWithTextSample->object(), &ContentContainer->transform());
    vg::Text* t = clone ? clone->getComponent<vg::Text>() : nullptr;
    // Leaves before usedLines moves on, so a failed clone takes up no slot.
    if (!t) return;
    if (usedLines == lines.size())
      lines.emplace_back(t);
    else
      lines[usedLines] = t;
  }
  vg::Text& line = *lines[usedLines++];
  line.text = text;
  line.color = color;
  ShowLast(line.object());
  shown.push_back(text);
}

void QwestCompletePanel::AddImageInfo(const std::string& spriteName) {
  if (!LineWithImageSample || !ContentContainer) return;
  // The same pooling as for text lines, with its own counter, as the two kinds are cloned from
  // different samples.
  if (usedImages == images.size() || !images[usedImages]) {
    vg::SceneObject* clone =
        vg::engine().instantiate(*LineWithImageSample, &ContentContainer->transform());
    vg::UiImage* image = clone ? clone->getComponentInChildren<vg::UiImage>(true) : nullptr;
    if (!image) return;
    if (usedImages == images.size())
      images.emplace_back(image);
    else
      images[usedImages] = image;
  }
  vg::UiImage& image = *images[usedImages++];
  image.spriteName = spriteName;
  ShowLast(LineOf(image));
  shown.push_back(spriteName);
}

vg::SceneObject& QwestCompletePanel::LineOf(vg::UiImage& image) {
  // The container's child the image sits in (or the image itself).
  vg::Transform* line = &image.transform();
  // Climbs from the image to the direct child of the container, because the whole line has to be
  // shown, hidden and ordered, not just the image within it.
  vg::Transform* container = ContentContainer ? &ContentContainer->transform() : nullptr;
  while (line->parent() && line->parent() != container) line = line->parent();
  return line->object();
}

void QwestCompletePanel::ShowLast(vg::SceneObject& line) {
  // Lines of both kinds are reused; each new one goes below the ones shown before it.
  line.transform().setSiblingIndex(static_cast<int>(line.transform().parent()->childCount()) - 1);
  line.transform().setLocalScale({1, 1, 1});
  line.setActive(true);
}

std::vector<std::string> QwestCompletePanel::ShownLines() const { return shown; }

void QwestCompletePanel::ShowCompletedQwestInfo(const std::string& headerMessage,
                                                const UniversalReward& reward) {
  // Nothing to list: the panel stays as it is and the game is not paused.
  if (!reward.IsHaveReward()) return;
  if (MissionCompletePanel) MissionCompletePanel->setActive(true);
  // An earlier fade-out left the alpha at 0.1 or below.
  if (FadeGroup) FadeGroup->alpha = 1.0f;
  hiding = false;
  if (HeaderText) HeaderText->text = headerMessage;
  for (vg::Ref<vg::Text>& line : lines)
    if (line) line->object().setActive(false);
  for (vg::Ref<vg::UiImage>& image : images)
    if (image) LineOf(*image).setActive(false);
  // Both pools start again from slot 0, now that all their lines are hidden.
  usedLines = usedImages = 0;
  shown.clear();
  for (const RewardLine& line : RewardLines(reward)) {
    // Without an image sample an item falls back to its name, so it is still listed.
    if (!line.icon.empty() && LineWithImageSample)
      AddImageInfo(line.icon);
    else
      AddTextInfo(line.text, line.color);
  }
  // Takes the pause only when the game is running; if something else holds it, update waits for
  // its release.
  if (!GameplayUtils::OnPause()) {
    GameplayUtils::PauseGame();
    timeWasFreezed = true;
  }
  rewardShow = true;
}

void QwestCompletePanel::update() {
  // The other pause ended while the rewards are still up, so the panel now takes its own.
  if (rewardShow && !hiding && !timeWasFreezed && !GameplayUtils::OnPause()) {
    GameplayUtils::PauseGame();
    timeWasFreezed = true;
  }
}

void QwestCompletePanel::HideQwestInfo() {
  // A second press during the fade must not start a second routine.
  if (!rewardShow || hiding) return;
  // Without a fade there is nothing to wait for: the panel goes at once.
  if (!FadeGroup) {
    Finish();
    return;
  }
  hiding = true;
  startRoutine(HideRoutine());
}

vg::Routine QwestCompletePanel::HideRoutine() {
  // Runs on unscaled time because the game is paused meanwhile. At the default speed of 4, going
  // from 1 to 0.1 takes about 0.9 / 4 = 0.23 s; the rest is cut off by Finish.
  while (FadeGroup && FadeGroup->alpha > 0.1f) {
    FadeGroup->alpha -= FadeSpeed * vg::Time::unscaledDeltaTime();
    co_await vg::wait::endOfFrame();
  }
  Finish();
}

void QwestCompletePanel::Finish() {
  hiding = false;
  // Resumes only a pause this panel took.
  if (timeWasFreezed) {
    GameplayUtils::ResumeGame();
    timeWasFreezed = false;
  }
  if (MissionCompletePanel) MissionCompletePanel->setActive(false);
  // Also keeps update from pausing the game again.
  rewardShow = false;
}
