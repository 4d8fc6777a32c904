#pragma once
// Named axes and buttons that on-screen controls write and game code reads
// (a stick registers "Horizontal" and sets it while dragged). Separate from
// the key table so a hidden control never leaves a key axis stuck.
#include <string>
#include <string_view>
#include <unordered_map>

namespace vg {

class VirtualInput {
 public:
  void registerAxis(const std::string& name) { axes_.try_emplace(name, 0.0f); }
  void unregisterAxis(const std::string& name) { axes_.erase(name); }
  bool axisExists(std::string_view name) const { return axes_.count(std::string(name)) != 0; }
  void setAxis(const std::string& name, float value) { axes_[name] = value; }
  float getAxis(std::string_view name) const;

  void registerButton(const std::string& name) { buttons_.try_emplace(name); }
  void unregisterButton(const std::string& name) { buttons_.erase(name); }
  bool buttonExists(std::string_view name) const { return buttons_.count(std::string(name)) != 0; }
  void setButtonDown(const std::string& name);
  void setButtonUp(const std::string& name);
  bool getButton(std::string_view name) const;
  bool getButtonDown(std::string_view name) const;
  bool getButtonUp(std::string_view name) const;

  // Called once per frame by Input: down/up last one frame.
  void newFrame(int64_t frame) { frame_ = frame; }

 private:
  struct ButtonState {
    bool held = false;
    int64_t downFrame = -10;
    int64_t upFrame = -10;
  };
  std::unordered_map<std::string, float> axes_;
  std::unordered_map<std::string, ButtonState> buttons_;
  int64_t frame_ = 0;
};

}  // namespace vg
