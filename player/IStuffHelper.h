#pragma once
// The equipment placeholders of one hero model or ragdoll (clothes, weapon
// slots, arm bones). The equipment applier's StuffHelper implements it on the
// model; until then models carry none and a new ragdoll gets no clothes.
class IStuffHelper {
 public:
  virtual ~IStuffHelper() = default;
  // Dresses this model in the default clothes that defaults wears.
  virtual void TakeDefaultClothes(const IStuffHelper& defaults) = 0;
};
