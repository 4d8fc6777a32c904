#pragma once
// Near a station the hero is offered the metro. The metro manager implements
// it and registers itself while it lives; with none registered nothing is
// offered.
#include "core/RegisteredService.h"

class IMetroStation;

class IMetroOffer : public RegisteredService<IMetroOffer> {
 public:
  virtual ~IMetroOffer() = default;
  // Makes the station current and shows the metro button.
  virtual void OfferMetro(IMetroStation& station) = 0;
};
