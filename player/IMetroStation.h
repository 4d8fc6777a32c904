#pragma once
// Marks a metro station for the hero's proximity sensor; the station
// implements it.
class IMetroStation {
 public:
  virtual ~IMetroStation() = default;
};
