/*
 * Queues short messages and shows them one at a time, spaced in game time. RegisterNewMessage
 * takes a text object from the pool, fills it and leaves it inactive at the back of messageStack.
 * In update the line at stackHead is switched on and moves to showedMessage, until its time runs
 * out or newer lines push it out and RemoveShown hands it back to the pool. Text objects may be
 * destroyed meanwhile, so update checks the references first.
 */
#include "ui/InGameLogManager.h"

#include <string_view>

#include "core/PoolManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {

struct Preset {
  std::string_view format;  // {0}: the caller's text
  vg::Color color;
};

// Indexed by the numeric value of MessageType, so the rows must stay in the enum's order. Each row
// also needs a {0}, because FormatMessage cuts at that mark and has no path for a row without one.
constexpr Preset kPresets[InGameLogManager::KindCount] = {
    {"{0} money", {0.8f, 1.0f, 0.8f, 1.0f}},        // Money
    {"+{0}HP", {1.0f, 0.8f, 0.8f, 1.0f}},           // HealthPack
    {"{0}", {0.7f, 0.4f, 0.7f, 1.0f}},              // Item
    {"{0} ammo", {0.8f, 0.8f, 0.8f, 1.0f}},         // Bullets
    {"{0}", {0.8f, 0.8f, 1.0f, 1.0f}},              // QuestItem
    {"'{0}' starting.", {1.0f, 1.0f, 0.8f, 1.0f}},  // QuestStart
    {"'{0}' complete!", {1.0f, 1.0f, 0.8f, 1.0f}},  // QuestFinished
    {"'{0}' failed!", {1.0f, 0.0f, 0.0f, 1.0f}},    // QuestFailed
    {"{0}", {1.0f, 0.8f, 0.1f, 1.0f}},              // SitInCar
    {"+{0} seconds", {1.0f, 0.5f, 0.5f, 1.0f}},     // AddQuestTime
    {"{0}", {0.0f, 0.5f, 1.0f, 1.0f}},              // RadioName
    {"+{0} enegry", {1.0f, 0.5f, 1.0f, 1.0f}},      // Enegry
    {"+{0} EXP", {0.0f, 0.8f, 0.0f, 1.0f}},         // Experience
    {"+{0} Gems", {1.0f, 1.0f, 1.0f, 1.0f}},        // Gems
    {"+{0}", {1.0f, 1.0f, 1.0f, 1.0f}},             // Collect
    {"{0} money", {1.0f, 0.0f, 0.0f, 1.0f}},        // NegativeMoney
};

const Preset* presetOf(MessageType t) {
  const auto i = static_cast<int>(t);
  return i >= 0 && i < InGameLogManager::KindCount ? &kPresets[i] : nullptr;
}

vg::Ref<InGameLogManager> registered;

}  // namespace

void InGameLogManager::describe(vg::TypeBuilder<InGameLogManager>& b) {
  b.field("TextSample", &InGameLogManager::TextSample)
      .field("InGameLogPanel", &InGameLogManager::InGameLogPanel)
      .field("StartTextPosition", &InGameLogManager::StartTextPosition)
      .field("MaxMessageCount", &InGameLogManager::MaxMessageCount)
      .field("StartedShowTime", &InGameLogManager::StartedShowTime)
      .field("MessageLifeTime", &InGameLogManager::MessageLifeTime);
}
VG_REGISTER(InGameLogManager, "InGameLogManager")

std::string InGameLogManager::FormatMessage(MessageType messageType, const std::string& text) {
  const Preset* p = presetOf(messageType);
  if (!p) return text;
  // The caller's text goes in as it is: braces in it are never read as a format.
  const size_t at = p->format.find("{0}");
  std::string out;
  out.reserve(p->format.size() + text.size());
  out.append(p->format.substr(0, at));
  out.append(text);
  // The 3 skips the mark itself. For QuestStart with the text Race, at is 1, so a quote, Race and
  // the rest after the mark join to 'Race' starting.
  out.append(p->format.substr(at + 3));
  return out;
}

vg::Color InGameLogManager::MessageColor(MessageType messageType) {
  const Preset* p = presetOf(messageType);
  return p ? p->color : vg::Color::white();
}

void InGameLogManager::awake() {
  registered = this;
  IInGameLog::Register(this);
  messageStack.reserve(32);
  showedMessage.reserve(8);
}

void InGameLogManager::onDestroy() {
  IInGameLog::Unregister(this);
  // Another instance may have taken the slot in its awake, so it is cleared only if it still
  // points here.
  if (registered.get() == this) registered.reset();
}

