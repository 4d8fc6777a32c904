#pragma once
// A scripted path an object is moved along. The path tween implements it on
// the moving object; an object without one is not on a path.
class IPathTween {
 public:
  virtual ~IPathTween() = default;
  virtual void Pause() = 0;
};
