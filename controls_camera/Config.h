#pragma once
// Named parameter sets of a camera mode ("Default", "Aim", "Sprint"...). One
// set is current; switching glides the numbers toward the new set with an
// ease-out curve over the set's transition time, flags and texts switch at
// once. Subclasses build the sets in code (LoadDefault); a JSON text per
// class ("Config/" + class name) may override values and add sets.
//
// File layout, one object per class:
//   { "<set>": { "<param>": ["Range", value, min, max] | ["Bool", flag] |
//                ["Vector3", x, y, z] | ["Vector2", x, y] | ["String", text] |
//                ["Selection", index, choice0, ...] , ... },
//     "Transitions": { "<set>": seconds (> 0) } }
// A text with any malformed parameter, or a transition time <= 0, is refused
// whole (logged) and the built-in values stay.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace Game::Character::Config {

class Config : public vg::Component {
  VG_TYPE(Config)
 public:
  enum class ConfigValue : int32_t {
    Bool = 0,
    Range = 1,
    Vector3 = 2,
    Vector2 = 3,
    String = 4,
    Selection = 5
  };

  class Param {
   public:
    virtual ~Param() = default;
    virtual ConfigValue Type() const = 0;
    // The file array without the leading kind name.
    virtual nlohmann::ordered_json Serialize() const = 0;
    // Reads elements from index 1 of the file array; false for a wrong shape.
    virtual bool Deserialize(const nlohmann::ordered_json& data) = 0;
    // p0 and p1 are of this kind (callers check).
    virtual void Interpolate(const Param& p0, const Param& p1, float t) = 0;
    virtual void Set(const Param& p) = 0;
    virtual std::unique_ptr<Param> Clone() const = 0;
  };

  class BoolParam;
  class RangeParam;
  class Vector3Param;
  class Vector2Param;
  class StringParam;
  class SelectionParam;

