#pragma once
// The hero's auto-aim crosshair. The aiming service implements it and
// registers itself while it lives; with none registered there is no auto-aim.
class IAimAssist {
 public:
  virtual ~IAimAssist() = default;
  virtual bool UseAutoAim() const = 0;
  virtual bool HasAutoAimTarget() const = 0;
  virtual void MoveCrosshair() = 0;
  virtual void ColorCrosshair() = 0;

  static IAimAssist* Current() { return current_; }
  static void Register(IAimAssist* aim) { current_ = aim; }
  static void Unregister(IAimAssist* aim) {
    if (current_ == aim) current_ = nullptr;
  }

 private:
  inline static IAimAssist* current_ = nullptr;
};
