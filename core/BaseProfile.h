#pragma once
// Every piece of progress and every device setting, stored as tagged JSON
// text in the preference store under "v1_3_" + name. Arrays are a count under
// name + "Length" and one value per element under name + index. Every store
// flushes the preference store; an array store writes (and flushes) only the
// count and elements whose stored text changes.
#include <charconv>
#include <exception>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/NullValueStoredExeption.h"
#include "core/ZelvoSerializier.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

class BaseProfile {
 public:
  static constexpr const char* SerializationPrefix = "v1_3_";
  static constexpr const char* ArrayLengthInteline = "Length";

  template <class T>
  static void StoreValue(const T& value, std::string_view key);
  static void StoreValue(const char* value, std::string_view key) {
    StoreValue(std::string(value), key);
  }

  // Missing, empty, unparsable or null: stores defaultValue (flushing) and
  // returns it; a damaged value is logged as an error naming the key. A
  // stored value of another kind throws InvalidConversion.
  template <class T>
  static T ResolveValue(std::string_view key, const T& defaultValue);

  // ResolveValue for the settings and progress the game reads as it runs: a
  // value of another kind (or out of T's range) is logged as an error naming
  // the key and replaced by the default as well, so no stored text can stop
  // the game.
  template <class T>
  static T ResolveOrHeal(std::string_view key, const T& defaultValue);

  // Missing or unreadable: logs and returns T{} (nullopt for optionals); stores nothing.
  template <class T>
  static T ResolveValueWitoutDefault(std::string_view key);

  // Throws NullValueStoredExeption when missing, unreadable or null.
  template <class T>
  static T GetValue(std::string_view key);

  static bool HasKey(std::string_view key);
  // Deletes without a flush; the next store makes it durable.
  static void ClearValue(std::string_view key);

  template <class T>
  static void StoreArray(const std::vector<T>& values, std::string_view key);
  // nullopt when nothing is stored (count 0); a negative count gives an empty array.
  template <class T>
  static std::optional<std::vector<T>> ResolveArray(std::string_view key);
  template <class T>
  static void StoreLastElementOfArray(const T& value, std::string_view key);
  template <class T>
  static void ClearArray(std::string_view key);

  // A new game: deletes the progress keys and asks the progress owners to
  // clear theirs; the device settings stay.
  static void ClearBaseProfileWithoutSystemSettings();
  static void ClearProfile() {}

  static float SoundVolume();
  static void SetSoundVolume(float value);
  static float MusicVolume();
  static void SetMusicVolume(float value);
  static bool SkipTraining();
  static void SetSkipTraining(bool value);

  // Progress owners built elsewhere hand in their key names and clear calls
  // here; a new game runs them in the order of these lists. Registering a
  // slot again replaces it; empty names or a null call leave it unused.
  enum class ProgressKeys { StatsList, WeaponNameList, QwestProfileList };
  enum class ProgressClearer { ShopBoughtItems, PlayerLoadout, PlayerRelations, PlayerInfo };
  static void RegisterProgressKeys(ProgressKeys list, std::vector<std::string> names);
  static const std::vector<std::string>& ProgressKeyNames(ProgressKeys list);
  static void RegisterProgressClearer(ProgressClearer owner, std::function<void()> clear);

  // Stores made while a scope lives are flushed once, when the outermost
  // scope ends, so a group of writes (the save migration) commits together.
  class FlushScope {
   public:
    FlushScope();
    ~FlushScope();
    FlushScope(const FlushScope&) = delete;
    FlushScope& operator=(const FlushScope&) = delete;
  };

  static std::string PrefixedKey(std::string_view key);
  static std::string ElementKey(std::string_view key, int index);
  static std::string LengthKey(std::string_view key);

 private:
  // Writes the elements of one array, each only when its stored text differs
  // (then flushing, as every store does), reusing one key and one text buffer.
  class ArrayWriter {
   public:
    explicit ArrayWriter(std::string_view key);
    ArrayWriter(const ArrayWriter&) = delete;
    ArrayWriter& operator=(const ArrayWriter&) = delete;
    // Index -1 is the length key.
    void Put(int index, const std::string& text);
    // The same text JSONSerialize gives for an integer, built without it.
    template <class I>
    void PutInteger(int index, I value);

   private:
    void SelectKey(int index);
    void Write();

    std::string key_;
    size_t baseLength_;
    std::string text_;
  };
  // The serialized text of an integer T around its digits: what comes
  // before and after. Unusable when the serializer's text is not of that form.
  template <class I>
  struct IntegerText {
    std::string before, after;
    bool usable = false;
    static const IntegerText& Get();
  };

  static void StoreText(std::string_view key, const std::string& text);
  // The stored text; empty when missing.
  static std::string ReadText(std::string_view key);
  static void LogLoadError(std::string_view key);
  static void LogHealed(std::string_view key, const char* why);
  static void Flush();

