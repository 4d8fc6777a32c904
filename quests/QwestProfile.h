#pragma once
// The stored quest data: which quests are done, and whether the quest mark is
// shown on screen. Both keys go with a new game.
#include <map>
#include <string>

class QwestProfile {
 public:
  // The member names of the stored values, in their order.
  enum class QwestProfileList { QwestStatus = 0, QwestArrow = 1 };

  // Quest name -> done; an unreadable value reads as empty.
  static std::map<std::string, bool> QwestStatus();
  static void SetQwestStatus(const std::map<std::string, bool>& status);
  static bool QwestArrow();
  static void SetQwestArrow(bool on);

  static void RegisterProgressKeys();
};
