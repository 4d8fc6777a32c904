#pragma once
// The JSON wrapper of the profile store, camera configurations, touch layouts
// and dialogs. Every top-level value carries a "$type" tag so a reader can
// tell what was stored:
//   scalars, enums, strings, lists  {"$content": <value>, "$type": "<tag>"}
//   records (VG_TYPE structs)       {<members by name>..., "$type": "<registered name>"}
//   string-keyed dictionaries       {<key>: <value>..., "$type": "<tag>"}
//   other dictionaries              {"$content": [{"Key": k, "Value": v}...], "$type": "<tag>"}
// Nested members and elements carry no tag of their own (static types never
// differ from the declared ones). Record members come from the type's one
// field declaration, the same one the scene loader reads.
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/json/Json.h"

namespace Game::GlobalComponent {

class ZelvoSerializier {
 public:
  // Empty or malformed text.
  class ParseError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };
  // Well-formed text that does not hold a value of the asked type.
  class InvalidConversion : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  template <class T>
  static std::string JSONSerialize(const T& value);
  static std::string JSONSerialize(const char* value) { return JSONSerialize(std::string(value)); }

  // Throws ParseError or InvalidConversion. With T = std::optional<U> a
  // stored null (bare or as "$content") reads as nullopt; otherwise null is
  // an InvalidConversion.
  template <class T>
  static T JSONDeserialize(std::string_view text);

  // The general form: the wrapped "$content" of scalars, enums and lists
  // (enums as their member name), records and dictionaries as their tagged
  // objects. Throws ParseError.
  static vg::Json JSONDeserialize(std::string_view text);

  // The "$type" text written for T.
  template <class T>
  static std::string TypeTag();

  // "Game::Shop::Loadout" -> "Game.Shop.Loadout", for enum tags.
  static std::string QualifiedName(const std::type_info& type);

  static constexpr const char* ContentKey = "$content";
  static constexpr const char* TypeKey = "$type";

 private:
  template <class T>
  struct Codec;

  template <class T>
  static T FromJson(const vg::Json& j);
  static vg::Json Parse(std::string_view text);
  static std::string Dump(const vg::Json& value);
};

// ---- implementation --------------------------------------------------------

namespace zelvo_detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};

template <class T>
constexpr bool isRecord = vg::Registered<T> && !std::is_base_of_v<vg::Component, T>;

template <class T>
constexpr bool isStringMap = [] {
  if constexpr (IsMap<T>::value)
    return std::is_same_v<typename T::key_type, std::string>;
  else
    return false;
}();
}  // namespace zelvo_detail

// Untagged form of a value, as it sits inside a record, list or dictionary.
template <class T>
struct ZelvoSerializier::Codec {
  static vg::Json write(const T& v) {
    using namespace zelvo_detail;
    if constexpr (IsOptional<T>::value) {
      return v ? Codec<typename T::value_type>::write(*v) : vg::Json(nullptr);
    } else if constexpr (IsVector<T>::value) {
      vg::Json a = vg::Json::array();
      for (const auto& e : v) a.push_back(Codec<typename T::value_type>::write(e));
      return a;
    } else if constexpr (isStringMap<T>) {
      vg::Json o = vg::Json::object();
      for (const auto& [k, e] : v) o[k] = Codec<typename T::mapped_type>::write(e);
      return o;
    } else if constexpr (IsMap<T>::value) {
      vg::Json a = vg::Json::array();
      for (const auto& [k, e] : v)
        a.push_back({{"Key", Codec<typename T::key_type>::write(k)},
                     {"Value", Codec<typename T::mapped_type>::write(e)}});
      return a;
    } else {
      vg::SaveContext ctx;
      return vg::FieldCodec<T>::write(v, ctx);
    }
  }

  // Throws vg::DataError or InvalidConversion.
  static void read(const vg::Json& j, T& v) {
    using namespace zelvo_detail;
    if constexpr (IsOptional<T>::value) {
      if (j.is_null()) {
        v.reset();
      } else {
        typename T::value_type inner{};
        Codec<typename T::value_type>::read(j, inner);
        v = std::move(inner);
      }
    } else if constexpr (IsVector<T>::value) {
      if (!j.is_array())
        throw InvalidConversion(std::string("expected a list, found ") + vg::json::typeName(j));
      v.clear();
      for (const auto& e : j) {
        typename T::value_type item{};
        Codec<typename T::value_type>::read(e, item);
        v.push_back(std::move(item));
      }
    } else if constexpr (isStringMap<T>) {
      if (!j.is_object())
        throw InvalidConversion(std::string("expected a dictionary, found ") +
                                vg::json::typeName(j));
      v.clear();
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == TypeKey) continue;
        typename T::mapped_type item{};
        Codec<typename T::mapped_type>::read(it.value(), item);
        v[it.key()] = std::move(item);
      }
    } else if constexpr (IsMap<T>::value) {
      if (!j.is_array())
        throw InvalidConversion(std::string("expected a list of pairs, found ") +
                                vg::json::typeName(j));
      v.clear();
      for (const auto& pair : j) {
        if (!pair.is_object() || !pair.contains("Key") || !pair.contains("Value"))
          throw InvalidConversion("expected {\"Key\", \"Value\"} pairs");
        typename T::key_type key{};
        typename T::mapped_type item{};
        Codec<typename T::key_type>::read(pair["Key"], key);
        Codec<typename T::mapped_type>::read(pair["Value"], item);
        v[std::move(key)] = std::move(item);
      }
    } else if constexpr (isRecord<T>) {
      if (!j.is_object())
        throw InvalidConversion(std::string("expected an object, found ") + vg::json::typeName(j));
      vg::LoadContext ctx;
      // Members the type no longer has are skipped, as older saves may hold them.
      vg::readRecordFields(T::staticType(), &v, j, ctx, false);
    } else {
      vg::LoadContext ctx;
      vg::FieldCodec<T>::read(j, v, ctx);
    }
  }
};

