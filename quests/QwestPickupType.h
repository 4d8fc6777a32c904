/*
 * Gives each kind of quest item a fixed number and registers a name for it, so that code can go
 * between the two.
 */
#pragma once
// The kinds of quest item a collect task asks for and a quest pick-up carries.
#include <cstdint>

#include "engine/core/EnumNames.h"

// The numbers are explicit, so a new kind added with an unused number leaves the existing ones
// unchanged.
enum class QwestPickupType : int32_t {
  Phone = 0,
  Drug = 1,
  Alcohol = 2,
  Ball = 3,
  Book = 4,
  CameraItem = 5,
  Case = 6,
  Cigars = 7,
  CrossItem = 8,
  DocumentsFolder = 9,
  Dynamics = 10,
  FlashCard = 11,
  Hamster = 12,
  KeyCard = 13,
  Nipple = 14,
  Note_book = 15,
  Paper = 16,
};

// A new kind needs an entry here as well as in the enum; the names repeat the enumerators exactly,
// as in "Note_book".
VG_ENUM(QwestPickupType, {"Phone", QwestPickupType::Phone}, {"Drug", QwestPickupType::Drug},
        {"Alcohol", QwestPickupType::Alcohol}, {"Ball", QwestPickupType::Ball},
        {"Book", QwestPickupType::Book}, {"CameraItem", QwestPickupType::CameraItem},
        {"Case", QwestPickupType::Case}, {"Cigars", QwestPickupType::Cigars},
        {"CrossItem", QwestPickupType::CrossItem},
        {"DocumentsFolder", QwestPickupType::DocumentsFolder},
        {"Dynamics", QwestPickupType::Dynamics}, {"FlashCard", QwestPickupType::FlashCard},
        {"Hamster", QwestPickupType::Hamster}, {"KeyCard", QwestPickupType::KeyCard},
        {"Nipple", QwestPickupType::Nipple}, {"Note_book", QwestPickupType::Note_book},
        {"Paper", QwestPickupType::Paper})
