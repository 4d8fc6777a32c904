#pragma once
// The star levels' store, told of a won level. The level-select mode implements
// it and registers itself; until then a won level is stored nowhere.
#include "core/RegisteredService.h"

class ILevelResults : public RegisteredService<ILevelResults> {
 public:
  virtual ~ILevelResults() = default;
  // Keeps the better star count of level and makes the next level available.
  virtual void LevelWon(int level, int starsCount) = 0;
};
