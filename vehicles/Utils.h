#pragma once
// Small helpers shared by the vehicles: speed units and copying a rig's pose.
namespace vg {
class Transform;
}

namespace Game::GlobalComponent {

struct Utils {
  static constexpr float MsecToKmh = 3.6f;
  static constexpr float KmhToMsec = 0.2777778f;
  // Local position, rotation and scale from ethalon onto subject, down the children: a child
  // pairs with the one at the same index when the names match, else with the one of its name.
  static void CopyTransforms(const vg::Transform& ethalon, vg::Transform& subject);
};

}  // namespace Game::GlobalComponent
