/*
 * Registers the wearable slot component, adding SlotType to the fields it inherits from
 * DialogSlotHelper.
 */
#include "ui/DialogSkinSlotHelper.h"

#include "engine/core/Reflect.h"

void DialogSkinSlotHelper::describe(vg::TypeBuilder<DialogSkinSlotHelper>& b) {
  b.inherit<DialogSlotHelper>();
  b.field("SlotType", &DialogSkinSlotHelper::SlotType);
}
VG_REGISTER(DialogSkinSlotHelper, "DialogSkinSlotHelper")
