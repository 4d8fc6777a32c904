#pragma once
// The HUD's danger warning. The danger indicator implements it and registers
// itself while it lives; with none registered no warning shows.
#include <string>

class IDangerIndicator {
 public:
  virtual ~IDangerIndicator() = default;
  virtual void Show(const std::string& message) = 0;
  virtual void Hide() = 0;

  static IDangerIndicator* Current() { return current_; }
  static void Register(IDangerIndicator* indicator) { current_ = indicator; }
  static void Unregister(IDangerIndicator* indicator) {
    if (current_ == indicator) current_ = nullptr;
  }

 private:
  inline static IDangerIndicator* current_ = nullptr;
};
