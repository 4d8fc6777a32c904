#pragma once
// An interface whose one implementation registers itself while it lives, so callers reach it
// without a scene search: Current() is null while none is registered.
//
//   class IHelpOffers : public RegisteredService<IHelpOffers> { ... };
template <class I>
class RegisteredService {
 public:
  static I* Current() { return current_; }
  static void Register(I* implementation) { current_ = implementation; }
  // Clears the registration only when implementation is the registered one.
  static void Unregister(I* implementation) {
    if (current_ == implementation) current_ = nullptr;
  }

 private:
  inline static I* current_ = nullptr;
};
