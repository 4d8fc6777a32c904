#pragma once
// Shows BeforeText followed by one counter of the wallet.
#include <string>

#include "engine/core/Component.h"
#include "ui/PlayerInfoDisplayBase.h"

namespace vg {
class Text;
}

class PlayerIntInfoDisplay : public PlayerInfoDisplayBase {
  VG_TYPE(PlayerIntInfoDisplay)
 public:
  PlayerInfoType InfoType = PlayerInfoType::Money;
  vg::Ref<vg::Text> TextLink;  // this object's Text when empty
  std::string BeforeText;

  PlayerInfoType GetInfoType() const override { return InfoType; }
  void Display() override;
};
