/*
 * Keeps prototype objects by name in a storage scene of their own and puts copies of them into
 * other scenes. A lookup tries the name map, then the remembered failures, then the file, which is
 * parsed and built in a scratch scene before its objects move to storage. Copying tries the direct
 * cloner first and falls back to saving and reloading the object as data; both routes end in
 * place(), which picks the scene, parent and pose.
 */
#include "engine/core/Templates.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectCloner.h"
#include "engine/core/ObjectLoader.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"

namespace vg {

Templates::Templates(Engine& engine)
    : engine_(engine), storage_(std::make_unique<Scene>(engine, "(templates)", true)) {}

Templates::~Templates() = default;

bool Templates::exists(std::string_view name) const {
  if (byName_.contains(name) || onDisk_.contains(name)) return true;
  // Remembered: every copy of an object with a template reference asks again.
  std::string key(name);
  // The name is checked before it becomes part of a path. Only hits are remembered, so a missing
  // file is looked for again on the next call.
  if (!Resources::isSafeName(name) || !engine_.resources().exists("Templates/" + key)) return false;
  onDisk_.insert(std::move(key));
  return true;
}

SceneObject* Templates::create(std::string name) {
  SceneObject* o = storage_->createObject(name);
  // From here get() returns this object without reading a file, even if the name failed to load
  // earlier.
  byName_[std::move(name)] = o;
  return o;
}

SceneObject* Templates::get(std::string_view name) {
  if (auto it = byName_.find(name); it != byName_.end()) return it->second;
  // A bad name is logged once; later calls return null without touching the file.
  if (failed_.contains(name)) return nullptr;
  std::string key(name);
  std::string file = "Templates/" + key;
  auto text = Resources::isSafeName(key) ? engine_.resources().readText(file) : std::nullopt;
  if (!text) {
    log::error("No template named " + key);
    failed_[key] = true;
    return nullptr;
  }
  Json j;
  std::string err;
  if (!json::tryParse(*text, j, &err)) {
    log::error(file + ".json: " + err);
    failed_[key] = true;
    return nullptr;
  }
  // Built in a scratch scene first so that a bad file leaves nothing behind.
  Scene scratch(engine_, "(template load)", true);
  try {
    ObjectLoader loader(engine_, scratch, file + ".json");
    SceneObject* root = loader.build(j, nullptr);
    loader.finish();
    std::vector<SceneObject*> all;
    // Pointers are gathered first so that nothing is released while the scene's own list is being
    // walked.
    for (const auto& o : scratch.objects()) all.push_back(o.get());
    for (SceneObject* o : all) storage_->adopt(scratch.release(o));
    byName_[key] = root;
    return root;
  } catch (const DataError& e) {
    log::error(e.what());
    failed_[key] = true;
    return nullptr;
  }
}

SceneObject* Templates::instantiate(const SceneObject& original, Transform* parent,
                                    const Vec3* position, const Quat* rotation) {
  std::vector<std::unique_ptr<SceneObject>> objects = ObjectCloner::clone(original);
  // An empty result means no direct copy was made; otherwise the first object is the root of the
  // copy.
  if (objects.empty()) return instantiateThroughData(original, parent, position, rotation);
  SceneObject& copy = *objects.front();
  return place(original, copy, std::move(objects), parent, position, rotation);
}

SceneObject* Templates::instantiateThroughData(const SceneObject& original, Transform* parent,
                                               const Vec3* position, const Quat* rotation) {
  Json tree = saveObjectTree(original);
  Scene staging(engine_, "(instantiate)", true);
  SceneObject* copy = nullptr;
  ObjectLoader loader(engine_, staging, "copy of " + original.name());
  try {
    copy = loader.build(tree, nullptr);
    loader.finish();
  } catch (const DataError& e) {
    log::error(e.what());
    return nullptr;
  }
  std::vector<SceneObject*> all;
  for (const auto& o : staging.objects()) all.push_back(o.get());
  std::vector<std::unique_ptr<SceneObject>> objects;
  for (SceneObject* o : all) objects.push_back(staging.release(o));
  place(original, *copy, std::move(objects), parent, position, rotation);
  // Runs after place(), when the copy already has its scene, parent and pose.
  loader.resolveLate();
  return copy;
}

SceneObject* Templates::place(const SceneObject& original, SceneObject& copy,
                              std::vector<std::unique_ptr<SceneObject>> objects, Transform* parent,
                              const Vec3* position, const Quat* rotation) {
  copy.setName(original.name() + "(Clone)");
  Scene* target = parent && parent->object().scene() && !parent->object().dormant()
                      ? parent->object().scene()
                      : engine_.scenes().activeScene();
  // A copy under a dormant parent joins that parent's scene, not the active one chosen above.
  if (parent && parent->object().dormant()) target = parent->object().scene();
  if (!target) target = &engine_.scenes().createScene("Untitled");
  // Children before activation so the whole tree wakes together.
  for (auto& o : objects) target->adopt(std::move(o));
  if (parent) copy.transform().setParent(parent, false);
  // Applied after parenting; a null position or rotation leaves the copy's own value.
  if (position) copy.transform().setPosition(*position);
  if (rotation) copy.transform().setRotation(*rotation);
  // Without a parent there is no setParent call, so the active state is refreshed here.
  if (!parent) copy.refreshActive();
  return &copy;
}

}  // namespace vg
