/*
 * Helpers with which the camera code switches, hides, measures and destroys scene objects, along
 * with assertions and logging. The object helpers take a null pointer quietly: they do nothing, or
 * return false or a default vector. Nothing is kept between calls.
 */
#include "controls_camera/Debug.h"

#include <csignal>
#include <fstream>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace Game::Character::Utils {

namespace {
// Only a traced process may raise the trap: elsewhere it would end the game.
bool debuggerAttached() {
  // The kernel writes the tracing process's id after "TracerPid:", or 0 when there is none. The
  // label is 10 characters long, hence substr(10), and stoi skips the blank after it. If the file
  // can't be opened, the loop never runs and the answer is false.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("TracerPid:", 0) == 0) return std::stoi(line.substr(10)) != 0;
  return false;
}
}  // namespace

void Debug::SetActive(vg::SceneObject* obj, bool status) {
  if (obj) obj->setActive(status);
}

bool Debug::IsActive(const vg::SceneObject* obj) {
  return obj && obj->activeSelf();
}

void Debug::SetActiveRecursively(vg::SceneObject* obj, bool status) {
  if (!obj) return;
  for (vg::Transform* child : obj->transform().children())
    SetActiveRecursively(&child->object(), status);
  obj->setActive(status);
}

void Debug::SetVisible(vg::SceneObject* obj, bool status, bool includeInactive) {
  if (!obj) return;
  for (auto* r : obj->getComponentsInChildren<vg::MeshRenderer>(includeInactive))
    r->setEnabled(status);
}

void Debug::EnableCollider(vg::SceneObject* obj, bool status) {
  if (!obj) return;
  // Passing true also reaches colliders on inactive children, so they already have the new state
  // when they are switched on.
  for (auto* c : obj->getComponentsInChildren<vg::Collider>(true)) c->setEnabled(status);
}

void Debug::Destroy(vg::SceneObject* obj, bool) {
  if (obj && vg::Engine::hasCurrent()) vg::engine().destroy(obj);  // at once outside a frame
}

vg::Vec3 Debug::GetCentroid(const vg::SceneObject* obj) {
  if (!obj) return {};
  const auto renderers = obj->getComponentsInChildren<vg::MeshRenderer>(false);
  // This return also keeps the division below from running with a count of zero.
  if (renderers.empty()) return obj->transform().position();
  vg::Vec3 sum;
  for (const auto* r : renderers) sum += r->bounds().center;
  return sum / static_cast<float>(renderers.size());
}

void Debug::Assert(bool condition, const std::string& message) {
  if (condition) return;
  // Logged before the trap, so the message is already out when the debugger stops the process.
  vg::log::error("Assert! " + message);
  if (debuggerAttached()) std::raise(SIGTRAP);
}

void Debug::Log(const std::string& text) {
  vg::log::info(text);
}

}  // namespace Game::Character::Utils