template <class T>
std::string ZelvoSerializier::TypeTag() {
  using namespace zelvo_detail;
  if constexpr (IsOptional<T>::value) {
    return TypeTag<typename T::value_type>();
  } else if constexpr (std::is_same_v<T, bool>) {
    return "System.Boolean";
  } else if constexpr (std::is_integral_v<T>) {
    constexpr bool s = std::is_signed_v<T>;
    if constexpr (sizeof(T) == 1)
      return s ? "System.SByte" : "System.Byte";
    else if constexpr (sizeof(T) == 2)
      return s ? "System.Int16" : "System.UInt16";
    else if constexpr (sizeof(T) == 4)
      return s ? "System.Int32" : "System.UInt32";
    else
      return s ? "System.Int64" : "System.UInt64";
  } else if constexpr (std::is_same_v<T, float>) {
    return "System.Single";
  } else if constexpr (std::is_same_v<T, double>) {
    return "System.Double";
  } else if constexpr (std::is_same_v<T, std::string>) {
    return "System.String";
  } else if constexpr (std::is_enum_v<T>) {
    return QualifiedName(typeid(T));
  } else if constexpr (IsVector<T>::value) {
    return TypeTag<typename T::value_type>() + "[]";
  } else if constexpr (IsMap<T>::value) {
    return "System.Collections.Generic.Dictionary`2[" + TypeTag<typename T::key_type>() + "," +
           TypeTag<typename T::mapped_type>() + "]";
  } else if constexpr (isRecord<T>) {
    return T::staticType().name;
  } else {
    return QualifiedName(typeid(T));
  }
}

template <class T>
std::string ZelvoSerializier::JSONSerialize(const T& value) {
  using namespace zelvo_detail;
  if constexpr (IsOptional<T>::value) {
    return value ? JSONSerialize(*value) : std::string("null");
  } else if constexpr (isRecord<T> || isStringMap<T>) {
    vg::Json out = Codec<T>::write(value);
    out[TypeKey] = TypeTag<T>();
    return Dump(out);
  } else {
    vg::Json out = vg::Json::object();
    out[ContentKey] = Codec<T>::write(value);
    out[TypeKey] = TypeTag<T>();
    return Dump(out);
  }
}

template <class T>
T ZelvoSerializier::JSONDeserialize(std::string_view text) {
  return FromJson<T>(Parse(text));
}

template <class T>
T ZelvoSerializier::FromJson(const vg::Json& j) {
  using namespace zelvo_detail;
  if constexpr (IsOptional<T>::value) {
    using U = typename T::value_type;
    if (j.is_null()) return std::nullopt;
    // A wrapped null ({"$content": null, ...}) is a stored null too.
    if constexpr (!isRecord<U> && !isStringMap<U>)
      if (j.is_object())
        if (auto c = j.find(ContentKey); c != j.end() && c->is_null()) return std::nullopt;
    return FromJson<U>(j);
  } else {
    if (j.is_null()) throw InvalidConversion("stored value is null, expected " + TypeTag<T>());
    const vg::Json* content = &j;
    if constexpr (isRecord<T>) {
      auto tag = j.is_object() ? j.find(TypeKey) : j.end();
      if (tag != j.end() && !(tag->is_string() && tag->template get<std::string>() == TypeTag<T>()))
        throw InvalidConversion("stored " + tag->dump() + ", expected " + TypeTag<T>());
    } else if constexpr (!isStringMap<T>) {
      // A dictionary's members are its keys; everything else is wrapped.
      if (j.is_object())
        if (auto c = j.find(ContentKey); c != j.end()) content = &*c;
    }
    T value{};
    try {
      Codec<T>::read(*content, value);
    } catch (const vg::DataError& e) {
      throw InvalidConversion(std::string(e.what()) + " (expected " + TypeTag<T>() + ")");
    } catch (const vg::Json::exception& e) {
      throw InvalidConversion(std::string(e.what()) + " (expected " + TypeTag<T>() + ")");
    }
    return value;
  }
}

}  // namespace Game::GlobalComponent
