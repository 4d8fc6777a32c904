/*
 * Listens to the combo event chosen by WeaponDependent, shows accepted combos on the meter and
 * moves on when a new best equals the required count. The listener captures this, so both Finished
 * and the destructor drop it.
 */
#include "quests/ComboTask.h"

ComboTask::~ComboTask() {
  Unsubscribe();
}

void ComboTask::Unsubscribe() {
  if (source && listener) source->remove(listener);
  source = nullptr;
  listener = 0;
}

void ComboTask::TaskStart() {
  BaseTask::TaskStart();
  // A second start without Finished in between would otherwise leave the earlier listener
  // attached, and each combo would be handled twice.
  Unsubscribe();
  IComboEvents* combos = IComboEvents::Current();
  if (!combos) return;
  source = WeaponDependent ? &combos->WeaponComboEvent() : &combos->OverallComboEvent();
  listener = source->add([this](const ComboInfo& info) { CheckForComplite(info); });
}

void ComboTask::CheckForComplite(const ComboInfo& info) {
  IComboEvents* combos = IComboEvents::Current();
  if (WeaponDependent && RequiredWeapon != -2 && info.Weapon != RequiredWeapon) {
    if (combos) combos->ShowComboMeter(0, "");
    return;
  }
  weaponName = info.WeaponName;
  if (combos) combos->ShowComboMeter(info.ComboMultiplier, info.WeaponName);
  // Repeating the same multiplier is not a new best, so it cannot call Next a second time.
  if (info.ComboMultiplier > maxComboAchieved) {
    maxComboAchieved = info.ComboMultiplier;
    if (maxComboAchieved == RequiredComboCount) Next();
  }
}

void ComboTask::Finished() {
  BaseTask::Finished();
  Unsubscribe();
  if (IComboEvents* combos = IComboEvents::Current()) combos->ShowComboMeter(0, "");
}

std::string ComboTask::TaskStatus() const {
  return TaskText + "\nMax combo achieved with " + weaponName + ": X" +
         std::to_string(maxComboAchieved) + "/" + std::to_string(RequiredComboCount);
}
