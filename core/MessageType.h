/*
 * Numbers the kinds of feed line and pairs each number with a text name for the engine's enum
 * registration.
 */
#pragma once
// The kinds of HUD feed line; each has its own format and colour in the feed.
#include <cstdint>

#include "engine/core/EnumNames.h"

// Values run from 0 to 15 without a gap; a new kind placed at the end as 16 leaves the numbers
// already in use unchanged.
enum class MessageType : int32_t {
  Money = 0,
  HealthPack = 1,
  Item = 2,
  Bullets = 3,
  QuestItem = 4,
  QuestStart = 5,
  QuestFinished = 6,
  QuestFailed = 7,
  SitInCar = 8,
  AddQuestTime = 9,
  RadioName = 10,
  Enegry = 11,
  Experience = 12,
  Gems = 13,
  Collect = 14,
  NegativeMoney = 15,
};

// A new kind needs its pair here as well. The strings repeat the enumerators' spelling, Enegry
// included.
VG_ENUM(MessageType, {"Money", MessageType::Money}, {"HealthPack", MessageType::HealthPack},
        {"Item", MessageType::Item}, {"Bullets", MessageType::Bullets},
        {"QuestItem", MessageType::QuestItem}, {"QuestStart", MessageType::QuestStart},
        {"QuestFinished", MessageType::QuestFinished}, {"QuestFailed", MessageType::QuestFailed},
        {"SitInCar", MessageType::SitInCar}, {"AddQuestTime", MessageType::AddQuestTime},
        {"RadioName", MessageType::RadioName}, {"Enegry", MessageType::Enegry},
        {"Experience", MessageType::Experience}, {"Gems", MessageType::Gems},
        {"Collect", MessageType::Collect}, {"NegativeMoney", MessageType::NegativeMoney})
