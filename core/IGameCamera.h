#pragma once
// The camera manager's side of the rendering camera, for settings that
// change it (far plane). Implemented by the camera manager once it exists.
namespace vg {
class Camera;
}

class IGameCamera {
 public:
  virtual ~IGameCamera() = default;
  virtual vg::Camera* ViewCamera() = 0;
};
