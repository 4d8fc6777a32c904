/*
 * Turns the command line into an AppOptions and holds the help text. parseOptions walks the
 * arguments once, left to right, pulls in the following argument where an option needs a value,
 * and passes numbers through two strict parsers before storing them. The first bad argument ends
 * the walk with a message in error; whatever was stored before it stays in out. The one rule tying
 * two options together waits until the walk is over.
 */
#include "apps/vigil/AppOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace vigil {

const char* usage() {
  return "usage: vigil [options]\n"
         "  --headless           no window and no sound device\n"
         "  --frames N           stop after N frames (exit 0)\n"
         "  --seconds S          stop after S seconds of game time (exit 0)\n"
         "  --data-dir DIR       persistent data folder (preferences, screenshots)\n"
         "  --scene NAME         start in this scene instead of the first one\n"
         "  --resources DIR      packaged resources folder\n"
         "  --log-level LEVEL    info, warning, error or none\n"
         "  --size WxH           window size (default 1280x720)\n"
         "  --fps N              frame cap (default: vsync)\n"
         "  --screenshot FILE    with --frames: write the last frame as a PNG (also headless)\n"
         "  --input-script FILE  play scripted input (taps, keys, drags)\n"
         "  --help               this text\n";
}

namespace {
// from_chars stops quietly at the first character that does not fit, so the end must be reached
// too: "12x" fails, as do "" and "+5". A number beyond int64_t fails through ec.
bool parseInt(std::string_view s, int64_t& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
// strtod needs a terminated string, hence the copy. Empty text would pass the end test, so it is
// refused separately; isfinite turns away "inf", "nan" and overflows such as "1e999".
bool parseDouble(std::string_view s, double& v) {
  std::string text(s);
  char* end = nullptr;
  v = std::strtod(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size() && std::isfinite(v);
}
}  // namespace

bool parseOptions(int argc, char** argv, AppOptions& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // Advances i, so the loop does not read the value as an option of its own.
    auto value = [&](std::string_view& v) {
      if (i + 1 >= argc) {
        error = std::string(a) + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    std::string_view v;
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad argument later on still fails.
      out.help = true;
    } else if (a == "--frames") {
      int64_t n = 0;
      if (!value(v)) return false;
      if (!parseInt(v, n) || n < 0) {
        error = "--frames takes a whole number >= 0, not '" + std::string(v) + "'";
        return false;
      }
      out.frames = n;
    } else if (a == "--seconds") {
      double s = 0;
      if (!value(v)) return false;
      if (!parseDouble(v, s) || s < 0) {
        error = "--seconds takes a number >= 0, not '" + std::string(v) + "'";
        return false;
      }
      out.seconds = s;
    } else if (a == "--data-dir") {
      if (!value(v)) return false;
      out.dataDir = std::string(v);
    } else if (a == "--scene") {
      if (!value(v)) return false;
      out.scene = std::string(v);
    } else if (a == "--resources") {
      if (!value(v)) return false;
      out.resourceDir = std::string(v);
    } else if (a == "--log-level") {
      if (!value(v)) return false;
      if (!vg::log::parseLevel(v, out.logLevel)) {
        error = "--log-level takes info, warning, error or none, not '" + std::string(v) + "'";
        return false;
      }
    } else if (a == "--size") {
      if (!value(v)) return false;
      size_t x = v.find('x');
      int64_t w = 0, h = 0;
      // For "1280x720" x is 4, giving "1280" and "720"; "640x480x2" fails because "480x2" is not a
      // whole number. The upper limit also keeps the casts to int lossless.
      if (x == std::string_view::npos || !parseInt(v.substr(0, x), w) || !parseInt(v.substr(x + 1), h) ||
          w < 64 || h < 64 || w > 16384 || h > 16384) {
        error = "--size takes WIDTHxHEIGHT (64 to 16384), not '" + std::string(v) + "'";
        return false;
      }
      out.width = static_cast<int>(w);
      out.height = static_cast<int>(h);
    } else if (a == "--fps") {
      int64_t n = 0;
      if (!value(v)) return false;
      if (!parseInt(v, n) || n < 0 || n > 1000) {
        error = "--fps takes a whole number from 0 to 1000, not '" + std::string(v) + "'";
        return false;
      }
      out.fps = static_cast<int>(n);
    } else if (a == "--screenshot") {
      if (!value(v)) return false;
      out.screenshot = std::string(v);
    } else if (a == "--input-script") {
      if (!value(v)) return false;
      out.inputScript = std::string(v);
    } else {
      error = "unknown argument '" + std::string(a) + "'";
      return false;
    }
  }
  // Tested after the loop so that --screenshot may come before --frames.
  if (!out.screenshot.empty() && !out.frames) {
    error = "--screenshot needs --frames N";
    return false;
  }
  return true;
}

}  // namespace vigil
