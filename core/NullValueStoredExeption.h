#pragma once
// Raised by BaseProfile::GetValue when the key is missing, unreadable or null.
#include <exception>

class NullValueStoredExeption : public std::exception {
 public:
  const char* what() const noexcept override { return "NullValueStoredExeption"; }
};
