/*
 * Turns resource names into files under one root folder and reads or writes whole files as bytes.
 * A name is checked first and then tried with a few extensions; readText and exists both rest on
 * that lookup, so a refused name looks the same as a missing file. The static readFile and
 * writeFile take a path as given, without the name check.
 */
#include "engine/core/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef VIGIL_RESOURCE_DIR
#define VIGIL_RESOURCE_DIR "resources"
#endif

namespace vg {

Resources::Resources(std::string root) : root_(root.empty() ? VIGIL_RESOURCE_DIR : std::move(root)) {}

bool Resources::isSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    // Parts between slashes are compared whole, so "a/../b" is refused while "a..b" passes.
    std::string_view part = name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
    if (part == ".." || part == ".") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return name.find('\0') == std::string_view::npos;
}

std::string Resources::resolve(std::string_view name) const {
  if (!isSafeName(name)) return {};
  namespace fs = std::filesystem;
  std::string base = root_ + "/" + std::string(name);
  // The first hit wins: "Build" finds a file named Build before Build.json, and Build.json before
  // Build.txt.
  for (const char* ext : {"", ".json", ".txt"}) {
    std::error_code ec;
    std::string p = base + ext;
    if (fs::is_regular_file(p, ec)) return p;
  }
  return {};
}

bool Resources::exists(std::string_view name) const { return !resolve(name).empty(); }

std::optional<std::string> Resources::readText(std::string_view name) const {
  std::string p = resolve(name);
  if (p.empty()) return std::nullopt;
  return readFile(p);
}

std::optional<std::string> Resources::readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool Resources::writeFile(const std::string& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(out);
}

}  // namespace vg
