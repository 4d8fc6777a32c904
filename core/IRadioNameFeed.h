#pragma once
// The HUD message feed, told the name of each radio station switched to. The
// feed implements it; until one is in the scene the name shows on the radio
// panel only.
#include <string>

class IRadioNameFeed {
 public:
  virtual ~IRadioNameFeed() = default;
  virtual void ShowRadioName(const std::string& stationName) = 0;
};
