/*
 * Gives each kind of pick-up and each health pack size a fixed number and a text name.
 */
#pragma once
// The kinds of pick-up and of health pack.
#include <cstdint>

#include "engine/core/EnumNames.h"

enum class PickupType : int32_t {
  Money = 0,
  Bullets = 1,
  HealthPack = 2,
  QuestItem = 3,
  EnegryPack = 4,
  Weapon = 5,
  Collection = 6,
};
VG_ENUM(PickupType, {"Money", PickupType::Money}, {"Bullets", PickupType::Bullets},
        {"HealthPack", PickupType::HealthPack}, {"QuestItem", PickupType::QuestItem},
        {"EnegryPack", PickupType::EnegryPack}, {"Weapon", PickupType::Weapon},
        {"Collection", PickupType::Collection})

enum class HealthPackType : int32_t { Random = -1, Small = 0, Medium = 1, Large = 2 };
// The sizes must stay 0 to 2 without gaps, as the random drop casts a drawn number straight to
// this type. Random lies outside that range, so it cannot be drawn.
VG_ENUM(HealthPackType, {"Random", HealthPackType::Random}, {"Small", HealthPackType::Small},
        {"Medium", HealthPackType::Medium}, {"Large", HealthPackType::Large})
