#pragma once
// One body or accessory slot of the wearable dialog: what is worn there.
#include "economy/SkinSlot.h"
#include "ui/DialogSlotHelper.h"

class DialogSkinSlotHelper : public DialogSlotHelper {
  VG_TYPE(DialogSkinSlotHelper)
 public:
  SkinSlot SlotType = SkinSlot::Body;
};
