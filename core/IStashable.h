#pragma once
// A component whose object the stash switches on and off with its sector.
// Street props are gathered under the city root only and counted in the
// stash's report; the others (traffic lights, effect areas) anywhere in the scene.
class IStashable {
 public:
  virtual ~IStashable() = default;
  virtual bool IsStreetProp() const = 0;
};