InGameLogManager* InGameLogManager::Instance() {
  if (InGameLogManager* m = registered.get()) return m;
  vg::log::error("InGameLogManager is not initialized");
  return nullptr;
}

bool InGameLogManager::LogFree() const {
  return vg::Time::timeAsDouble() > lastMessageShowedTime + StartedShowTime;
}

void InGameLogManager::RegisterNewMessage(MessageType messageType,
                                          const std::string& specificString) {
  if (!presetOf(messageType))
    vg::log::error("InGameLogManager: message kind " +
                       std::to_string(static_cast<int>(messageType)) +
                       " has no preset; shown as plain white text",
                   &object());
  vg::Text* sample = TextSample.get();
  vg::SceneObject* panel = InGameLogPanel.get();
  if (!sample || !panel || !StartTextPosition) {
    vg::log::error(std::string("InGameLogManager: ") +
                       (!sample  ? "TextSample"
                        : !panel ? "InGameLogPanel"
                                 : "StartTextPosition") +
                       " is not set; line dropped: " + specificString,
                   &object());
    return;
  }
  if (!PoolManager::Exists()) {
    vg::log::error("InGameLogManager: no PoolManager in the scene; line dropped: " + specificString,
                   &object());
    return;
  }
  vg::Text* line = nullptr;
  try {
    line = PoolManager::Instance().GetFromPool<vg::Text>(*sample);
  } catch (const PoolManager::PoolError& e) {
    vg::log::error(std::string("InGameLogManager: no line object (") + e.what() +
                       "); line dropped: " + specificString,
                   &object());
    return;
  }
  if (!line) return;
  // Kept as laid out: the panel places its lines.
  line->transform().setParent(&panel->transform(), false);
  line->transform().setLocalScale(vg::Vec3::one());
  line->text = FormatMessage(messageType, specificString);
  line->color = MessageColor(messageType);
  // The line stays hidden while it waits; update turns it on.
  line->object().setActive(false);
  messageStack.emplace_back(line);
}

void InGameLogManager::RemoveShown(size_t index) {
  // Copied first, because the erase destroys the entry holding the reference. A line that no
  // longer exists is just forgotten.
  vg::Ref<vg::Text> line = showedMessage[index].line;
  showedMessage.erase(showedMessage.begin() + static_cast<std::ptrdiff_t>(index));
  if (vg::Text* t = line.get(); t && PoolManager::Exists())
    PoolManager::Instance().ReturnToPool(&t->object());
}

void InGameLogManager::update() {
  vg::RectTransform* start = StartTextPosition.get();
  if (!start || !start->object().activeInHierarchy()) return;
  const double now = vg::Time::timeAsDouble();

  // Removal routines that ran out (game time: they wait while paused).
  for (size_t i = 0; i < showedMessage.size();) {
    // RemoveShown shifts later entries down, so i stays put to check the one that moved in.
    if (!showedMessage[i].line || now >= showedMessage[i].removeAt)
      RemoveShown(i);
    else
      ++i;
  }

  // Lines of a destroyed pool (scene unload) are skipped.
  while (stackHead < messageStack.size() && !messageStack[stackHead]) ++stackHead;
  // At most one line appears per update. The initial lastMessageShowedTime of -1e9 lets the first
  // one through without a wait.
  if (stackHead < messageStack.size() && now > lastMessageShowedTime + StartedShowTime) {
    vg::Text* line = messageStack[stackHead].get();
    messageStack[stackHead].reset();
    ++stackHead;
    if (auto* rect = line->object().getComponent<vg::RectTransform>())
      rect->anchoredPosition = start->anchoredPosition;
    line->object().setActive(true);
    bool alreadyShown = false;
    for (const Shown& s : showedMessage) alreadyShown |= s.line.get() == line;
    // Listing the same object twice would return it to the pool twice. This branch leaves
    // lastMessageShowedTime alone, so the next waiting line isn't held back by this one.
    if (alreadyShown) {
      vg::log::warning("InGameLogManager: Unexpected logic, skipping message: " + line->text,
                       &object());
    } else {
      showedMessage.push_back({line, now + MessageLifeTime});
      lastMessageShowedTime = now;
    }
  }
  // Used entries are dropped in one go once none are waiting, which spares an erase from the front
  // for each line.
  if (stackHead == messageStack.size()) {
    messageStack.clear();
    stackHead = 0;
  }

  // Runs after the show step, so with the default 4 the fourth line evicts the oldest and three
  // remain. At a pace of 0.5 seconds that is about 1.5 seconds after the first appeared, before
  // its 3 seconds are up. As the limit is at least 1, RemoveShown is never called on an empty
  // list.
  if (static_cast<int>(showedMessage.size()) >= EffectiveMaxCount()) RemoveShown(0);
}
