// Every test binary runs without a display or a sound card: SDL gets its offscreen video and
// dummy audio drivers and OpenAL its null backend, unless the caller chose others.
#include <cstdlib>

namespace {

struct HeadlessEnvironment {
  HeadlessEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
  }
};
const HeadlessEnvironment headlessEnvironment;

}  // namespace
