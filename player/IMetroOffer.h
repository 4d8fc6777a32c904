#pragma once
// Near a station the hero is offered the metro. The metro manager implements
// it and registers itself while it lives; with none registered nothing is
// offered.
class IMetroStation;

class IMetroOffer {
 public:
  virtual ~IMetroOffer() = default;
  // Makes the station current and shows the metro button.
  virtual void OfferMetro(IMetroStation& station) = 0;

  static IMetroOffer* Current() { return current_; }
  static void Register(IMetroOffer* offer) { current_ = offer; }
  static void Unregister(IMetroOffer* offer) {
    if (current_ == offer) current_ = nullptr;
  }

 private:
  inline static IMetroOffer* current_ = nullptr;
};
