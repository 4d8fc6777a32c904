#pragma once
// Packaged resources under the resource folder: text resources by name
// ("Config/ThirdPersonConfig" reads Config/ThirdPersonConfig.json or .txt),
// scenes under Scenes/, templates under Templates/.
#include <optional>
#include <string>
#include <string_view>

namespace vg {

class Resources {
 public:
  explicit Resources(std::string root);
  const std::string& root() const { return root_; }

  // Names may not leave the resource folder (no "..", no absolute paths).
  static bool isSafeName(std::string_view name);
  std::optional<std::string> readText(std::string_view name) const;
  bool exists(std::string_view name) const;
  // Full path of the file a name resolves to, or empty.
  std::string resolve(std::string_view name) const;

  static std::optional<std::string> readFile(const std::string& path);
  static bool writeFile(const std::string& path, std::string_view text);

 private:
  std::string root_;
};

}  // namespace vg
