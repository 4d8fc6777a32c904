#include "engine/core/Scheduler.h"

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace vg {

Scheduler::~Scheduler() { clear(); }

void Scheduler::clear() {
  for (auto& e : routines_) destroyEntry(*e);
  routines_.clear();
  spare_.clear();
  invokes_.clear();
}

void Scheduler::invoke(Component* owner, const MethodInfo* method, std::string_view name, double at,
                       float rate) {
  invokes_.push_back({owner, owner->lifeToken(), method, std::string(name), at, rate, owner->invokeEpoch_});
}

// Still wanted: its owner lives and has not cancelled or stopped everything since.
bool Scheduler::current(const Invoke& inv) {
  return !inv.dead && inv.life->alive && inv.epoch == inv.owner->invokeEpoch_;
}

bool Scheduler::current(const Entry& e) {
  if (e.dead) return false;
  if (!e.life) return true;
  return e.life->alive && e.epoch == e.owner->routineEpoch_;
}

void Scheduler::cancelInvoke(const Component* owner, std::string_view name) {
  if (name.empty()) {
    // Everything of the owner at once; entries go at the next pass.
    ++const_cast<Component*>(owner)->invokeEpoch_;
    invokeDirty_ = true;
    return;
  }
  for (auto& inv : invokes_)
    if (!inv.dead && inv.owner == owner && (name.empty() || inv.name == name)) {
      inv.dead = true;
      invokeDirty_ = true;
    }
}

bool Scheduler::isInvoking(const Component* owner, std::string_view name) const {
  for (const auto& inv : invokes_)
    if (inv.owner == owner && current(inv) && (name.empty() || inv.name == name)) return true;
  return false;
}

size_t Scheduler::invokeCount() const {
  size_t n = 0;
  for (const auto& inv : invokes_) n += current(inv);
  return n;
}

void Scheduler::runInvokes(const Clock& clock) {
  // Calls added while firing wait for the next frame.
  const size_t count = invokes_.size();
  for (size_t i = 0; i < count; ++i) {
    if (invokes_[i].dead) continue;
    if (!current(invokes_[i])) {
      invokes_[i].dead = invokeDirty_ = true;
      continue;
    }
    if (invokes_[i].at > clock.time) continue;
    Component* owner = invokes_[i].owner;
    const MethodInfo* method = invokes_[i].method;
    if (invokes_[i].rate > 0.0f) {
      invokes_[i].at += invokes_[i].rate;
    } else {
      invokes_[i].dead = invokeDirty_ = true;
    }
    // The call may add invokes (reallocating the vector): nothing held across it.
    method->call(owner->type().fromComponent(owner), MethodArg{});
  }
  if (invokeDirty_) {
    std::erase_if(invokes_, [](const Invoke& inv) { return !current(inv); });
    invokeDirty_ = false;
  }
}

RoutineHandle Scheduler::start(Component* owner, Routine routine, const Clock& clock) {
  if (!routine.valid()) return {};
  std::unique_ptr<Entry> entry;
  if (spare_.empty()) {
    entry = std::make_unique<Entry>();
  } else {
    entry = std::move(spare_.back());
    spare_.pop_back();
    std::vector<Routine::Handle> room = std::move(entry->stack);  // emptied when it ended
    room.clear();
    *entry = Entry{};
    entry->stack = std::move(room);
  }
  entry->id = nextId_++;
  entry->owner = owner;
  entry->life = owner ? owner->lifeToken() : nullptr;
  entry->epoch = owner ? owner->routineEpoch_ : 0;
  entry->stack.push_back(routine.release());
  Entry& e = *entry;
  routines_.push_back(std::move(entry));
  RoutineHandle handle{e.id};
  // Runs synchronously up to the first wait. e may move with the vector, but
  // the unique_ptr keeps it in place.
  step(e, clock);
  return handle;
}

void Scheduler::destroyEntry(Entry& e) {
  e.dead = true;
  if (e.resuming) return;  // step() finishes the job once the routine suspends
  for (auto it = e.stack.rbegin(); it != e.stack.rend(); ++it) it->destroy();
  e.stack.clear();
  e.dead = true;
}

void Scheduler::stop(RoutineHandle handle) {
  for (auto& e : routines_)
    if (e->id == handle.id && !e->dead) {
      destroyEntry(*e);
      routineDirty_ = true;
    }
}

void Scheduler::stopAll(const Component* owner) {
  // O(1): the entries notice at the next pass. A routine stopping its own
  // owner is noticed right after it suspends.
  ++const_cast<Component*>(owner)->routineEpoch_;
  routineDirty_ = true;
}

bool Scheduler::isRunning(RoutineHandle handle) const {
  for (const auto& e : routines_)
    if (e->id == handle.id) return current(*e);
  return false;
}

size_t Scheduler::routineCount() const {
  size_t n = 0;
  for (const auto& e : routines_) n += current(*e);
  return n;
}

void Scheduler::arm(Entry& e, const Clock& clock) {
  auto& p = e.stack.back().promise();
  e.kind = p.wait;
  e.notBeforeFrame = clock.frameCount + 1;
  if (p.wait == WaitKind::Seconds) e.until = clock.time + p.waitDuration;
  if (p.wait == WaitKind::RealSeconds) e.until = clock.unscaledTime + p.waitDuration;
  if (p.wait == WaitKind::FixedStep || p.wait == WaitKind::EndOfFrame) e.notBeforeFrame = 0;
}

// Resumes the innermost routine and keeps going through finished and newly
// nested routines until one of them waits again.
void Scheduler::step(Entry& e, const Clock& clock) {
  while (!e.dead && !e.stack.empty()) {
    Routine::Handle h = e.stack.back();
    h.promise().wait = WaitKind::None;
    e.resuming = true;
    h.resume();
    e.resuming = false;
    if (!current(e)) {  // stopped from inside
      destroyEntry(e);
      routineDirty_ = true;
      return;
    }
    auto& p = h.promise();
    if (p.error) {
      try {
        std::rethrow_exception(p.error);
      } catch (const std::exception& ex) {
        log::errorWithStack(std::string("Routine failed: ") + ex.what());
      } catch (...) {
        log::errorWithStack("Routine failed");
      }
      destroyEntry(e);
      routineDirty_ = true;
      return;
    }
    if (h.done()) {
      h.destroy();
      e.stack.pop_back();
      continue;  // the parent resumes at once
    }
    if (p.wait == WaitKind::Nested) {
      e.stack.push_back(p.nested);
      p.nested = {};
      continue;  // the child runs up to its first wait
    }
    arm(e, clock);
    return;
  }
  if (!e.dead) {
    e.dead = true;
    routineDirty_ = true;
  }
}

void Scheduler::runPass(Pass pass, const Clock& clock) {
  ++running_;
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = *routines_[i];
    if (e.dead) continue;
    // Cheap filter first: most entries wait for another pass or a later frame.
    bool ready = false;
    switch (e.kind) {
      case WaitKind::NextFrame:
        ready = pass == Pass::Frame && clock.frameCount >= e.notBeforeFrame;
        break;
      case WaitKind::Seconds:
        ready = pass == Pass::Frame && clock.frameCount >= e.notBeforeFrame && clock.time >= e.until;
        break;
      case WaitKind::RealSeconds:
        ready = pass == Pass::Frame && clock.frameCount >= e.notBeforeFrame &&
                clock.unscaledTime >= e.until;
        break;
      case WaitKind::Until:
        ready = pass == Pass::Frame && clock.frameCount >= e.notBeforeFrame;
        break;
      case WaitKind::FixedStep: ready = pass == Pass::FixedStep; break;
      case WaitKind::EndOfFrame: ready = pass == Pass::EndOfFrame; break;
      default: break;
    }
    if (!ready) continue;
    if (!current(e)) {
      destroyEntry(e);
      routineDirty_ = true;
      continue;
    }
    if (e.kind == WaitKind::Until) {
      auto& p = e.stack.back().promise();
      if (!p.condition || !p.condition()) continue;
    }
    step(*routines_[i], clock);
  }
  --running_;
  if (running_ == 0 && routineDirty_) compactRoutines();
}

void Scheduler::compactRoutines() {
  size_t kept = 0;
  for (size_t i = 0; i < routines_.size(); ++i) {
    Entry& e = *routines_[i];
    if (!e.dead && !current(e)) destroyEntry(e);
    if (e.dead) {
      e.life.reset();
      spare_.push_back(std::move(routines_[i]));
    } else {
      if (kept != i) routines_[kept] = std::move(routines_[i]);
      ++kept;
    }
  }
  routines_.resize(kept);
  routineDirty_ = false;
}

void Scheduler::runFrameRoutines(const Clock& clock) { runPass(Pass::Frame, clock); }
void Scheduler::runFixedStepRoutines(const Clock& clock) { runPass(Pass::FixedStep, clock); }
void Scheduler::runEndOfFrameRoutines(const Clock& clock) { runPass(Pass::EndOfFrame, clock); }

}  // namespace vg
