/*
 * Drives the game one frame at a time and owns what a frame works on: clock, scheduler, call
 * lists, scenes, templates and services. A frame advances the clock, then runs queued starts,
 * fixed steps, updates, routines and late updates in a set order, calling the modules between
 * these phases. Destruction requested during a frame waits in queues drained at its end; outside a
 * frame it happens at once. Destroyed objects are marked dead and held in the dead lists, so a
 * method still on the stack can return.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"

namespace vg {
namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  // Set before the parts below are built, so their constructors can already reach
  // Engine::current().
  gCurrent = this;
  for (int i = 0; i < calls::kListCount; ++i) lists_[i].setKind(i);
  platform_ = std::make_unique<Platform>(config_.headless);
  if (!config_.dataDir.empty()) platform_->setPersistentDataPath(config_.dataDir);
  // An empty dataDir leaves no place for a file, so it selects the memory store even when
  // memoryPrefs is false.
  if (config_.memoryPrefs || config_.dataDir.empty()) {
    prefs_ = makeMemoryPrefStore();
  } else {
    // SQLite creates a missing file but not a missing folder, so the folder comes first.
    platform_->ensureDataDir();
    prefs_ = makeSqlitePrefStore(config_.dataDir + "/prefs.db");
  }
  setCurrentPrefs(prefs_.get());
  setCurrentPlatform(platform_.get());
  resources_ = std::make_unique<Resources>(config_.resourceDir);
  scenes_ = std::make_unique<SceneManager>(*this);
  templates_ = std::make_unique<Templates>(*this);
}

Engine::~Engine() {
  scenes_->unloadAll();
  templates_.reset();
  scenes_.reset();
  scheduler_.clear();
  deadObjects_.clear();
  deadComponents_.clear();
  // Services last and newest first: components released above may still have used them.
  modules_.clear();
  while (!services_.empty()) services_.pop_back();
  // Saved after the services are gone, so values they write while closing down are included.
  prefs_->save();
  setCurrentPrefs(nullptr);
  setCurrentPlatform(nullptr);
  // A later engine may have made itself current; its pointer must survive this one's end.
  if (gCurrent == this) gCurrent = nullptr;
}

Engine& Engine::current() {
  if (!gCurrent) {
    log::errorWithStack("No engine is running");
    std::abort();
  }
  return *gCurrent;
}

bool Engine::hasCurrent() { return gCurrent != nullptr; }

void Engine::componentActivated(Component* c) {
  int order = c->type_->executionOrder;
  // Bit i of calls_ selects list i: 0 runs update, 1 fixedUpdate, 2 lateUpdate. A mask of 5
  // (binary 101) joins lists 0 and 2.
  for (int i = 0; i < calls::kListCount; ++i)
    if (c->calls_ & (1u << i)) lists_[i].add(c, order);
}

void Engine::componentDeactivated(Component* c) {
  for (int i = 0; i < calls::kListCount; ++i)
    if (c->slots_[i] >= 0) lists_[i].remove(c);
}

void Engine::queueStart(Component* c) {
  // The flag keeps one entry per component. runStarts clears it, so a component skipped while
  // unregistered can be queued again.
  if (c->startQueued_) return;
  c->startQueued_ = true;
  pendingStarts_.emplace_back(c);
}

void Engine::runStarts() {
  // Starts may enable more components: keep going until none are queued.
  // The queue and a kept spare list trade buffers, so a warm frame's starts allocate nothing.
  while (!pendingStarts_.empty()) {
    // After the swap pendingStarts_ is empty, so components queued by a start() land there for the
    // next pass and batch stays unchanged while it is walked.
    std::vector<Ref<Component>> batch = std::move(spareStarts_);
    batch.swap(pendingStarts_);
    for (const Ref<Component>& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      c->startQueued_ = false;
      if (c->destroyed_ || c->started_ || !c->registered_) continue;
      // Set before the call, so a component queued again from inside its own start() is not
      // started twice.
      c->started_ = true;
      c->start();
    }
    batch.clear();
    spareStarts_ = std::move(batch);
  }
}

void Engine::frame(float realDelta) {
  inFrame_ = true;
  float real = std::max(0.0f, realDelta) + blockedSeconds_;
  blockedSeconds_ = 0.0f;
  clock_.unscaledDeltaTime = real;
  clock_.unscaledTime += real;
  // The cap applies before the scale: with real 0.5, a maximum of 0.1 and a scale of 2, deltaTime
  // is 0.2, while unscaledTime advances by the full 0.5.
  clock_.deltaTime = std::min(real, clock_.maximumDeltaTime) * clock_.timeScale;
  clock_.time += clock_.deltaTime;
  ++clock_.frameCount;

  scenes_->updateAsync();
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->frameStart();
  runStarts();
  fixedLoop();
  // Components queued during the fixed steps get their start() before this frame's update calls.
  runStarts();
  lists_[0].run([](Component* c) { c->update(); });
  scheduler_.runInvokes(clock_);
  scheduler_.runFrameRoutines(clock_);
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->afterUpdate(clock_.deltaTime);
  lists_[2].run([](Component* c) { c->lateUpdate(); });
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->render();
  scheduler_.runEndOfFrameRoutines(clock_);
  endOfFrame();
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->frameEnd();
  inFrame_ = false;
}

void Engine::fixedLoop() {
  // A zero step would never use up the accumulator. While time is stopped, any remainder is kept.
  if (clock_.timeScale <= 0.0f || clock_.fixedDeltaTime <= 0.0f) return;
  // With a step of 0.02 and a deltaTime of 0.05, two steps run and 0.01 carries over to the next
  // frame.
  clock_.accumulator += clock_.deltaTime;
  int steps = 0;
  const double step = clock_.fixedDeltaTime;
  // A small tolerance keeps 0.02 x 50 from losing a step to rounding.
  while (clock_.accumulator + 1e-7 >= step && steps < clock_.maxStepsPerFrame) {
    clock_.inFixedStep = true;
    clock_.fixedTime += step;
    runStarts();
    lists_[1].run([](Component* c) { c->fixedUpdate(); });
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->fixedStep(static_cast<float>(step));
    scheduler_.runFixedStepRoutines(clock_);
    clock_.inFixedStep = false;
    clock_.accumulator -= step;
    ++steps;
  }
  // At the step limit the backlog is cut to one step, so slow frames cannot pile up work. With
  // step 0.02, a limit of 5 and 0.3 accumulated, 0.1 is used and the remaining 0.2 becomes 0.02.
  if (steps == clock_.maxStepsPerFrame && clock_.accumulator > step) clock_.accumulator = step;
  // The tolerance can let a step run slightly early and leave a tiny negative remainder.
  if (clock_.accumulator < 0.0) clock_.accumulator = 0.0;
}

void Engine::endOfFrame() {
  if (!delayedDestroy_.empty()) {
    // Due times are on the scaled clock, so stopped time holds them back. inFrame_ is still true,
    // so destroy() merely queues here and the loop below finishes the work.
    for (auto& [at, ref] : delayedDestroy_)
      if (at <= clock_.time && ref) destroy(ref.get());
    std::erase_if(delayedDestroy_, [&](auto& d) { return d.first <= clock_.time || !d.second; });
  }
  // Destruction callbacks may queue more, so each list is moved out before it is walked and the
  // loop repeats until both are empty.
  while (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) {
    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (auto& c : comps)
      if (c) destroyImmediate(c.get());
    auto objs = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& o : objs)
      if (o) destroyObjectNow(o.get());
  }
  scenes_->processPending();
  deadComponents_.clear();
  deadObjects_.clear();
}

void Engine::blockMainThread(int milliseconds) {
  if (milliseconds <= 0) return;
  // A block of 250 ms adds 0.25 s to the next frame's real time.
  if (simulatedClock_) blockedSeconds_ += milliseconds / 1000.0f;
  else std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void Engine::destroy(SceneObject* object, float delay) {
  if (!object || !object->alive()) return;
  if (delay > 0.0f) {
    // destroyQueued_ stays unset, so the object can still be destroyed sooner; the weak reference
    // then drops out. A delay of 2 at time 10 falls due in the first frame whose time reaches 12.
    delayedDestroy_.emplace_back(clock_.time + delay, Ref<SceneObject>(object));
    return;
  }
  if (object->destroyQueued_) return;
  if (!inFrame_) {
    destroyObjectNow(object);
    return;
  }
  object->destroyQueued_ = true;
  pendingDestroy_.emplace_back(object);
}

void Engine::destroy(Component* component) {
  if (!component || !component->alive()) return;
  if (!inFrame_) {
    destroyImmediate(component);
    return;
  }
  pendingComponentDestroy_.emplace_back(component);
}

void Engine::destroyImmediate(SceneObject* object) {
  if (object && object->alive()) destroyObjectNow(object);
}

void Engine::destroyImmediate(Component* c) {
  if (!c || !c->alive() || c->destroyed_) return;
  SceneObject* o = c->object_;
  // Disabling comes first, while the component is still alive and attached to its object.
  // onDestroy runs just for components that were awoken.
  if (c->registered_) o->disableComponent(c);
  scheduler_.stopAll(c);
  scheduler_.cancelInvoke(c, {});
  if (c->awoken_) c->onDestroy();
  c->destroyed_ = true;
  c->markDead();
  o->removeComponent(c, true);
}

// Works in two passes over the tree: callbacks and module notices first, then marking dead and
// release. During the first pass the tree's objects have not yet been marked dead, so callbacks
// can still reach one another.
void Engine::destroyObjectNow(SceneObject* root) {
  if (!root->alive()) return;
  std::vector<SceneObject*> tree = root->tree();
  // onDisable for the whole tree, parents first.
  for (SceneObject* o : tree) o->destroyQueued_ = true;
  root->refreshActive();
  for (SceneObject* o : tree) {
    for (auto& c : o->components_) {
      scheduler_.stopAll(c.get());
      scheduler_.cancelInvoke(c.get(), {});
    }
    o->destroyComponents();
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->objectDestroyed(*o);
  }
  // The parent outlives the tree, so its child list must drop the root before the root is buried.
  if (Transform* p = root->transform_.parent()) {
    std::erase(p->children_, &root->transform_);
    root->transform_.parent_ = nullptr;
  }
  for (SceneObject* o : tree) {
    for (auto& c : o->components_) {
      c->destroyed_ = true;
      c->markDead();
    }
    o->markDead();
    if (o->scene_) {
      if (auto owned = o->scene_->release(o)) bury(std::move(owned));
    }
  }
  // Freed at the end of the next frame: the caller may be a method of one of them.
}

void Engine::bury(std::unique_ptr<Component> c) { deadComponents_.push_back(std::move(c)); }
void Engine::bury(std::unique_ptr<SceneObject> o) { deadObjects_.push_back(std::move(o)); }

SceneObject* Engine::instantiate(const SceneObject& original, Transform* parent) {
  return templates_->instantiate(original, parent, nullptr, nullptr);
}

SceneObject* Engine::instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                                 Transform* parent) {
  return templates_->instantiate(original, parent, &position, &rotation);
}

void Engine::forEachLiveScene(const std::function<void(Scene&)>& fn) const {
  scenes_->forEachLoaded(fn);
}

SceneObject* Engine::find(std::string_view nameOrPath) const {
  SceneObject* found = nullptr;
  // A name containing a slash is looked up as a path by each scene; otherwise the first active
  // object with that exact name wins.
  bool isPath = nameOrPath.find('/') != std::string_view::npos;
  forEachLiveScene([&](Scene& s) {
    if (found) return;
    if (isPath) {
      SceneObject* o = s.find(nameOrPath);
      if (o && o->activeInHierarchy()) found = o;
      return;
    }
    for (const auto& o : s.objects())
      if (o->name() == nameOrPath && o->activeInHierarchy() && !o->destroyQueued_) {
        found = o.get();
        return;
      }
  });
  return found;
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
  auto all = findAllWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  forEachLiveScene([&](Scene& s) {
    for (const auto& o : s.objects())
      if (o->tag() == tag && o->activeInHierarchy() && !o->destroyQueued_) out.push_back(o.get());
  });
  return out;
}

Object* Engine::findByInstanceId(int64_t id) const { return Object::findById(id); }

// Module loops go by index: a module call may create a service, which adds a module.
void Engine::addModule(EngineModule* module) {
  modules_.push_back(module);
  // The stable sort keeps modules of equal order in the sequence they were added.
  std::stable_sort(modules_.begin(), modules_.end(),
                   [](EngineModule* a, EngineModule* b) { return a->order() < b->order(); });
}

void Engine::removeModule(EngineModule* module) { std::erase(modules_, module); }

template <class F>
static void forEachLiveComponent(const Engine& e, F&& f) {
  // Collected before any call, because a handler may destroy objects or change the lists being
  // walked. Components that died meanwhile are skipped below.
  std::vector<Component*> all;
  e.forEachLiveScene([&](Scene& s) {
    for (const auto& o : s.objects())
      if (o->running())
        for (const auto& c : o->components())
          if (c->isActiveAndEnabled()) all.push_back(c.get());
  });
  for (Component* c : all)
    if (c->alive()) f(c);
}

void Engine::sendApplicationPause(bool paused) {
  forEachLiveComponent(*this, [&](Component* c) { c->onApplicationPause(paused); });
}
void Engine::sendApplicationFocus(bool focused) {
  forEachLiveComponent(*this, [&](Component* c) { c->onApplicationFocus(focused); });
}
void Engine::sendApplicationQuit() {
  forEachLiveComponent(*this, [&](Component* c) { c->onApplicationQuit(); });
}

bool Engine::quitRequested() const { return platform_->quitRequested(); }

void destroy(SceneObject* object, float delay) { Engine::current().destroy(object, delay); }
void destroy(Component* component) { Engine::current().destroy(component); }

}  // namespace vg
