#pragma once
// Help for a watched rewarded advertisement. The advertising front-end
// (HelpfullAdsManager) implements it and registers itself while it lives;
// with none registered no help is offered.
#include <functional>

class IHelpOffers {
 public:
  enum class Kind { Stamina };
  virtual ~IHelpOffers() = default;
  // given is true only when the help was given.
  virtual void OfferAssistance(Kind kind, std::function<void(bool given)> callback) = 0;

  static IHelpOffers* Current() { return current_; }
  static void Register(IHelpOffers* offers) { current_ = offers; }
  static void Unregister(IHelpOffers* offers) {
    if (current_ == offers) current_ = nullptr;
  }

 private:
  inline static IHelpOffers* current_ = nullptr;
};
