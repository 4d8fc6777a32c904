#pragma once
// Help for a watched rewarded advertisement. The advertising front-end
// (HelpfullAdsManager) implements it and registers itself while it lives;
// with none registered no help is offered.
#include <functional>

#include "core/RegisteredService.h"

class IHelpOffers : public RegisteredService<IHelpOffers> {
 public:
  enum class Kind { Stamina, Ammo, Time };
  virtual ~IHelpOffers() = default;
  // given is true only when the help was given.
  virtual void OfferAssistance(Kind kind, std::function<void(bool given)> callback) = 0;
};
