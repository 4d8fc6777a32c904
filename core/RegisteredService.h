#pragma once
// An interface whose one implementation registers itself while it lives, so callers reach it
// without a scene search: Current() is null while none is registered.
//
//   class IHelpOffers : public RegisteredService<IHelpOffers> { ... };
//
// A process-wide implementation (one that lives from start to exit) registers as the default:
// a scene or test implementation registered over it hands back to it when it unregisters.
template <class I>
class RegisteredService {
 public:
  static I* Current() { return current_; }
  static void Register(I* implementation) { current_ = implementation; }
  // Clears the registration only when implementation is the registered one.
  static void Unregister(I* implementation) {
    if (current_ == implementation) current_ = default_;
  }
  static void RegisterDefault(I* implementation) {
    if (current_ == default_) current_ = implementation;
    default_ = implementation;
  }
  static I* Default() { return default_; }

 private:
  inline static I* current_ = nullptr;
  inline static I* default_ = nullptr;
};
