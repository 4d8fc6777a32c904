/*
 * Ties one stat's button to the wallet and to UpgradeManager. On start it shows the stored level
 * and subscribes to the upgrade points, so that a change in them recomputes the button's tint. A
 * press goes to the manager, which spends the point, saves the level and calls ShowLevel back on
 * this element. The level is not kept here but read from StatsManager when needed.
 */
#include "economy/UpgradeElement.h"

#include <algorithm>

#include "economy/PlayerInfoManager.h"
#include "economy/StatsManager.h"
#include "economy/UpgradeManager.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"

void UpgradeElement::describe(vg::TypeBuilder<UpgradeElement>& b) {
  b.field("panel", &UpgradeElement::panel)
      .field("stat", &UpgradeElement::stat)
      .field("ButtonImage", &UpgradeElement::ButtonImage)
      .field("progressBar", &UpgradeElement::progressBar);
  b.method("Upgrade", &UpgradeElement::Upgrade).method("SwitchButton", &UpgradeElement::SwitchButton);
}
VG_REGISTER(UpgradeElement, "UpgradeElement")

void UpgradeElement::start() {
  ShowLevel(StatsManager::GetStat(stat));
  // listening_ keeps a repeated start from adding a second handler; without a wallet it stays
  // false.
  if (auto* wallet = PlayerInfoManager::Instance(); wallet && !listening_) {
    wallet->AddOnValueChangedEvent(
        PlayerInfoType::UpgradePoints, [this](int) { UpdateButtonImage(); }, *this);
    listening_ = true;
  }
  UpdateButtonImage();
}

void UpgradeElement::onEnable() {
  UpdateButtonImage();
}

bool UpgradeElement::IsCanRaise() const {
  UpgradeManager* manager = UpgradeManager::Instance();
  if (!manager || !PlayerInfoManager::Instance()) return false;
  return PlayerInfoManager::UpgradePoints() > 0 && manager->EnoughLevelForStatUping(*this) &&
         StatsManager::GetStat(stat) < UpgradeManager::MaxStatLevel;
}

void UpgradeElement::Upgrade() {
  if (UpgradeManager* manager = UpgradeManager::Instance()) manager->Upgrade(*this);
  // Recomputed after the manager has saved: at player level 5 with gates 1, 3, 6, raising the stat
  // from 1 to 2 dims the button even if points remain.
  UpdateButtonImage();
}

void UpgradeElement::SwitchButton() {
  if (UpgradeManager* manager = UpgradeManager::Instance()) manager->SwitchBackground(panel);
}

void UpgradeElement::UpdateButtonImage() {
  if (!ButtonImage) return;
  vg::Color c = vg::Color::white();
  if (!IsCanRaise()) c.a = DimmedAlpha;
  ButtonImage->color = c;
}

// Levels outside the range are clamped, so -1 shows as 0.
void UpgradeElement::ShowLevel(int level) {
  if (progressBar)
    progressBar->setValueWithoutNotify(
        static_cast<float>(std::clamp(level, 0, UpgradeManager::MaxStatLevel)));
}
