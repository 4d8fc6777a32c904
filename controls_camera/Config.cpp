/*
 * Holds named sets of typed parameters and blends a working copy from one set to another over
 * time. Loading builds the sets, lays a JSON text over them and fills both ends of the blend from
 * "Default". A mode switch stores the present blended values as the starting point and restarts
 * the clock; Update then moves the blended values toward the current set. Range and vector getters
 * without a mode read the blend, while flag, text and selection getters read the stored set
 * directly. EnsureLoaded has to run before the values are read, and Update has to run once per
 * frame for a transition to advance.
 */
#include "controls_camera/Config.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "controls_camera/Interpolation.h"
#include "core/ZelvoSerializier.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/json/Json.h"
#include "engine/platform/Platform.h"
#include "engine/render/DebugGui.h"

namespace Game::Character::Config {

using Utils::Interpolation;
using Json = vg::Json;

void Config::describe(vg::TypeBuilder<Config>& b) {
  b.field("ResourceAsset", &Config::ResourceAsset)
      .field("WindowPos", &Config::WindowPos)
      .field("WindowSize", &Config::WindowSize);
}
// ShortName keeps what follows the last dot of the type name, so this string also decides the JSON
// file name, the resource name and the window title.
VG_REGISTER(Config, "Game.Character.Config.Config")

// ---- parameters ------------------------------------------------------------

namespace {

// True for integers as well as fractions, so a file may write 5 or 5.0 for the same parameter.
bool isNumber(const Json& j) {
  return j.is_number();
}
float toFloat(const Json& j) {
  return static_cast<float>(j.get<double>());
}

// The cast is unchecked, so p must really be a P. Update and CopyParams compare Type() before they
// call Interpolate or Set, which is what makes this valid.
template <class P>
const P& as(const Config::Param& p) {
  return static_cast<const P&>(p);
}

}  // namespace

Json Config::BoolParam::Serialize() const {
  return Json::array({value});
}
// Element 0 is the kind name, so the size tested is one more than Serialize produces: ["Bool",
// true] has size 2. The other kinds count the same way.
bool Config::BoolParam::Deserialize(const Json& d) {
  if (d.size() != 2 || !d[1].is_boolean()) return false;
  value = d[1].get<bool>();
  return true;
}
// A flag has no halfway state, so it takes the target at whatever t is passed, even at the start
// of a transition.
void Config::BoolParam::Interpolate(const Param&, const Param& p1, float) {
  value = as<BoolParam>(p1).value;
}
void Config::BoolParam::Set(const Param& p) {
  value = as<BoolParam>(p).value;
}

Json Config::RangeParam::Serialize() const {
  return Json::array(
      {vg::json::fromFloat(value), vg::json::fromFloat(min), vg::json::fromFloat(max)});
}
bool Config::RangeParam::Deserialize(const Json& d) {
  if (d.size() != 4 || !isNumber(d[1]) || !isNumber(d[2]) || !isNumber(d[3])) return false;
  value = toFloat(d[1]);
  min = toFloat(d[2]);
  max = toFloat(d[3]);
  return true;
}
// The bounds glide together with the value, so the blended parameter carries its own moving min
// and max. GetFloatMin and GetFloatMax don't use these; they read the stored set.
void Config::RangeParam::Interpolate(const Param& p0, const Param& p1, float t) {
  const auto& a = as<RangeParam>(p0);
  const auto& b = as<RangeParam>(p1);
  value = Interpolation::LerpS2(a.value, b.value, t);
  min = Interpolation::LerpS2(a.min, b.min, t);
  max = Interpolation::LerpS2(a.max, b.max, t);
}
void Config::RangeParam::Set(const Param& p) {
  const auto& r = as<RangeParam>(p);
  value = r.value;
  min = r.min;
  max = r.max;
}

Json Config::Vector3Param::Serialize() const {
  return Json::array(
      {vg::json::fromFloat(value.x), vg::json::fromFloat(value.y), vg::json::fromFloat(value.z)});
}
bool Config::Vector3Param::Deserialize(const Json& d) {
  if (d.size() != 4 || !isNumber(d[1]) || !isNumber(d[2]) || !isNumber(d[3])) return false;
  value = {toFloat(d[1]), toFloat(d[2]), toFloat(d[3])};
  return true;
}
void Config::Vector3Param::Interpolate(const Param& p0, const Param& p1, float t) {
  value = Interpolation::LerpS2(as<Vector3Param>(p0).value, as<Vector3Param>(p1).value, t);
}
void Config::Vector3Param::Set(const Param& p) {
  value = as<Vector3Param>(p).value;
}

Json Config::Vector2Param::Serialize() const {
  return Json::array({vg::json::fromFloat(value.x), vg::json::fromFloat(value.y)});
}
bool Config::Vector2Param::Deserialize(const Json& d) {
  if (d.size() != 3 || !isNumber(d[1]) || !isNumber(d[2])) return false;
  value = {toFloat(d[1]), toFloat(d[2])};
  return true;
}
void Config::Vector2Param::Interpolate(const Param& p0, const Param& p1, float t) {
  value = Interpolation::LerpS2(as<Vector2Param>(p0).value, as<Vector2Param>(p1).value, t);
}
void Config::Vector2Param::Set(const Param& p) {
  value = as<Vector2Param>(p).value;
}

Json Config::StringParam::Serialize() const {
  return Json::array({value});
}
bool Config::StringParam::Deserialize(const Json& d) {
  if (d.size() != 2 || !d[1].is_string()) return false;
  value = d[1].get<std::string>();
  return true;
}
void Config::StringParam::Interpolate(const Param&, const Param& p1, float) {
  value = as<StringParam>(p1).value;
}
void Config::StringParam::Set(const Param& p) {
  value = as<StringParam>(p).value;
}

Json Config::SelectionParam::Serialize() const {
  Json a = Json::array({index});
  for (const auto& c : value) a.push_back(c);
  return a;
}
// Reads ["Selection", index, choice0, ...]. The index is not compared with the number of choices
// here; Current() returns null for one that is out of range. A list with no choices is accepted.
bool Config::SelectionParam::Deserialize(const Json& d) {
  if (d.size() < 2 || !isNumber(d[1])) return false;
  const double i = d[1].get<double>();
  // Converting a double outside the int32 range is undefined behaviour, so the range is tested
  // before the cast. A fraction that passes is cut toward zero: 1.7 becomes 1.
  if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
    return false;
  // Choices are gathered in a local first, so a non-string entry returns false with index and
  // value still as they were.
  std::vector<std::string> choices;
  for (size_t k = 2; k < d.size(); ++k) {
    if (!d[k].is_string()) return false;
    choices.push_back(d[k].get<std::string>());
  }
  index = static_cast<int32_t>(i);
  value = std::move(choices);
  return true;
}
// Only the index moves over; the choice list stays this object's own. Set works the same way, so
// the index is read against the list already held.
void Config::SelectionParam::Interpolate(const Param&, const Param& p1, float) {
  index = as<SelectionParam>(p1).index;
}
void Config::SelectionParam::Set(const Param& p) {
  index = as<SelectionParam>(p).index;
}
int32_t Config::SelectionParam::Find(std::string_view text) const {
  for (size_t i = 0; i < value.size(); ++i)
    if (value[i] == text) return static_cast<int32_t>(i);
  return -1;
}
const std::string* Config::SelectionParam::Current() const {
  if (index < 0 || static_cast<size_t>(index) >= value.size()) return nullptr;
  return &value[static_cast<size_t>(index)];
}

namespace {

// These names must match the ones registered for ConfigValue, because kindName writes them to the
// file and this function reads them back. A new kind needs an entry in both places. Null means the
// name is unknown, and the caller refuses the text.
std::unique_ptr<Config::Param> makeParam(std::string_view kind) {
  if (kind == "Bool") return std::make_unique<Config::BoolParam>();
  if (kind == "Range") return std::make_unique<Config::RangeParam>();
  if (kind == "Vector3") return std::make_unique<Config::Vector3Param>();
  if (kind == "Vector2") return std::make_unique<Config::Vector2Param>();
  if (kind == "String") return std::make_unique<Config::StringParam>();
  if (kind == "Selection") return std::make_unique<Config::SelectionParam>();
  return nullptr;
}

const char* kindName(Config::ConfigValue v) {
  const auto name = vg::enumName(v);
  return name ? name->data() : "?";
}

}  // namespace

// ---- parameter sets --------------------------------------------------------

Config::ParamSet::ParamSet(const ParamSet& other) {
  // Parameters are held by unique_ptr, so copying a set clones them one by one. The copy can then
  // be edited or blended without touching the source.
  for (const auto& [name, p] : other.params) params.Put(name, p->Clone());
}

Config::ParamSet& Config::ParamSet::operator=(const ParamSet& other) {
  if (this != &other) {
    // The copy is completed before anything is replaced, so an exception while cloning leaves this
    // set unchanged.
    ParamSet copy(other);
    *this = std::move(copy);
  }
  return *this;
}

// A const set still hands out a mutable Param, since constness stops at the owning pointer. The
// Set... writers depend on this: they reach the stored sets through the const ModeAs.
Config::Param* Config::ParamSet::Find(std::string_view name) const {
  const auto* p = params.Find(name);
  return p ? p->get() : nullptr;
}

Config::ParamSet& Config::ParamSet::Add(const std::string& name, std::unique_ptr<Param> param) {
  params.Put(name, std::move(param));
  return *this;
}
Config::ParamSet& Config::ParamSet::Range(const std::string& name, float value, float min,
                                          float max) {
  return Add(name, std::make_unique<RangeParam>(value, min, max));
}
Config::ParamSet& Config::ParamSet::Bool(const std::string& name, bool value) {
  return Add(name, std::make_unique<BoolParam>(value));
}
Config::ParamSet& Config::ParamSet::Vector3(const std::string& name, vg::Vec3 value) {
  return Add(name, std::make_unique<Vector3Param>(value));
}
Config::ParamSet& Config::ParamSet::Vector2(const std::string& name, vg::Vec2 value) {
  return Add(name, std::make_unique<Vector2Param>(value));
}
Config::ParamSet& Config::ParamSet::String(const std::string& name, std::string value) {
  return Add(name, std::make_unique<StringParam>(std::move(value)));
}
Config::ParamSet& Config::ParamSet::Selection(const std::string& name, int32_t index,
                                              std::vector<std::string> choices) {
  return Add(name, std::make_unique<SelectionParam>(index, std::move(choices)));
}

// ---- loading ---------------------------------------------------------------

void Config::awake() {
  EnsureLoaded();
}

// The loading flag stops a nested call, made while LoadDefault is still running, from starting a
// second load. LoadDefault is virtual, so a subclass builds its own sets at this point.
void Config::EnsureLoaded() {
  if (loaded || loading) return;
  loading = true;
  LoadDefault();
  loading = false;
  loaded = true;
}

// Resets the blend to "Default". Both ends get the same values, so the first updates blend between
// equals and nothing visibly moves. Without a "Default" set both ends stay empty.
void Config::LoadDefault() {
  currentMode = "Default";
  transitionTime = 0;
  // Emptied first because CopyParams does not remove names that the source lacks; leftovers of an
  // earlier load would otherwise survive.
  currParams = ParamSet();
  oldParams = ParamSet();
  if (const ParamSet* def = Params.Find("Default")) {
    CopyParams(*def, currParams);
    CopyParams(*def, oldParams);
  }
  loaded = true;
}

// Starts from empty tables, so calling it again drops sets added by an earlier text. If a name
// occurs twice in the list, the later set replaces the earlier one and keeps its position.
void Config::ApplyDefaults(std::vector<std::pair<std::string, ParamSet>> sets) {
  Params = Ordered<ParamSet>();
  Transitions = Ordered<float>();
  for (auto& [name, set] : sets) {
    Transitions.Put(name, DefaultTransition);
    Params.Put(name, std::move(set));
  }
  // The result is ignored on purpose: when nothing is read or the text is refused, the sets stored
  // just above remain in force.
  Deserialize(DefaultConfigPath());
  // The qualified name calls the base version. A plain call would go to the subclass override,
  // which is the usual caller of this function, and recurse without end.
  Config::LoadDefault();
}

// Overwrites a parameter in place when the kinds match, otherwise puts in a clone. Names found
// only in dst stay there.
void Config::CopyParams(const ParamSet& src, ParamSet& dst) {
  for (const auto& [name, p] : src) {
    Param* d = dst.Find(name);
    if (d && d->Type() == p->Type())
      d->Set(*p);
    else
      dst.Add(name, p->Clone());
  }
}

// "Game.Character.Config.Config" gives "Config"; a name without a dot is returned whole.
std::string Config::ShortName() const {
  const std::string& full = type().name;
  const size_t dot = full.rfind('.');
  return dot == std::string::npos ? full : full.substr(dot + 1);
}

std::string Config::ResourceDir() {
  return vg::engine().platform().persistentDataPath() +
         "/Prefabs/Managers/GameCamera/Resources/Config/";
}

std::string Config::DefaultConfigPath() const {
  return ResourceDir() + ShortName() + ".json";
}

// The path is filled in only when empty, for example "Config/Config", but the text is read anew on
// every call.
void Config::RefreshResourceAsset() {
  if (ResourceAsset.empty()) ResourceAsset = std::string(ResourceDirRel) + ShortName();
  resourceText = vg::engine().resources().readText(ResourceAsset);
}

// The file wins over the text resource, and an empty file counts as missing. A file that has text
// but is refused does not fall back to the resource.
bool Config::Deserialize(const std::string& file) {
  std::optional<std::string> text;
  // Without a data folder the path would be absolute from the file system root.
  if (!vg::engine().platform().persistentDataPath().empty()) text = vg::Resources::readFile(file);
  std::string origin = file;
  if (!text || text->empty()) {
    // The resource text is kept between calls. After ResourceAsset is changed by hand,
    // RefreshResourceAsset must be called, or the text already held is used again.
    if (ResourceAsset.empty() || !resourceText) RefreshResourceAsset();
    text = resourceText;
    origin = ResourceAsset;
  }
  if (!text || text->empty()) return false;
  return DeserializeText(*text, origin);
}

// Works in three stages: parse and apply to copies, check the copies against "Default", then move
// them into place. A refusal in the first two stages returns before any member has changed.
bool Config::DeserializeText(std::string_view text, std::string_view origin) {
  const std::string where =
      std::string(ShortName()) + (origin.empty() ? "" : " (" + std::string(origin) + ")");
  // Logs the reason and returns false, so a failing check can leave the function with a single
  // return statement.
  auto refuse = [&](const std::string& why) {
    vg::log::error("Camera configuration " + where + " refused, built-in values kept: " + why,
                   &object());
    return false;
  };
  Json root;
  try {
    root = GlobalComponent::ZelvoSerializier::JSONDeserialize(text);
  } catch (const std::exception& e) {
    return refuse(std::string("not JSON: ") + e.what());
  }
  if (!root.is_object())
    return refuse(std::string("expected an object, found ") + vg::json::typeName(root));

  // Applied to copies so a refused text leaves everything as it was.
  Ordered<ParamSet> params = Params;
  Ordered<float> transitions = Transitions;
  for (const auto& [setName, members] : root.items()) {
    // A top-level entry that is not an object is skipped rather than refused, so a stray number or
    // text there does no harm.
    if (!members.is_object()) continue;
    for (const auto& [key, value] : members.items()) {
      // "Transitions" is reserved for the times and so can't be used as a set name in the file.
      if (setName == "Transitions") {
        if (!value.is_number()) return refuse("transition \"" + key + "\" is not a number");
        const float t = toFloat(value);
        // Written as a negation so that NaN is refused too. The test runs on the float, so a
        // positive number too small for one, which rounds to 0, is also caught. GetTransitionTime
        // divides by this value.
        if (!(t > 0))
          return refuse("transition \"" + key + "\" is " + vg::json::shortestText(t) +
                        ", must be > 0");
        transitions.Put(key, t);
        continue;
      }
      const std::string at = "\"" + setName + "\".\"" + key + "\"";
      if (!value.is_array() || value.empty() || !value[0].is_string())
        return refuse(at + " must be an array starting with a kind name");
      auto param = makeParam(value[0].get<std::string>());
      if (!param)
        return refuse(at + " has the unknown kind \"" + value[0].get<std::string>() + "\"");
      if (!param->Deserialize(value))
        return refuse(at + " does not hold the values of a " + value[0].get<std::string>());
      // Looked up again for each key because Put may move the entries in memory. A set is created
      // with its first parameter, so an empty object such as "Aim": {} adds no set.
      ParamSet* set = params.Find(setName);
      if (!set) set = &params.Put(setName, ParamSet());
      // Replaces the whole parameter: a Range in the file brings its own min and max, and a
      // Selection its own choices.
      set->Add(key, std::move(param));
    }
  }

  // Every set must blend against "Default": new sets take its missing
  // parameters and the default transition; kinds must agree.
  const ParamSet* def = params.Find("Default");
  // The pointer stays valid through the loop below, which adds parameters to the other sets but
  // adds no set to params.
  if (!def) return refuse("no \"Default\" set");
  for (auto& [setName, set] : params) {
    if (!transitions.Contains(setName)) transitions.Put(setName, DefaultTransition);
    if (&set == def) continue;
    // Only the names in "Default" are checked. A set may hold further parameters, which the mode
    // getters can read.
    for (const auto& [key, p] : *def) {
      const Param* mine = set.Find(key);
      if (!mine)
        set.Add(key, p->Clone());
      else if (mine->Type() != p->Type())
        return refuse("\"" + setName + "\".\"" + key + "\" is a " + kindName(mine->Type()) +
                      ", \"Default\" holds a " + kindName(p->Type()));
    }
  }
  Params = std::move(params);
  Transitions = std::move(transitions);
  // A text read while running may add parameters the blended values lack.
  if (loaded) {
    const ParamSet* cur = CurrentSet();
    for (const auto& [key, p] : *Params.Find("Default")) {  // there is one: checked above
      const Param* own = cur ? cur->Find(key) : nullptr;
      const Param* src = own ? own : p.get();
      // Both ends receive the same clone, so a newly added parameter starts at its target and does
      // not glide. Values already present with the right kind are kept, and the next Update takes
      // them toward the newly read set.
      for (ParamSet* blend : {&currParams, &oldParams}) {
        const Param* have = blend->Find(key);
        if (!have || have->Type() != src->Type()) blend->Add(key, src->Clone());
      }
    }
  }
  return true;
}

// Builds the text that DeserializeText reads. The kind name goes in front of the parameter's own
// array: a Range of 5 within 0 to 10 serializes as [5, 0, 10] and is written as ["Range", 5, 0,
// 10].
std::string Config::SerializeText() const {
  Json root = Json::object();
  for (const auto& [setName, set] : Params) {
    Json members = Json::object();
    for (const auto& [key, p] : set) {
      Json a = Json::array({kindName(p->Type())});
      for (const auto& v : p->Serialize()) a.push_back(v);
      members[key] = std::move(a);
    }
    root[setName] = std::move(members);
  }
  // With a single set there is nothing to switch to, so the times are left out.
  if (Params.Size() > 1) {
    Json t = Json::object();
    for (const auto& [name, seconds] : Transitions) t[name] = vg::json::fromFloat(seconds);
    root["Transitions"] = std::move(t);
  }
  return root.dump(2);
}

bool Config::Serialize(const std::string& file) const {
  return vg::Resources::writeFile(file, SerializeText());
}

// Does nothing when the name is already taken or there is no "Default" to copy. The new set is
// stored but not made current; SetCameraMode does that.
void Config::AddMode(const std::string& cfgName) {
  const ParamSet* def = Params.Find("Default");
  if (!def || Params.Contains(cfgName)) return;
  // Copied before Put, because appending may move the entries that def points into.
  ParamSet copy = *def;
  Params.Put(cfgName, std::move(copy));
  Transitions.Put(cfgName, DefaultTransition);
}

void Config::DeleteMode(const std::string& cfgName) {
  // The blend needs its first set, and the current set must stay.
  if (cfgName == "Default" || cfgName == currentMode) return;
  Params.Remove(cfgName);
  Transitions.Remove(cfgName);
  // Removing a set shifts the positions of those after it, so the window's filter goes back to
  // "All".
  ModeIndex = 0;
}

// ---- readers and writers ---------------------------------------------------

template <class P>
P* Config::CurrentAs(std::string_view key, const char* kind) const {
  // A missing name and a wrong kind both give null and log an error. ModeAs below gives null
  // silently, since callers may use it to probe a set.
  P* p = currParams.FindAs<P>(key);
  if (!p)
    vg::log::error(ShortName() + ": no " + kind + " parameter \"" + std::string(key) +
                       "\" in the current values",
                   &object());
  return p;
}

template <class P>
P* Config::ModeAs(std::string_view mode, std::string_view key) const {
  const ParamSet* set = Params.Find(mode);
  return set ? set->FindAs<P>(key) : nullptr;
}

// Reads the blended value and returns 0 when it is missing. The overload with a mode reads that
// set's stored value, unaffected by any transition, and returns -1 instead.
float Config::GetFloat(std::string_view key) const {
  const auto* p = CurrentAs<RangeParam>(key, "Range");
  return p ? p->value : 0.0f;
}
float Config::GetFloat(std::string_view mode, std::string_view key) const {
  const auto* p = ModeAs<RangeParam>(mode, key);
  return p ? p->value : -1.0f;
}
float Config::GetFloatMin(std::string_view key) const {
  // Takes the bounds from the current set, so they change at once on a mode switch while the value
  // from GetFloat is still gliding.
  return GetFloatMin(currentMode, key);
}
float Config::GetFloatMax(std::string_view key) const {
  return GetFloatMax(currentMode, key);
}
float Config::GetFloatMin(std::string_view mode, std::string_view key) const {
  const auto* p = ModeAs<RangeParam>(mode, key);
  return p ? p->min : -1.0f;
}
float Config::GetFloatMax(std::string_view mode, std::string_view key) const {
  const auto* p = ModeAs<RangeParam>(mode, key);
  return p ? p->max : -1.0f;
}
bool Config::IsFloat(std::string_view key) const {
  return currParams.Find(key) != nullptr;
}
bool Config::IsVector3(std::string_view key) const {
  return currParams.Find(key) != nullptr;
}
vg::Vec3 Config::GetVector3(std::string_view key) const {
  const auto* p = CurrentAs<Vector3Param>(key, "Vector3");
  return p ? p->value : vg::Vec3{};
}
vg::Vec3 Config::GetVector3(std::string_view mode, std::string_view key) const {
  const auto* p = ModeAs<Vector3Param>(mode, key);
  return p ? p->value : vg::Vec3{};
}
// Gives the current set's final value without blending, where GetVector3(key) gives the gliding
// one. Unlike the overload with a mode, it logs a missing parameter.
vg::Vec3 Config::GetVector3Direct(std::string_view key) const {
  const auto* p = ModeAs<Vector3Param>(currentMode, key);
  if (!p)
    vg::log::error(ShortName() + ": no Vector3 parameter \"" + std::string(key) +
                   "\" in the current set");
  return p ? p->value : vg::Vec3{};
}
vg::Vec2 Config::GetVector2(std::string_view key) const {
  const auto* p = CurrentAs<Vector2Param>(key, "Vector2");
  return p ? p->value : vg::Vec2{};
}
vg::Vec2 Config::GetVector2(std::string_view mode, std::string_view key) const {
  const auto* p = ModeAs<Vector2Param>(mode, key);
  return p ? p->value : vg::Vec2{};
}
bool Config::IsBool(std::string_view key) const {
  const ParamSet* set = CurrentSet();
  return set && set->Find(key);
}
bool Config::GetBool(std::string_view key) const {
  // Reads the stored set, so a flag changes as soon as SetCameraMode returns, without waiting for
  // Update.
  return GetBool(currentMode, key);
}
bool Config::GetBool(std::string_view mode, std::string_view key) const {
  const auto* p = ModeAs<BoolParam>(mode, key);
  return p && p->value;
}
// An absent parameter gives nullopt, which callers can tell apart from a text that is present but
// empty.
std::optional<std::string> Config::GetString(std::string_view key) const {
  return GetString(currentMode, key);
}
std::optional<std::string> Config::GetString(std::string_view mode, std::string_view key) const {
  const auto* p = ModeAs<StringParam>(mode, key);
  return p ? std::optional<std::string>(p->value) : std::nullopt;
}
std::optional<std::string> Config::GetSelection(std::string_view key) const {
  return GetSelection(currentMode, key);
}
// nullopt covers three cases: no such set, no Selection under that key, or an index outside its
// choices.
std::optional<std::string> Config::GetSelection(std::string_view mode, std::string_view key) const {
  const auto* p = ModeAs<SelectionParam>(mode, key);
  const std::string* c = p ? p->Current() : nullptr;
  return c ? std::optional<std::string>(*c) : std::nullopt;
}

// Returns the finished fraction of the transition, not seconds: 0.1 s into a time of 0.25 s gives
// 0.4, and from 0.25 s on it stays at 1. The clock is shared, so another set's key measures the
// same elapsed time against that set's duration.
float Config::GetTransitionTime(std::string_view key) const {
  const float* t = Transitions.Find(key);
  if (!t) {
    vg::log::error(ShortName() + ": no transition time for \"" + std::string(key) + "\"");
    // A fraction of 1 means finished, so a set without a time is reached at once.
    return 1.0f;
  }
  return std::min(1.0f, transitionTime / *t);
}

void Config::SetBool(std::string_view mode, std::string_view key, bool value) {
  if (auto* p = ModeAs<BoolParam>(mode, key)) p->value = value;
}
// Writes to the stored set, not to the blend. If that set is current, GetFloat shows the change
// once Update has run. The value is not clamped to the parameter's min and max.
void Config::SetFloat(std::string_view mode, std::string_view key, float value) {
  if (auto* p = ModeAs<RangeParam>(mode, key)) p->value = value;
}
void Config::SetVector3(std::string_view mode, std::string_view key, vg::Vec3 value) {
  if (auto* p = ModeAs<Vector3Param>(mode, key)) p->value = value;
}
void Config::SetVector2(std::string_view mode, std::string_view key, vg::Vec2 value) {
  if (auto* p = ModeAs<Vector2Param>(mode, key)) p->value = value;
}
void Config::SetString(std::string_view mode, std::string_view key, const std::string& value) {
  if (auto* p = ModeAs<StringParam>(mode, key)) p->value = value;
}
void Config::SetSelection(std::string_view mode, std::string_view key, int32_t index) {
  if (auto* p = ModeAs<SelectionParam>(mode, key)) p->index = index;
}
// A text that is not among the choices leaves the index as it was.
void Config::SetSelection(std::string_view mode, std::string_view key, std::string_view choice) {
  auto* p = ModeAs<SelectionParam>(mode, key);
  if (!p) return;
  const int32_t i = p->Find(choice);
  if (i >= 0) p->index = i;
}

// ---- switching and blending ------------------------------------------------

bool Config::SetCameraMode(const std::string& mode) {
  if (!Params.Contains(mode) || mode == currentMode) return false;
  // Called before anything changes, so a listener that asks for the current mode still sees the
  // old one.
  if (!TransitionStartCallback.empty()) TransitionStartCallback(currentMode, mode);
  currentMode = mode;
  transitionTime = 0;
  // The blend starts from what is showing now, not from the old set's values. If a value is at 3
  // on its way from 2 to 6 when the mode changes, it continues from 3 and does not jump.
  CopyParams(currParams, oldParams);
  return true;
}

void Config::Update() {
  // Drawn before blending, so an edit made in the window takes part in this frame's step.
  if (enableLiveGUI && vg::DebugGui::active()) GUIWindow(static_cast<int>(instanceId()));
  const ParamSet* target = CurrentSet();
  if (!target || Params.Size() == 0) return;
  // Time advances before the fraction is read. The first update after a switch therefore already
  // moves: a frame of 0.05 s against 0.25 s gives t = 0.2.
  transitionTime += vg::Time::deltaTime();
  const float t = GetTransitionTime(currentMode);
  // The step that reaches 1 makes no call, so listeners get no signal for the end of a transition.
  if (t > 0 && t < 1 && !TransitCallback.empty()) TransitCallback(currentMode, t);
  // Walks the names of the first set; the size test above keeps begin() valid. Blending goes on
  // after t has reached 1, which is how later edits to the current set get through.
  for (const auto& [name, _] : Params.begin()->second) {
    Param* cur = currParams.Find(name);
    const Param* p0 = oldParams.Find(name);
    const Param* p1 = target->Find(name);
    // Interpolate casts without checking, so a parameter that is missing or of another kind at
    // either end is skipped and keeps its value.
    if (!cur || !p0 || !p1 || p0->Type() != cur->Type() || p1->Type() != cur->Type()) continue;
    cur->Interpolate(*p0, *p1, t);
  }
}

// ---- live-edit window ------------------------------------------------------

void Config::GUIWindow(int id) {
  // Position and size apply only the first time ImGui sees this window; after that the user's own
  // placement holds.
  ImGui::SetNextWindowPos(ImVec2(WindowPos.x, WindowPos.y), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(WindowSize.x, WindowSize.y), ImGuiCond_FirstUseEver);
  // ImGui hides the part after "##" but uses it for identity, so two components of the same class
  // get separate windows with the same visible title.
  const std::string title = ShortName() + "##" + std::to_string(id);
  // The close button clears enableLiveGUI through this pointer, and Update then stops drawing the
  // window.
  if (ImGui::Begin(title.c_str(), &enableLiveGUI)) {
    std::vector<const char*> choices{"All"};
    for (const auto& [name, _] : Params) choices.push_back(name.c_str());
    // The number of sets can shrink between frames, so the index is brought back into range before
    // Combo uses it.
    ModeIndex = std::clamp(ModeIndex, 0, static_cast<int>(choices.size()) - 1);
    ImGui::Combo("Show modes", &ModeIndex, choices.data(), static_cast<int>(choices.size()));
    modeIndex = ModeIndex;
    ImGui::BeginChild("scrolling");
    int setIndex = 0;
    for (auto& [setName, set] : Params) {
      // Counted up before the comparison, so the first set is 1, as in the combo, where 0 stands
      // for "All".
      ++setIndex;
      if (modeIndex != 0 && modeIndex != setIndex) continue;
      ImGui::Separator();
      ImGui::TextUnformatted(setName.c_str());
      for (const auto& [key, p] : set) {
        // The same key occurs in several sets, so the set name is added as a hidden suffix to keep
        // the widgets apart.
        const std::string label = key + "##" + setName;
        switch (p->Type()) {
          case ConfigValue::Bool:
            ImGui::Checkbox(label.c_str(), &static_cast<BoolParam&>(*p).value);
            break;
          case ConfigValue::Range: {
            auto& r = static_cast<RangeParam&>(*p);
            // Ctrl-click turns the slider into its edit box.
            ImGui::SliderFloat(label.c_str(), &r.value, r.min, r.max);
            break;
          }
          case ConfigValue::Vector3:
            // ImGui reads and writes three floats from this address, so x, y and z must lie next
            // to each other in Vec3. The Vector2 case needs the same of x and y.
            ImGui::InputFloat3(label.c_str(), &static_cast<Vector3Param&>(*p).value.x);
            break;
          case ConfigValue::Vector2:
            ImGui::InputFloat2(label.c_str(), &static_cast<Vector2Param&>(*p).value.x);
            break;
          case ConfigValue::String: {
            auto& s = static_cast<StringParam&>(*p);
            char buffer[256];
            // The buffer shows at most 255 bytes. A longer text stays whole in the parameter until
            // the user edits it; from then on the shown part replaces it.
            const size_t n = std::min(s.value.size(), sizeof buffer - 1);
            s.value.copy(buffer, n);
            buffer[n] = 0;
            if (ImGui::InputText(label.c_str(), buffer, sizeof buffer)) s.value = buffer;
            break;
          }
          case ConfigValue::Selection: {
            auto& s = static_cast<SelectionParam&>(*p);
            std::vector<const char*> items;
            for (const auto& c : s.value) items.push_back(c.c_str());
            // Only the index is edited here; the list of choices can't be changed from the window.
            ImGui::Combo(label.c_str(), &s.index, items.data(), static_cast<int>(items.size()));
            break;
          }
        }
      }
    }
    if (Params.Size() > 1) {
      ImGui::Checkbox("Show transitions", &showTransitions);
      if (showTransitions) {
        ImGui::Separator();
        ImGui::TextUnformatted("Transitions");
        for (auto& [name, seconds] : Transitions) {
          ImGui::SliderFloat((name + "##transition").c_str(), &seconds, 0.0f, 2.0f);
          seconds = std::max(seconds, 0.01f);  // the blend divides by it
        }
      }
    }
    ImGui::EndChild();
  }
  // ImGui requires End for every Begin, even when Begin returns false for a collapsed window, so
  // this stays outside the if.
  ImGui::End();
}

}  // namespace Game::Character::Config
