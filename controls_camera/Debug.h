#pragma once
// Null-safe object utilities.
#include <sstream>
#include <string>
#include <string_view>

#include "engine/math/Vec3.h"

namespace vg {
class SceneObject;
}

namespace Game::Character::Utils {

class Debug {
 public:
  static void SetActive(vg::SceneObject* obj, bool status);
  // obj exists and is itself active.
  static bool IsActive(const vg::SceneObject* obj);
  // Children first, then obj.
  static void SetActiveRecursively(vg::SceneObject* obj, bool status);
  // Every mesh and skinned-mesh renderer under obj.
  static void SetVisible(vg::SceneObject* obj, bool status, bool includeInactive);
  // Every collider under obj.
  static void EnableCollider(vg::SceneObject* obj, bool status);
  // End-of-frame destruction while the game runs, immediate otherwise.
  static void Destroy(vg::SceneObject* obj, bool allowDestroyingAssets = false);
  // Mean of the mesh renderers' bounds centres; else the first skinned mesh's
  // centre; else the position.
  static vg::Vec3 GetCentroid(const vg::SceneObject* obj);
  // When false: logs "Assert! " + message (and breaks into an attached debugger).
  static void Assert(bool condition, const std::string& message);
  // Each "{}" of format takes the next argument.
  template <class... Args>
  static void Log(std::string_view format, const Args&... args) {
    std::ostringstream out;
    (Append(out, format, args), ...);
    out << format;
    Log(out.str());
  }
  static void Log(const std::string& text);
  static void ClearLog() {}

 private:
  template <class T>
  static void Append(std::ostringstream& out, std::string_view& format, const T& arg) {
    const size_t at = format.find("{}");
    if (at == std::string_view::npos) return;
    out << format.substr(0, at) << arg;
    format.remove_prefix(at + 2);
  }
};

}  // namespace Game::Character::Utils
