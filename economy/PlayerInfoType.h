/*
 * Numbers the wallet's counters and gives each one its text name through VG_ENUM.
 */
#pragma once
// The wallet's counters. Member names are also the stored keys' stems
// (name + "PlayerInfo").
#include <cstdint>

#include "engine/core/EnumNames.h"

// PlayerInfoManager uses these values as indexes into its arrays, so they must run from 0 without
// gaps and stay below PlayerInfoTypeCount.
enum class PlayerInfoType : int32_t {
  Money = 0,
  Gems = 1,
  Experience = 2,
  LvL = 3,
  VipLvL = 4,
  UpgradePoints = 5,
  AllReceivedGems = 6,
  TotalReceivedMoney = 7,
  TotalSpentMoney = 8,
  TotalTimeInGame = 9,
};
// A new counter needs its pair here and a higher PlayerInfoTypeCount.
VG_ENUM(PlayerInfoType, {"Money", PlayerInfoType::Money}, {"Gems", PlayerInfoType::Gems},
        {"Experience", PlayerInfoType::Experience}, {"LvL", PlayerInfoType::LvL},
        {"VipLvL", PlayerInfoType::VipLvL}, {"UpgradePoints", PlayerInfoType::UpgradePoints},
        {"AllReceivedGems", PlayerInfoType::AllReceivedGems},
        {"TotalReceivedMoney", PlayerInfoType::TotalReceivedMoney},
        {"TotalSpentMoney", PlayerInfoType::TotalSpentMoney},
        {"TotalTimeInGame", PlayerInfoType::TotalTimeInGame})

inline constexpr int PlayerInfoTypeCount = 10;
