/*
 * Gives each sound kind a fixed number and registers its name with VG_ENUM.
 */
#pragma once
// Kinds of one-shot sounds that game code asks for without naming a clip.
#include "engine/core/EnumNames.h"

enum class TypeOfSound {
  // The only negative value; the real kinds run from 0 to 17 without a gap.
  None = -1,
  Explosion = 0,
  hit = 1,
  CarHit = 2,
  CarHitHuman = 3,
  CarHitCar = 4,
  Klaxon = 5,
  StrongCarHit = 6,
  KickHumen = 7,
  KickCar = 8,
  KickObj = 9,
  NormalLanding = 10,
  HardLanding = 11,
  RopeShoot = 12,
  Mech = 13,
  TransformationMain = 14,
  GetAchievment = 15,
  GetCollectionItem = 16,
  Fail = 17
};

// The strings repeat the member names exactly, KickHumen and GetAchievment included. A new member
// needs its own pair here, and a changed string no longer matches text written with the old one.
VG_ENUM(TypeOfSound, {"None", TypeOfSound::None}, {"Explosion", TypeOfSound::Explosion},
        {"hit", TypeOfSound::hit}, {"CarHit", TypeOfSound::CarHit},
        {"CarHitHuman", TypeOfSound::CarHitHuman}, {"CarHitCar", TypeOfSound::CarHitCar},
        {"Klaxon", TypeOfSound::Klaxon}, {"StrongCarHit", TypeOfSound::StrongCarHit},
        {"KickHumen", TypeOfSound::KickHumen}, {"KickCar", TypeOfSound::KickCar},
        {"KickObj", TypeOfSound::KickObj}, {"NormalLanding", TypeOfSound::NormalLanding},
        {"HardLanding", TypeOfSound::HardLanding}, {"RopeShoot", TypeOfSound::RopeShoot},
        {"Mech", TypeOfSound::Mech}, {"TransformationMain", TypeOfSound::TransformationMain},
        {"GetAchievment", TypeOfSound::GetAchievment},
        {"GetCollectionItem", TypeOfSound::GetCollectionItem}, {"Fail", TypeOfSound::Fail})
