#pragma once
// Who drives the vehicle a body ran into. The vehicle status implements it on
// the vehicle's object; a collider without one (or an empty seat) has no
// driver, and the collision damage then has no owner.
class HitEntity;

class IVehicleDriverSource {
 public:
  virtual ~IVehicleDriverSource() = default;
  virtual HitEntity* GetVehicleDriver() = 0;
};