  // Name -> value, kept in insertion order (the blend walks the first set's order).
  template <class V>
  class Ordered {
   public:
    V* Find(std::string_view name);
    const V* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // Replaces in place, else appends.
    V& Put(const std::string& name, V value);
    bool Remove(std::string_view name);
    size_t Size() const { return entries.size(); }
    auto begin() { return entries.begin(); }
    auto end() { return entries.end(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

   private:
    // Transparent, so the per-frame lookups by string_view never allocate.
    struct Hash {
      using is_transparent = void;
      size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<std::pair<std::string, V>> entries;
    std::unordered_map<std::string, size_t, Hash, std::equal_to<>> index;
  };

  // One parameter set.
  class ParamSet {
   public:
    ParamSet() = default;
    ParamSet(const ParamSet& other);
    ParamSet& operator=(const ParamSet& other);
    ParamSet(ParamSet&&) noexcept = default;
    ParamSet& operator=(ParamSet&&) noexcept = default;

    Param* Find(std::string_view name) const;
    template <class P>
    P* FindAs(std::string_view name) const;
    // Replaces a parameter of that name (any kind), else appends.
    ParamSet& Add(const std::string& name, std::unique_ptr<Param> param);
    ParamSet& Range(const std::string& name, float value, float min, float max);
    ParamSet& Bool(const std::string& name, bool value);
    ParamSet& Vector3(const std::string& name, vg::Vec3 value);
    ParamSet& Vector2(const std::string& name, vg::Vec2 value);
    ParamSet& String(const std::string& name, std::string value);
    ParamSet& Selection(const std::string& name, int32_t index, std::vector<std::string> choices);
    size_t Size() const { return params.Size(); }
    auto begin() const { return params.begin(); }
    auto end() const { return params.end(); }

   private:
    Ordered<std::unique_ptr<Param>> params;
  };

  static constexpr float DefaultTransition = 0.25f;

  Ordered<ParamSet> Params;
  Ordered<float> Transitions;
  // Text resource read when no file exists; empty means "Config/" + class name.
  std::string ResourceAsset;
  vg::Event<const std::string&, float> TransitCallback;  // (newMode, t) while 0 < t < 1
  vg::Event<const std::string&, const std::string&> TransitionStartCallback;  // (oldMode, newMode)

  // Live-edit window.
  int ModeIndex = 0;
  vg::Vec2 WindowPos{10, 10};
  vg::Vec2 WindowSize{400, 800};

  void awake() override;
  // Builds the sets, reads the override, selects "Default". Subclasses build
  // their sets and hand them to ApplyDefaults.
  virtual void LoadDefault();
  // Runs LoadDefault once; modes call it so the order of creation never matters.
  void EnsureLoaded();
  bool Loaded() const { return loaded; }

  // Readers of the blended current values ("current") and of the current set ("set").
  float GetFloat(std::string_view key) const;
  float GetFloat(std::string_view mode, std::string_view key) const;
  float GetFloatMin(std::string_view key) const;
  float GetFloatMax(std::string_view key) const;
  float GetFloatMin(std::string_view mode, std::string_view key) const;
  float GetFloatMax(std::string_view mode, std::string_view key) const;
  bool IsFloat(std::string_view key) const;
  bool IsVector3(std::string_view key) const;
  vg::Vec3 GetVector3(std::string_view key) const;
  vg::Vec3 GetVector3(std::string_view mode, std::string_view key) const;
  vg::Vec3 GetVector3Direct(std::string_view key) const;
  vg::Vec2 GetVector2(std::string_view key) const;
  vg::Vec2 GetVector2(std::string_view mode, std::string_view key) const;
  bool IsBool(std::string_view key) const;
  bool GetBool(std::string_view key) const;
  bool GetBool(std::string_view mode, std::string_view key) const;
  std::optional<std::string> GetString(std::string_view key) const;
  std::optional<std::string> GetString(std::string_view mode, std::string_view key) const;
  std::optional<std::string> GetSelection(std::string_view key) const;
  std::optional<std::string> GetSelection(std::string_view mode, std::string_view key) const;
  const std::string& GetCurrentMode() const { return currentMode; }
  float GetTransitionTime(std::string_view key) const;

  // Writers act on Params[mode] only when it holds key with that kind.
  void SetBool(std::string_view mode, std::string_view key, bool value);
  void SetFloat(std::string_view mode, std::string_view key, float value);
  void SetVector3(std::string_view mode, std::string_view key, vg::Vec3 value);
  void SetVector2(std::string_view mode, std::string_view key, vg::Vec2 value);
  void SetString(std::string_view mode, std::string_view key, const std::string& value);
  void SetSelection(std::string_view mode, std::string_view key, int32_t index);
  void SetSelection(std::string_view mode, std::string_view key, std::string_view choice);

  // False (and nothing changes) for an unknown set or the current one.
  bool SetCameraMode(const std::string& mode);
  // One blend step; the owning camera mode calls it once per frame.
  void Update();

  // Reads a file (falling back to the text resource); false when nothing was
  // read or the text was refused.
  bool Deserialize(const std::string& file);
  // Applies one JSON text; false (logged, nothing changed) when refused.
  bool DeserializeText(std::string_view text, std::string_view origin = "");
  bool Serialize(const std::string& file) const;
  std::string SerializeText() const;
  void AddMode(const std::string& cfgName);
  void DeleteMode(const std::string& cfgName);
  void RefreshResourceAsset();
  void EnableLiveGUI(bool status) { enableLiveGUI = status; }
  bool LiveGUIEnabled() const { return enableLiveGUI; }
  // The live-edit window; call from a frame call while the debug GUI is active.
  void GUIWindow(int id);

  // The application data folder + "/Prefabs/Managers/GameCamera/Resources/Config/".
  static std::string ResourceDir();
  static constexpr const char* ResourceDirRel = "Config/";
  std::string DefaultConfigPath() const;
  // The registered class name ("ThirdPersonConfig").
  std::string ShortName() const;

  const ParamSet& CurrentParams() const { return currParams; }

 protected:
  // Stores the sets in order with the default transition each, reads the
  // override, then selects "Default" ("Default" must come first).
  void ApplyDefaults(std::vector<std::pair<std::string, ParamSet>> sets);
  static void CopyParams(const ParamSet& src, ParamSet& dst);

 private:
  template <class P>
  P* CurrentAs(std::string_view key, const char* kind) const;
  template <class P>
  P* ModeAs(std::string_view mode, std::string_view key) const;
  const ParamSet* CurrentSet() const { return Params.Find(currentMode); }

  std::string currentMode = "Default";
  float transitionTime = 0;
  ParamSet currParams;
  ParamSet oldParams;
  std::optional<std::string> resourceText;
  bool loaded = false;
  bool loading = false;
  // Live-edit window state.
  int modeIndex = 0;
  bool enableLiveGUI = false;
  bool showTransitions = false;
};

class Config::BoolParam : public Config::Param {
 public:
  bool value = false;
  explicit BoolParam(bool v = false) : value(v) {}
  ConfigValue Type() const override { return ConfigValue::Bool; }
  nlohmann::ordered_json Serialize() const override;
  bool Deserialize(const nlohmann::ordered_json& data) override;
  void Interpolate(const Param& p0, const Param& p1, float t) override;
  void Set(const Param& p) override;
  std::unique_ptr<Param> Clone() const override { return std::make_unique<BoolParam>(*this); }
};

class Config::RangeParam : public Config::Param {
 public:
  float value = 0, min = 0, max = 0;
  RangeParam() = default;
  RangeParam(float v, float lo, float hi) : value(v), min(lo), max(hi) {}
  ConfigValue Type() const override { return ConfigValue::Range; }
  nlohmann::ordered_json Serialize() const override;
  bool Deserialize(const nlohmann::ordered_json& data) override;
  void Interpolate(const Param& p0, const Param& p1, float t) override;
  void Set(const Param& p) override;
  std::unique_ptr<Param> Clone() const override { return std::make_unique<RangeParam>(*this); }
};

class Config::Vector3Param : public Config::Param {
 public:
  vg::Vec3 value;
  explicit Vector3Param(vg::Vec3 v = {}) : value(v) {}
  ConfigValue Type() const override { return ConfigValue::Vector3; }
  nlohmann::ordered_json Serialize() const override;
  bool Deserialize(const nlohmann::ordered_json& data) override;
  void Interpolate(const Param& p0, const Param& p1, float t) override;
  void Set(const Param& p) override;
  std::unique_ptr<Param> Clone() const override { return std::make_unique<Vector3Param>(*this); }
};

class Config::Vector2Param : public Config::Param {
 public:
  vg::Vec2 value;
  explicit Vector2Param(vg::Vec2 v = {}) : value(v) {}
  ConfigValue Type() const override { return ConfigValue::Vector2; }
  nlohmann::ordered_json Serialize() const override;
  bool Deserialize(const nlohmann::ordered_json& data) override;
  void Interpolate(const Param& p0, const Param& p1, float t) override;
  void Set(const Param& p) override;
  std::unique_ptr<Param> Clone() const override { return std::make_unique<Vector2Param>(*this); }
};

class Config::StringParam : public Config::Param {
 public:
  std::string value;
  explicit StringParam(std::string v = {}) : value(std::move(v)) {}
  ConfigValue Type() const override { return ConfigValue::String; }
  nlohmann::ordered_json Serialize() const override;
  bool Deserialize(const nlohmann::ordered_json& data) override;
  void Interpolate(const Param& p0, const Param& p1, float t) override;
  void Set(const Param& p) override;
  std::unique_ptr<Param> Clone() const override { return std::make_unique<StringParam>(*this); }
};

class Config::SelectionParam : public Config::Param {
 public:
  int32_t index = 0;
  std::vector<std::string> value;  // the choices
  SelectionParam() = default;
  SelectionParam(int32_t i, std::vector<std::string> choices)
      : index(i), value(std::move(choices)) {}
  ConfigValue Type() const override { return ConfigValue::Selection; }
  nlohmann::ordered_json Serialize() const override;
  bool Deserialize(const nlohmann::ordered_json& data) override;
  void Interpolate(const Param& p0, const Param& p1, float t) override;
  void Set(const Param& p) override;
  std::unique_ptr<Param> Clone() const override { return std::make_unique<SelectionParam>(*this); }
  // Index of the first equal choice, or -1.
  int32_t Find(std::string_view text) const;
  // The choice at index, or none when the index is out of the choices.
  const std::string* Current() const;
};

// ---- templates -------------------------------------------------------------

template <class V>
V* Config::Ordered<V>::Find(std::string_view name) {
  auto it = index.find(name);
  return it == index.end() ? nullptr : &entries[it->second].second;
}

template <class V>
const V* Config::Ordered<V>::Find(std::string_view name) const {
  auto it = index.find(name);
  return it == index.end() ? nullptr : &entries[it->second].second;
}

template <class V>
V& Config::Ordered<V>::Put(const std::string& name, V value) {
  if (V* found = Find(name)) {
    *found = std::move(value);
    return *found;
  }
  index.emplace(name, entries.size());
  entries.emplace_back(name, std::move(value));
  return entries.back().second;
}

template <class V>
bool Config::Ordered<V>::Remove(std::string_view name) {
  auto it = index.find(name);
  if (it == index.end()) return false;
  entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(it->second));
  index.clear();
  for (size_t i = 0; i < entries.size(); ++i) index.emplace(entries[i].first, i);
  return true;
}

template <class P>
P* Config::ParamSet::FindAs(std::string_view name) const {
  return dynamic_cast<P*>(Find(name));
}

}  // namespace Game::Character::Config

VG_ENUM(Game::Character::Config::Config::ConfigValue,
        {"Bool", Game::Character::Config::Config::ConfigValue::Bool},
        {"Range", Game::Character::Config::Config::ConfigValue::Range},
        {"Vector3", Game::Character::Config::Config::ConfigValue::Vector3},
        {"Vector2", Game::Character::Config::Config::ConfigValue::Vector2},
        {"String", Game::Character::Config::Config::ConfigValue::String},
        {"Selection", Game::Character::Config::Config::ConfigValue::Selection})
