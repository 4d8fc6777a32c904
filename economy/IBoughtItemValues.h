#pragma once
// The shop's stored value per bought item (counts of ammunition and the like),
// keyed by the item's ID. The shop implements it and registers itself while it
// lives; with none registered nothing is stored or read back.
#include "core/RegisteredService.h"

class IBoughtItemValues : public RegisteredService<IBoughtItemValues> {
 public:
  virtual ~IBoughtItemValues() = default;
  virtual int GetBIValue(int itemId, bool defaultValue) = 0;
  virtual void SetBIValue(int itemId, int value) = 0;
};
