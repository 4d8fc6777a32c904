/*
 * Holds the untyped half of the profile: it builds keys, moves text in and out of the preference
 * store and decides when the store is saved. The header's templates turn values into text and pass
 * it to StoreText or, for arrays, to ArrayWriter; both end in Flush, which saves at once or leaves
 * one save to the outermost FlushScope. Progress owners register key names and clear calls in a
 * shared table that a new game walks through.
 */
#include "core/BaseProfile.h"

#include <array>
#include <charconv>

namespace {

// These sizes must match the member counts of ProgressKeys and ProgressClearer, whose values index
// the arrays unchecked; a new member without a larger size would write past the end.
constexpr size_t kKeyLists = 3;
constexpr size_t kClearers = 4;

struct Registrations {
  std::array<std::vector<std::string>, kKeyLists> keys;
  std::array<std::function<void()>, kClearers> clearers;
};

// Built on first use, so an owner may register from its own static initializer, whatever order the
// source files are initialized in.
Registrations& registrations() {
  static Registrations r;
  return r;
}

int flushDepth = 0;
bool flushPending = false;

}  // namespace

std::string BaseProfile::PrefixedKey(std::string_view key) {
  return std::string(SerializationPrefix).append(key);
}

// The result carries no prefix yet, since StoreText and ReadText add it: ("Cars", 2) gives
// "Cars2", stored as "v1_3_Cars2".
std::string BaseProfile::ElementKey(std::string_view key, int index) {
  return std::string(key).append(std::to_string(index));
}

std::string BaseProfile::LengthKey(std::string_view key) {
  return std::string(key).append(ArrayLengthInteline);
}

void BaseProfile::StoreText(std::string_view key, const std::string& text) {
  vg::prefs().setString(PrefixedKey(key), text);
  Flush();
}

std::string BaseProfile::ReadText(std::string_view key) {
  return vg::prefs().getString(PrefixedKey(key));
}

// The prefix is added here because Write goes straight to the store, past StoreText. The spare 16
// characters cover "Length" or an index, so the key buffer need not grow.
BaseProfile::ArrayWriter::ArrayWriter(std::string_view key) {
  key_.reserve(std::char_traits<char>::length(SerializationPrefix) + key.size() + 16);
  key_.append(SerializationPrefix).append(key);
  baseLength_ = key_.size();
  text_.reserve(64);
}

// Cutting back to baseLength_ drops the previous suffix; without it, index 1 after index 0 would
// give "v1_3_Cars01" instead of "v1_3_Cars1".
void BaseProfile::ArrayWriter::SelectKey(int index) {
  key_.resize(baseLength_);
  if (index < 0) {
    key_.append(ArrayLengthInteline);
    return;
  }
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
  key_.append(digits, end);
}

void BaseProfile::ArrayWriter::Put(int index, const std::string& text) {
  text_.assign(text);
  SelectKey(index);
  Write();
}

void BaseProfile::ArrayWriter::Write() {
  vg::PrefStore& store = vg::prefs();
  // Unchanged text costs neither a write nor a save, so storing a long array again with one new
  // element saves once.
  if (store.holdsString(key_, text_)) return;
  store.setString(key_, text_);
  Flush();
}

void BaseProfile::LogLoadError(std::string_view key) {
  vg::log::error("BaseProfile: Error loading value with key = " + std::string(key));
}

void BaseProfile::LogHealed(std::string_view key, const char* why) {
  vg::log::error("BaseProfile: Error loading value with key = " + std::string(key) + " (" + why +
                 "); the default is stored");
}

void BaseProfile::Flush() {
  if (flushDepth > 0) {
    flushPending = true;
    return;
  }
  vg::prefs().save();
}

BaseProfile::FlushScope::FlushScope() {
  ++flushDepth;
}

BaseProfile::FlushScope::~FlushScope() {
  // Inner scopes only lower the depth and leave flushPending set for the outermost one, which
  // saves only if something was stored meanwhile.
  if (--flushDepth > 0 || !flushPending) return;
  flushPending = false;
  vg::prefs().save();
}

bool BaseProfile::HasKey(std::string_view key) {
  return vg::prefs().hasKey(PrefixedKey(key));
}

void BaseProfile::ClearValue(std::string_view key) {
  vg::prefs().deleteKey(PrefixedKey(key));
}

void BaseProfile::RegisterProgressKeys(ProgressKeys list, std::vector<std::string> names) {
  registrations().keys[static_cast<size_t>(list)] = std::move(names);
}

const std::vector<std::string>& BaseProfile::ProgressKeyNames(ProgressKeys list) {
  return registrations().keys[static_cast<size_t>(list)];
}

void BaseProfile::RegisterProgressClearer(ProgressClearer owner, std::function<void()> clear) {
  registrations().clearers[static_cast<size_t>(owner)] = std::move(clear);
}

void BaseProfile::ClearBaseProfileWithoutSystemSettings() {
  // Stats, weapons, quests, then the training flag; owners not built in yet are skipped.
  for (const auto& list : registrations().keys)
    for (const auto& name : list) ClearValue(name);
  ClearValue("SkipTraining");
  // Copied: a clearer may register again while it runs.
  auto clearers = registrations().clearers;
  for (const auto& clear : clearers)
    if (clear) clear();
}

// Stored as a double since the first release; callers work in single floats.
float BaseProfile::SoundVolume() {
  // The type must stay double to match what SetSoundVolume stores; a first read with nothing
  // stored also writes the default 1.0.
  return static_cast<float>(ResolveOrHeal<double>("SoundVolume", 1.0));
}
void BaseProfile::SetSoundVolume(float value) {
  StoreValue(static_cast<double>(value), "SoundVolume");
}

float BaseProfile::MusicVolume() {
  return ResolveOrHeal<float>("MusicVolume", 1.0f);
}
void BaseProfile::SetMusicVolume(float value) {
  StoreValue(value, "MusicVolume");
}

bool BaseProfile::SkipTraining() {
  return ResolveOrHeal<bool>("SkipTraining", false);
}
void BaseProfile::SetSkipTraining(bool value) {
  StoreValue(value, "SkipTraining");
}
