/*
 * Loads scenes from registered text or build-list files, swaps them in and takes them down again.
 * A load parses the text, builds every object into a dormant scene, and only then activates it, so
 * bad data never disturbs the scenes already running. Synchronous loads do this in one go;
 * asynchronous ones spread it over updateAsync calls and are activated by processPending. Requests
 * made inside a frame, or while an activation is running (busy_), wait in pending_ until
 * processPending takes them in order.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectLoader.h"
#include "engine/core/Resources.h"

namespace vg {
namespace {

constexpr size_t kAsyncBatch = 400;  // top-level entries built per frame by an async load

// What a load holds before activation. The loader is built on the scene and declared after it, so
// it is destroyed first.
struct Staged {
  std::unique_ptr<Scene> scene;
  std::unique_ptr<ObjectLoader> loader;
  Json doc;
};

}  // namespace

// The scene list, first scene first: {"scenes": [names]}; anything else refuses the file.
static std::string readBuildList(const std::string& text, std::vector<std::string>& out) {
  Json j;
  std::string perr;
  if (!json::tryParse(text, j, &perr)) return "syntax error: " + perr;
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
    return "expected {\"scenes\": [names]}";
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "scenes") return "unknown member '" + it.key() + "'";
  // Names are gathered aside and handed over only when the whole list is good, so an error leaves
  // the caller's list as it was.
  std::vector<std::string> names;
  for (const auto& s : j["scenes"]) {
    if (!s.is_string() || s.get<std::string>().empty())
      return std::string("field 'scenes': expected scene names, found ") +
             (s.is_string() ? "an empty name" : json::typeName(s));
    names.push_back(s.get<std::string>());
  }
  out = std::move(names);
  return {};
}

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
  if (auto text = engine_.resources().readText("Build")) {
    std::string error = readBuildList(*text, build_);
    if (!error.empty()) log::error("Build.json: " + error + "; no scenes in the build");
  }
}

SceneManager::~SceneManager() = default;

void SceneManager::setBuildScenes(std::vector<std::string> names) { build_ = std::move(names); }

void SceneManager::registerScene(std::string name, std::string jsonText) {
  // A repeated name replaces the earlier text, so each name has one entry.
  for (auto& r : registered_)
    if (r.first == name) {
      r.second = std::move(jsonText);
      return;
    }
  registered_.emplace_back(std::move(name), std::move(jsonText));
}

std::optional<std::string> SceneManager::sourceOf(const std::string& name) const {
  // Registered text needs neither a build-list entry nor a file.
  for (const auto& r : registered_)
    if (r.first == name) return r.second;
  if (std::find(build_.begin(), build_.end(), name) == build_.end()) return std::nullopt;
  // The bare name has to be checked before the folder is put in front: "/x" is refused here, but
  // "Scenes//x" would pass the check made later on the full name.
  if (!Resources::isSafeName(name)) return std::nullopt;
  return engine_.resources().readText("Scenes/" + name);
}

bool SceneManager::hasScene(std::string_view name) const {
  std::string n(name);
  // Follows the same order as sourceOf but only looks for the file; its contents may still fail to
  // parse when the load runs.
  for (const auto& r : registered_)
    if (r.first == n) return true;
  return std::find(build_.begin(), build_.end(), n) != build_.end() && Resources::isSafeName(n) &&
         engine_.resources().exists("Scenes/" + n);
}

static bool parseScene(const std::string& file, const std::string& text, Json& doc, std::string& error) {
  std::string perr;
  if (!json::tryParse(text, doc, &perr)) {
    error = file + ": syntax error: " + perr;
    return false;
  }
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    error = file + ": expected {\"objects\": [...]}";
    return false;
  }
  // One unknown key refuses the whole file, so a misspelt "settings" is reported instead of being
  // silently dropped.
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects" && it.key() != "settings" && it.key() != "name") {
      error = file + ": unknown key '" + it.key() + "'";
      return false;
    }
  return true;
}

bool SceneManager::performLoad(const std::string& name, LoadMode mode) {
  std::string file = "Scenes/" + name + ".json";
  auto text = sourceOf(name);
  if (!text) {
    lastError_ = "Scene '" + name + "' couldn't be loaded: it is not in the build list or has no file";
    log::error(lastError_);
    return false;
  }
  Staged st;
  std::string error;
  if (!parseScene(file, *text, st.doc, error)) {
    lastError_ = error;
    log::error("Scene '" + name + "' not loaded: " + error);
    return false;
  }
  // Built dormant, so no component wakes while later entries can still fail.
  st.scene = std::make_unique<Scene>(engine_, name, true);
  st.loader = std::make_unique<ObjectLoader>(engine_, *st.scene, file);
  try {
    for (const Json& entry : st.doc["objects"]) st.loader->build(entry, nullptr);
    st.loader->finish();
  } catch (const DataError& e) {
    lastError_ = e.what();
    log::error(std::string("Scene '") + name + "' not loaded: " + e.what());
    return false;  // the staged scene and all it built go away untouched
  }
  activate(std::move(st.scene), mode, st.loader.get());
  return true;
}

// The loader comes as a plain pointer and is cast back below, so callers must pass an ObjectLoader
// or null. Moving the scene's unique_ptr leaves the Scene at the same address, so what the loader
// built stays valid.
void SceneManager::activate(std::unique_ptr<Scene> scene, LoadMode mode, void* loaderPtr) {
  // From here until the end, scenes asked for by callbacks and listeners are queued instead of
  // being loaded in the middle of this one.
  busy_ = true;
  if (mode == LoadMode::Single) {
    // Unloading erases from loaded_, so the loop needs its own list of the scenes to drop.
    std::vector<Scene*> old;
    for (auto& s : loaded_) old.push_back(s.get());
    for (Scene* s : old) unload(s);
  }
  // Must come before the refresh below: objects of a dormant scene are never set running.
  scene->dormant_ = false;
  Scene* s = scene.get();
  loaded_.push_back(std::move(scene));
  if (mode == LoadMode::Single || !active_) {
    Scene* previous = active_;
    active_ = s;
    engine_.clock().sceneLoadTime = engine_.clock().time;
    activeSceneChanged.invoke(previous, s);
  }
  // A copy, because components waking up may create, move or destroy roots; the test in the loop
  // skips those that died or left for another scene.
  auto roots = s->rootObjects();
  for (SceneObject* r : roots)
    if (r->alive() && r->scene() == s) r->refreshActive();
  if (loaderPtr) static_cast<ObjectLoader*>(loaderPtr)->resolveLate();
  log::info("Scene '" + s->name() + "' loaded");
  sceneLoaded.invoke(*s, mode);
  busy_ = false;
}

bool SceneManager::loadScene(std::string_view name, LoadMode mode) {
  std::string n(name);
  if (!hasScene(n)) {
    lastError_ = "Scene '" + n + "' couldn't be loaded: it is not in the build list or has no file";
    log::error(lastError_);
    return false;
  }
  if (engine_.inFrame() || busy_) {
    // True here only means the request was accepted; the load itself can still fail later, which
    // then shows in lastError and the log.
    pending_.push_back({n, mode});
    return true;
  }
  bool ok = performLoad(n, mode);
  // Runs the loads that callbacks queued during this one. The result returned is still that of the
  // scene asked for.
  processPending();
  return ok;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(std::string_view name, LoadMode mode) {
  auto op = std::make_shared<AsyncLoad>();
  op->scene_ = std::string(name);
  op->mode_ = mode;
  if (!hasScene(name)) {
    lastError_ = "Scene '" + op->scene_ + "' couldn't be loaded: it is not in the build list or has no file";
    log::error(lastError_);
    // The caller still gets an object to query, already done and failed, and it never enters
    // async_.
    op->failed_ = op->done_ = true;
    return op;
  }
  async_.push_back(op);
  return op;
}

void SceneManager::updateAsync() {
  // Each operation advances by one step per call: stage 0 reads and parses the whole text, stage 1
  // builds one batch of objects, and stage 2 waits for processPending.
  for (auto& op : async_) {
    if (op->done_) continue;
    if (op->stage_ == 0) {
      auto st = std::make_shared<Staged>();
      std::string file = "Scenes/" + op->scene_ + ".json";
      std::string error;
      auto text = sourceOf(op->scene_);
      if (!text || !parseScene(file, *text, st->doc, error)) {
        log::error("Scene '" + op->scene_ + "' not loaded: " + (text ? error : "no file"));
        op->failed_ = op->done_ = true;
        continue;
      }
      st->scene = std::make_unique<Scene>(engine_, op->scene_, true);
      st->loader = std::make_unique<ObjectLoader>(engine_, *st->scene, file);
      op->work_ = st;
      op->stage_ = 1;
      op->progress_ = 0.1f;
    } else if (op->stage_ == 1) {
      auto* st = static_cast<Staged*>(op->work_.get());
      const Json& objects = st->doc["objects"];
      try {
        size_t end = std::min(objects.size(), op->next_ + kAsyncBatch);
        for (; op->next_ < end; ++op->next_) st->loader->build(objects[op->next_], nullptr);
        if (op->next_ >= objects.size()) {
          st->loader->finish();
          op->stage_ = 2;
          op->progress_ = 0.9f;
        } else {
          // With 1000 objects, the first batch gives 0.1 + 0.8 * 400 / 1000 = 0.42 and the second
          // 0.74; the third reaches the end and goes to 0.9 above.
          op->progress_ = 0.1f + 0.8f * static_cast<float>(op->next_) / static_cast<float>(objects.size());
        }
      } catch (const DataError& e) {
        log::error(std::string("Scene '") + op->scene_ + "' not loaded: " + e.what());
        op->failed_ = op->done_ = true;
        // Drops the half-built scene now, since the caller may hold on to the operation for long.
        op->work_.reset();
      }
    }
  }
}

void SceneManager::processPending() {
  if (busy_) return;
  // Activation runs callbacks that may start further async loads and grow async_, hence the index
  // and the copied pointer. Finished entries are erased after the loop so that indices stay put.
  for (size_t i = 0; i < async_.size(); ++i) {
    auto op = async_[i];
    // An operation whose allowActivation is false stays at stage 2 and is looked at again on each
    // call.
    if (op->done_ || op->stage_ != 2 || !op->allowActivation) continue;
    auto* st = static_cast<Staged*>(op->work_.get());
    activate(std::move(st->scene), op->mode_, st->loader.get());
    op->done_ = true;
    op->progress_ = 1.0f;
    op->work_.reset();
  }
  std::erase_if(async_, [](const auto& op) { return op->done_; });
  while (!pending_.empty() && !busy_) {
    // Copied and removed before loading, because the load's callbacks may append to pending_.
    Pending p = pending_.front();
    pending_.erase(pending_.begin());
    performLoad(p.name, p.mode);
  }
}

void SceneManager::unload(Scene* scene) {
  // Works on a copy, since destroying objects changes the root list; the newest roots go first.
  auto roots = scene->rootObjects();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if ((*it)->alive()) engine_.destroyObjectNow(*it);
  scene->loaded_ = false;
  // Listeners still get a whole Scene object, listed in loaded_ but with its live roots already
  // destroyed.
  sceneUnloaded.invoke(*scene);
  auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](auto& u) { return u.get() == scene; });
  // Holds the scene until the function returns, so it is freed only after active_ has stopped
  // pointing at it.
  std::unique_ptr<Scene> owned;
  if (it != loaded_.end()) {
    owned = std::move(*it);
    loaded_.erase(it);
  }
  if (active_ == scene) active_ = loaded_.empty() ? nullptr : loaded_.front().get();
}

bool SceneManager::unloadScene(std::string_view name) {
  Scene* s = getSceneByName(name);
  if (!s) return false;
  unload(s);
  return true;
}

// Scenes go from the last loaded to the first, then the kept objects, so scene objects can still
// reach kept ones while being destroyed.
void SceneManager::unloadAll() {
  while (!loaded_.empty()) unload(loaded_.back().get());
  if (persistent_) {
    auto roots = persistent_->rootObjects();
    for (SceneObject* r : roots)
      if (r->alive()) engine_.destroyObjectNow(r);
    persistent_.reset();
  }
  async_.clear();
  pending_.clear();
}

bool SceneManager::setActiveScene(Scene* scene) {
  if (!scene || scene->dormant()) return false;
  Scene* previous = active_;
  active_ = scene;
  // Setting the scene that is already active succeeds without an event.
  if (previous != scene) activeSceneChanged.invoke(previous, scene);
  return true;
}

Scene* SceneManager::getSceneByName(std::string_view name) const {
  for (const auto& s : loaded_)
    if (s->name() == name) return s.get();
  return nullptr;
}

Scene* SceneManager::sceneAt(int index) const {
  return index >= 0 && index < sceneCount() ? loaded_[index].get() : nullptr;
}

// Made on first use and kept out of loaded_, so a Single load leaves it alone and getSceneByName
// doesn't find it.
Scene& SceneManager::persistentScene() {
  if (!persistent_) persistent_ = std::make_unique<Scene>(engine_, "DontDestroyOnLoad", false);
  return *persistent_;
}

void SceneManager::dontDestroyOnLoad(SceneObject* object) {
  if (!object || !object->scene() || object->dormant()) return;
  // The whole tree moves, even when a child is passed, because a scene owns objects together with
  // their root.
  SceneObject* root = &object->transform().root().object();
  Scene& keep = persistentScene();
  if (root->scene() == &keep) return;
  Scene* from = root->scene();
  // The tree list is complete before the first move, and release must finish before adopt so the
  // object leaves one root list before joining the other.
  for (SceneObject* o : root->tree()) keep.adopt(from->release(o));
}

Scene& SceneManager::createScene(std::string name) {
  loaded_.push_back(std::make_unique<Scene>(engine_, std::move(name), false));
  Scene* s = loaded_.back().get();
  if (!active_) active_ = s;
  return *s;
}

void SceneManager::forEachLoaded(const std::function<void(Scene&)>& fn) const {
  // Iterates loaded_ directly, so fn must not load, create or unload scenes.
  for (const auto& s : loaded_) fn(*s);
  if (persistent_) fn(*persistent_);
}

}  // namespace vg
