#pragma once
// The VIP badge: above VIP level 0 it shows the icon of the shop's VIP item
// for that level, and is hidden at level 0.
#include "engine/core/Component.h"
#include "ui/PlayerInfoDisplayBase.h"

namespace vg {
class Text;
class UiImage;
}  // namespace vg

class PlayerVipLevelDisplay : public PlayerInfoDisplayBase {
  VG_TYPE(PlayerVipLevelDisplay)
 public:
  vg::Ref<vg::UiImage> ImageLink;
  vg::Ref<vg::Text> LevelText;  // optional: "VIP <level>"

  PlayerInfoType GetInfoType() const override { return PlayerInfoType::VipLvL; }
  void Display() override;
};
