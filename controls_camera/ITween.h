#pragma once
// A running blend of one configuration parameter of a camera trigger zone,
// written into the configuration of whichever camera mode is current while
// it runs, under its set and key.
#include <string>

namespace Game::Character::Config {
class Config;
}

namespace Game::Character::Events {

class ITween {
 public:
  virtual ~ITween() = default;
  // Writes smoothstep(t0, t1, t), t in [0, 1].
  virtual void Interpolate(float t) = 0;

  std::string mode;
  std::string key;
  float time = 0.0f;     // s
  float timeout = 0.0f;  // s left

  // The current camera mode's configuration, or none.
  static Config::Config* CurrentConfig();
};

}  // namespace Game::Character::Events