  using Zelvo = Game::GlobalComponent::ZelvoSerializier;
};

template <class T>
void BaseProfile::StoreValue(const T& value, std::string_view key) {
  StoreText(key, Zelvo::JSONSerialize(value));
}

template <class T>
T BaseProfile::ResolveValue(std::string_view key, const T& defaultValue) {
  std::optional<T> value;
  std::string damage = "it holds null";
  try {
    value = Zelvo::JSONDeserialize<std::optional<T>>(ReadText(key));
  } catch (const Zelvo::ParseError& e) {
    damage = e.what();
  }
  if (!value) {
    // A damaged value heals itself with the default; a missing one is simply written.
    if (HasKey(key)) LogHealed(key, damage.c_str());
    StoreValue(defaultValue, key);
    return defaultValue;
  }
  return std::move(*value);
}

template <class T>
T BaseProfile::ResolveOrHeal(std::string_view key, const T& defaultValue) {
  try {
    return ResolveValue<T>(key, defaultValue);
  } catch (const std::exception& e) {  // InvalidConversion, or anything a record's reader raises
    LogHealed(key, e.what());
  }
  StoreValue(defaultValue, key);
  return defaultValue;
}

template <class T>
T BaseProfile::ResolveValueWitoutDefault(std::string_view key) {
  try {
    auto value = Zelvo::JSONDeserialize<std::optional<T>>(ReadText(key));
    if (value) return std::move(*value);
  } catch (const std::exception&) {
    LogLoadError(key);
  }
  return T{};
}

template <class T>
T BaseProfile::GetValue(std::string_view key) {
  std::optional<T> value;
  try {
    value = Zelvo::JSONDeserialize<std::optional<T>>(ReadText(key));
  } catch (const Zelvo::ParseError&) {
  }
  if (!value) throw NullValueStoredExeption();
  return std::move(*value);
}

template <class I>
const BaseProfile::IntegerText<I>& BaseProfile::IntegerText<I>::Get() {
  static const IntegerText text = [] {
    IntegerText t;
    constexpr I kMark = 123;
    const std::string sample = Zelvo::JSONSerialize(kMark);
    const size_t at = sample.find("123");
    if (at == std::string::npos || sample.find("123", at + 1) != std::string::npos) return t;
    t.before = sample.substr(0, at);
    t.after = sample.substr(at + 3);
    // Trusted only where it gives the serializer's own text at the edges.
    t.usable = true;
    for (I probe : {std::numeric_limits<I>::min(), I{0}, std::numeric_limits<I>::max()}) {
      char digits[32];
      const auto end = std::to_chars(digits, digits + sizeof digits, probe).ptr;
      if (t.before + std::string(digits, end) + t.after != Zelvo::JSONSerialize(probe))
        t.usable = false;
    }
    return t;
  }();
  return text;
}

template <class I>
void BaseProfile::ArrayWriter::PutInteger(int index, I value) {
  const IntegerText<I>& form = IntegerText<I>::Get();
  if (!form.usable) {
    Put(index, Zelvo::JSONSerialize(value));
    return;
  }
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text_.assign(form.before).append(digits, end).append(form.after);
  SelectKey(index);
  Write();
}

template <class T>
void BaseProfile::StoreArray(const std::vector<T>& values, std::string_view key) {
  // Elements beyond the new count that a longer array left behind stay.
  ArrayWriter writer(key);
  writer.PutInteger(-1, static_cast<int>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) {
    const int index = static_cast<int>(i);
    const T value = static_cast<T>(values[i]);
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
      writer.PutInteger(index, value);
    else
      writer.Put(index, Zelvo::JSONSerialize(value));
  }
}

template <class T>
std::optional<std::vector<T>> BaseProfile::ResolveArray(std::string_view key) {
  int count = ResolveOrHeal<int>(LengthKey(key), 0);
  if (count == 0) return std::nullopt;
  std::vector<T> out;
  if (count < 0) return out;
  out.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out.push_back(ResolveValueWitoutDefault<T>(ElementKey(key, i)));
  return out;
}

template <class T>
void BaseProfile::StoreLastElementOfArray(const T& value, std::string_view key) {
  int count = ResolveOrHeal<int>(LengthKey(key), 0);
  StoreValue(count + 1, LengthKey(key));
  StoreValue(value, ElementKey(key, count));
}

template <class T>
void BaseProfile::ClearArray(std::string_view key) {
  int count = ResolveOrHeal<int>(LengthKey(key), 0);
  if (count == 0) return;
  for (int i = 0; i < count; ++i) ClearValue(ElementKey(key, i));
  StoreValue(0, LengthKey(key));
}
