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
#include "npc/Faction.h"
#include "quests/UniversalReward.h"

void QwestCompletePanel::describe(vg::TypeBuilder<QwestCompletePanel>& b) {
  b.field("DeactivateDelay", &QwestCompletePanel::DeactivateDelay)
      .field("FadeGroup", &QwestCompletePanel::FadeGroup)
      .field("MissionCompletePanel", &QwestCompletePanel::MissionCompletePanel)
      .field("ContentContainer", &QwestCompletePanel::ContentContainer)
      .field("LineWithTextSample", &QwestCompletePanel::LineWithTextSample)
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
  if (!instance_) instance_ = this;
  if (MissionCompletePanel) MissionCompletePanel->setActive(false);
}

void QwestCompletePanel::onDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

std::vector<std::pair<std::string, vg::Color>> QwestCompletePanel::RewardLines(
    const UniversalReward& reward) {
  std::vector<std::pair<std::string, vg::Color>> out;
  const vg::Color white{1, 1, 1, 1};
  PlayerInfoManager* wallet = PlayerInfoManager::Instance();
  const int vip = wallet ? PlayerInfoManager::VipLevel() : 0;
  auto amount = [&](int value, PlayerInfoType type) {
    return UniversalReward::AmountText(value, wallet ? wallet->GetVipMult(type) : 0.0f, vip);
  };
  if (reward.MoneyReward > 0) {
    const std::string text = amount(reward.MoneyReward, PlayerInfoType::Money);
    if (!UniversalReward::HeroIsTransformer()) {
      if (reward.RewardInGems)
        out.emplace_back("+" + std::to_string(reward.MoneyReward) + " gems!", white);
      else
        out.emplace_back("+" + text + " money!", white);
    } else if (vip >= 1) {
      out.emplace_back("+" + text + " EXP!", white);
    }
  }
  if (reward.ExperienceReward > 0)
    out.emplace_back("+" + amount(reward.ExperienceReward, PlayerInfoType::Experience) + " EXP!",
                     white);
  if (reward.ItemRewardID != 0 && ItemsManager::Instance())
    if (GameItem* item = ItemsManager::Instance()->GetItem(reward.ItemRewardID))
      out.emplace_back(item->DisplayName(), white);
  for (const FactionRelationReward& r : reward.RelationRewards) {
    auto name = vg::enumName(r.Faction);
    const std::string faction(name ? *name : "?");
    if (r.ChangeRelationValue > 0.0f)
      out.emplace_back("+" + faction + " respect", vg::Color{0.2f, 0.9f, 0.3f, 1});
    else if (r.ChangeRelationValue < 0.0f)
      out.emplace_back("-" + faction + " respect", vg::Color{0.95f, 0.2f, 0.2f, 1});
  }
  return out;
}

void QwestCompletePanel::AddTextInfo(const std::string& text, vg::Color color) {
  if (!LineWithTextSample || !ContentContainer) return;
  if (usedLines == lines.size() || !lines[usedLines]) {
    vg::SceneObject* clone =
        vg::engine().instantiate(LineWithTextSample->object(), &ContentContainer->transform());
    vg::Text* t = clone ? clone->getComponent<vg::Text>() : nullptr;
    if (!t) return;
    if (usedLines == lines.size())
      lines.emplace_back(t);
    else
      lines[usedLines] = t;
  }
  vg::Text& line = *lines[usedLines++];
  line.text = text;
  line.color = color;
  line.transform().setLocalScale({1, 1, 1});
  line.object().setActive(true);
}

std::vector<std::string> QwestCompletePanel::ShownLines() const {
  std::vector<std::string> out;
  for (size_t i = 0; i < usedLines; ++i)
    if (lines[i]) out.push_back(lines[i]->text);
  return out;
}

void QwestCompletePanel::ShowCompletedQwestInfo(const std::string& headerMessage,
                                                const UniversalReward& reward) {
  if (!reward.IsHaveReward()) return;
  if (MissionCompletePanel) MissionCompletePanel->setActive(true);
  if (FadeGroup) FadeGroup->alpha = 1.0f;
  hiding = false;
  if (HeaderText) HeaderText->text = headerMessage;
  for (vg::Ref<vg::Text>& line : lines)
    if (line) line->object().setActive(false);
  usedLines = 0;
  for (const auto& [text, color] : RewardLines(reward)) AddTextInfo(text, color);
  if (!GameplayUtils::OnPause()) {
    GameplayUtils::PauseGame();
    timeWasFreezed = true;
  }
  rewardShow = true;
}

void QwestCompletePanel::update() {
  if (rewardShow && !hiding && !timeWasFreezed && !GameplayUtils::OnPause()) {
    GameplayUtils::PauseGame();
    timeWasFreezed = true;
  }
}

void QwestCompletePanel::HideQwestInfo() {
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
  while (FadeGroup && FadeGroup->alpha > 0.1f) {
    FadeGroup->alpha -= FadeSpeed * vg::Time::unscaledDeltaTime();
    co_await vg::wait::endOfFrame();
  }
  Finish();
}

void QwestCompletePanel::Finish() {
  hiding = false;
  if (timeWasFreezed) {
    GameplayUtils::ResumeGame();
    timeWasFreezed = false;
  }
  if (MissionCompletePanel) MissionCompletePanel->setActive(false);
  rewardShow = false;
}
