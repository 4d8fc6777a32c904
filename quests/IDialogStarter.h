#pragma once
// Where quests start their dialogs. The dialog manager implements it and
// registers itself while it lives; with none registered no dialog shows.
#include <string>

#include "core/RegisteredService.h"

class IDialogStarter : public RegisteredService<IDialogStarter> {
 public:
  virtual ~IDialogStarter() = default;
  virtual void StartDialog(const std::string& dialogJson) = 0;
};
