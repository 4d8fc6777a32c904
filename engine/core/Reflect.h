#pragma once
// Binding of designer fields and methods: include from a type's source file,
// define its describe function and register it:
//
//   void Door::describe(vg::TypeBuilder<Door>& b) {
//     b.field("Speed", &Door::Speed).field("Target", &Door::Target);
//     b.method("Open", &Door::Open);
//   }
//   VG_REGISTER(Door, "Door")
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/EventList.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeRegistry.h"
#include "engine/json/Json.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

namespace vg {

// A data file that cannot be used: says what was expected, what was found and where.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where a value is being read from, for messages, and the references to fix
// up once every object of the file exists.
class LoadContext {
 public:
  std::string file;
  std::string object;
  std::string component;
  std::string field;

  [[noreturn]] void fail(const std::string& what) const;
  std::string where() const;

  // Reference forms: {"ref": "<id in this file>"}, {"path": "a/b"} (loaded
  // scenes, after the load), {"instance": <id>} (a live object), or null.
  void resolveObject(const Json& value, std::function<void(SceneObject*)> assign);

  // Filled by the loader.
  std::function<SceneObject*(const std::string& id)> findLocal;
  std::vector<std::function<void()>> fixups;
  std::vector<std::function<void()>> late;  // references to loaded scenes, after activation
  std::vector<std::string> errors;          // references that could not be resolved
};

class SaveContext {
 public:
  // Objects inside the tree being written, by local id; refs to others are
  // written by instance id.
  std::function<std::string(const SceneObject*)> localId;
};

// The objects of a tree being copied directly, each beside its copy, for the
// references between them.
class CloneContext {
 public:
  // The copy of an object of the tree; any other object (or null) as it is.
  SceneObject* map(const SceneObject* original) const;
  // A value the data form would refuse: the copy is abandoned and made through
  // the data form, which reports it.
  void refuse() { refused = true; }

  bool refused = false;
  std::vector<std::pair<const SceneObject*, SceneObject*>> objects;  // sorted by original
};

template <class T, class = void>
struct FieldCodec;

template <class T>
concept Registered = requires {
  T::staticType();
};

template <>
struct FieldCodec<bool> {
  static void read(const Json& j, bool& v, LoadContext& ctx) {
    if (j.is_boolean())
      v = j.get<bool>();
    else if (j.is_number_integer())
      v = j.get<int64_t>() != 0;
    else
      ctx.fail(std::string("expected a boolean, found ") + json::typeName(j));
  }
  static Json write(bool v, SaveContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void read(const Json& j, T& v, LoadContext& ctx) {
    if (j.is_number_integer() || j.is_number_unsigned()) {
      auto n = j.get<int64_t>();
      if (n < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
          (n > 0 &&
           static_cast<uint64_t>(n) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
        ctx.fail("integer " + std::to_string(n) + " out of range");
      v = static_cast<T>(n);
    } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
      double d = j.get<double>();
      // Compared as doubles: casting an out-of-range double is undefined.
      if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) &&
            d <= static_cast<double>(std::numeric_limits<T>::max())))
        ctx.fail("integer " + j.dump() + " out of range");
      v = static_cast<T>(d);
    } else {
      ctx.fail(std::string("expected an integer, found ") + json::typeName(j));
    }
  }
  static Json write(T v, SaveContext&) { return v; }
};

namespace detail {
// A designer number as T: one that does not fit (1e308 in a float) is refused, never
// left to turn into infinity. The parser never yields infinity itself, so an infinite
// value comes from copying a live object (an unbreakable joint) and is kept.
template <class T>
T finiteNumber(const Json& j, LoadContext& ctx) {
  double d = j.get<double>();
  if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
    ctx.fail("expected a finite number, found " + j.dump());
  return static_cast<T>(d);
}
}  // namespace detail

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void read(const Json& j, T& v, LoadContext& ctx) {
    if (!j.is_number()) ctx.fail(std::string("expected a number, found ") + json::typeName(j));
    v = detail::finiteNumber<T>(j, ctx);
  }
  static Json write(T v, SaveContext&) {
    if constexpr (std::is_same_v<T, float>)
      return json::fromFloat(v);
    else
      return v;
  }
};

template <>
struct FieldCodec<std::string> {
  static void read(const Json& j, std::string& v, LoadContext& ctx) {
    if (!j.is_string()) ctx.fail(std::string("expected a string, found ") + json::typeName(j));
    v = j.get<std::string>();
  }
  static Json write(const std::string& v, SaveContext&) { return v; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void read(const Json& j, E& v, LoadContext& ctx) {
    if (j.is_number_integer()) {
      v = static_cast<E>(j.get<int64_t>());
      return;
    }
    if constexpr (EnumNames<E>::defined) {
      if (j.is_string()) {
        auto s = j.get<std::string>();
        for (const auto& [name, value] : EnumNames<E>::list())
          if (name == s) {
            v = value;
            return;
          }
        ctx.fail("unknown value \"" + s + "\"");
      }
    }
    ctx.fail(std::string("expected an enumeration value, found ") + json::typeName(j));
  }
  static Json write(E v, SaveContext&) {
    if (auto name = enumName(v)) return std::string(*name);
    return static_cast<int64_t>(v);
  }
};

namespace detail {
inline void readFloats(const Json& j, float* out, size_t minCount, size_t maxCount,
                       LoadContext& ctx) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
    ctx.fail("expected an array of " + std::to_string(minCount) +
             (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers, found " +
             json::typeName(j));
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) ctx.fail("expected numbers in the array");
    out[i] = finiteNumber<float>(j[i], ctx);
  }
}
inline Json writeFloats(const float* v, size_t n) {
  Json a = Json::array();
  for (size_t i = 0; i < n; ++i) a.push_back(json::fromFloat(v[i]));
  return a;
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
  static void read(const Json& j, Vec2& v, LoadContext& ctx) {
    float f[2]{};
    detail::readFloats(j, f, 2, 2, ctx);
    v = Vec2{f[0], f[1]};
  }
  static Json write(const Vec2& v, SaveContext&) {
    float f[2]{v.x, v.y};
    return detail::writeFloats(f, 2);
  }
};

template <>
struct FieldCodec<Vec3> {
  static void read(const Json& j, Vec3& v, LoadContext& ctx) {
    float f[3]{};
    detail::readFloats(j, f, 3, 3, ctx);
    v = Vec3{f[0], f[1], f[2]};
  }
  static Json write(const Vec3& v, SaveContext&) {
    float f[3]{v.x, v.y, v.z};
    return detail::writeFloats(f, 3);
  }
};

template <>
struct FieldCodec<Vec4> {
  static void read(const Json& j, Vec4& v, LoadContext& ctx) {
    float f[4]{};
    detail::readFloats(j, f, 4, 4, ctx);
    v = Vec4{f[0], f[1], f[2], f[3]};
  }
  static Json write(const Vec4& v, SaveContext&) {
    float f[4]{v.x, v.y, v.z, v.w};
    return detail::writeFloats(f, 4);
  }
};

// Rotations: three Euler angles in degrees, or a quaternion [x, y, z, w].
template <>
struct FieldCodec<Quat> {
  static void read(const Json& j, Quat& v, LoadContext& ctx) {
    float f[4]{};
    detail::readFloats(j, f, 3, 4, ctx);
    v = j.size() == 3 ? Quat::euler(f[0], f[1], f[2]) : Quat{f[0], f[1], f[2], f[3]};
  }
  static Json write(const Quat& v, SaveContext&) {
    float f[4]{v.x, v.y, v.z, v.w};
    return detail::writeFloats(f, 4);
  }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  static void read(const Json& j, Color& v, LoadContext& ctx);
  static Json write(const Color& v, SaveContext&) {
    float f[4]{v.r, v.g, v.b, v.a};
    return detail::writeFloats(f, 4);
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
    if (!j.is_array()) ctx.fail(std::string("expected an array, found ") + json::typeName(j));
    v.clear();
    v.resize(j.size());
    // Elements are stable only once the vector is sized: references fix up into them.
    for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::read(j[i], v[i], ctx);
  }
  static Json write(const std::vector<T>& v, SaveContext& ctx) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldCodec<T>::write(e, ctx));
    return a;
  }
};

Json writeObjectRef(const SceneObject* target, SaveContext& ctx);

template <>
struct FieldCodec<Ref<SceneObject>> {
  static void read(const Json& j, Ref<SceneObject>& v, LoadContext& ctx) {
    v.reset();
    ctx.resolveObject(j, [&v](SceneObject* o) { v = Ref<SceneObject>(o); });
  }
  static Json write(const Ref<SceneObject>& v, SaveContext& ctx) {
    return writeObjectRef(v.get(), ctx);
  }
};

Component* findComponentForRef(SceneObject* o, const Json& j, const TypeInfo& wanted,
                               LoadContext& ctx);

// A reference to a component: the object's component of the field's type, or
// the one named by "component".
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void read(const Json& j, Ref<T>& v, LoadContext& ctx) {
    v.reset();
    ctx.resolveObject(j, [&v, j, &ctx](SceneObject* o) {
      if (!o) return;
      if (Component* c = findComponentForRef(o, j, typeInfo<T>(), ctx))
        v = Ref<T>(dynamic_cast<T*>(c));
    });
  }
  static Json write(const Ref<T>& v, SaveContext& ctx) {
    if (!v) return nullptr;
    Json out = writeObjectRef(&v->object(), ctx);
    out["component"] = v->type().name;
    return out;
  }
};

template <>
struct FieldCodec<TemplateRef> {
  static void read(const Json& j, TemplateRef& v, LoadContext& ctx);
  static Json write(const TemplateRef& v, SaveContext&) {
    return v.name.empty() ? Json(nullptr) : Json(v.name);
  }
};

template <>
struct FieldCodec<EventList> {
  static void read(const Json& j, EventList& v, LoadContext& ctx);
  static Json write(const EventList& v, SaveContext& ctx);
};

template <>
struct FieldCodec<Json> {
  static void read(const Json& j, Json& v, LoadContext&) { v = j; }
  static Json write(const Json& v, SaveContext&) { return v; }
};

// Records (plain structs with VG_TYPE) nest as objects of their fields.
void readRecordFields(const TypeInfo& type, void* self, const Json& j, LoadContext& ctx,
                      bool strict);
Json writeRecordFields(const TypeInfo& type, const void* self, SaveContext& ctx);

template <class T>
struct FieldCodec<T, std::enable_if_t<Registered<T> && !std::is_base_of_v<Component, T>>> {
  static void read(const Json& j, T& v, LoadContext& ctx) {
    if (!j.is_object()) ctx.fail(std::string("expected an object, found ") + json::typeName(j));
    readRecordFields(T::staticType(), &v, j, ctx, true);
  }
  static Json write(const T& v, SaveContext& ctx) {
    return writeRecordFields(T::staticType(), &v, ctx);
  }
};

// Direct copies of field values, giving what FieldCodec's write and read
// give. A type without one (no specialisation here) is copied through its data form.
template <class T, class = void>
struct FieldCopy {
  static constexpr bool direct = false;
};

template <class T>
struct FieldCopy<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>>> {
  static constexpr bool direct = true;
  static void copy(T& dst, const T& src, CloneContext& ctx) {
    // The reader takes integers as 64-bit signed numbers.
    if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T> && sizeof(T) >= sizeof(int64_t))
      if (src > static_cast<T>(std::numeric_limits<int64_t>::max())) ctx.refuse();
    if constexpr (std::is_same_v<T, float>)
      dst = src;
    else
      dst = src;
  }
};

template <class T>
struct FieldCopy<T, std::enable_if_t<std::is_same_v<T, std::string> || std::is_same_v<T, Json>>> {
  static constexpr bool direct = true;
  static void copy(T& dst, const T& src, CloneContext&) { dst = src; }
};

template <>
struct FieldCopy<Vec2> {
  static constexpr bool direct = true;
  static void copy(Vec2& dst, const Vec2& src, CloneContext&) { dst = Vec2{src.x, src.y}; }
};

template <>
struct FieldCopy<Vec3> {
  static constexpr bool direct = true;
  static void copy(Vec3& dst, const Vec3& src, CloneContext&) { dst = src; }
};

template <>
struct FieldCopy<Vec4> {
  static constexpr bool direct = true;
  static void copy(Vec4& dst, const Vec4& src, CloneContext&) {
    dst = Vec4{src.x, src.y, src.z, src.w};
  }
};

template <>
struct FieldCopy<Quat> {
  static constexpr bool direct = true;
  static void copy(Quat& dst, const Quat& src, CloneContext&) { dst = src; }
};

template <>
struct FieldCopy<Color> {
  static constexpr bool direct = true;
  static void copy(Color& dst, const Color& src, CloneContext&) {
    dst = Color{src.r, src.g, src.b, src.a};
  }
};

template <class T>
struct FieldCopy<std::vector<T>, std::enable_if_t<FieldCopy<T>::direct>> {
  static constexpr bool direct = true;
  static void copy(std::vector<T>& dst, const std::vector<T>& src, CloneContext& ctx) {
    // Fresh elements, as the reader makes: members that are not fields keep their defaults.
    dst.clear();
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) FieldCopy<T>::copy(dst[i], src[i], ctx);
  }
};

template <>
struct FieldCopy<Ref<SceneObject>> {
  static constexpr bool direct = true;
  static void copy(Ref<SceneObject>& dst, const Ref<SceneObject>& src, CloneContext& ctx) {
    dst = Ref<SceneObject>(ctx.map(src.get()));
  }
};

// The reader takes a component reference as the object's first component of
// the referenced component's type.
Component* findComponentForCopy(const Component& original, const TypeInfo& wanted,
                                CloneContext& ctx);

template <class T>
struct FieldCopy<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static constexpr bool direct = true;
  static void copy(Ref<T>& dst, const Ref<T>& src, CloneContext& ctx) {
    dst.reset();
    if (!src) return;
    if (Component* c = findComponentForCopy(*src, typeInfo<T>(), ctx))
      dst = Ref<T>(dynamic_cast<T*>(c));
  }
};

template <>
struct FieldCopy<TemplateRef> {
  static constexpr bool direct = true;
  static void copy(TemplateRef& dst, const TemplateRef& src, CloneContext& ctx);
};

template <>
struct FieldCopy<EventList> {
  static constexpr bool direct = true;
  static void copy(EventList& dst, const EventList& src, CloneContext& ctx);
};

void copyRecordFields(const TypeInfo& type, void* dst, const void* src, CloneContext& ctx);

template <class T>
struct FieldCopy<T, std::enable_if_t<Registered<T> && !std::is_base_of_v<Component, T>>> {
  static constexpr bool direct = true;
  static void copy(T& dst, const T& src, CloneContext& ctx) {
    copyRecordFields(T::staticType(), &dst, &src, ctx);
  }
};

namespace detail {
template <class P>
bool argTo(const MethodArg& arg, P& out) {
  using D = std::decay_t<P>;
  if constexpr (std::is_same_v<D, bool>) {
    if (auto* b = std::get_if<bool>(&arg)) return out = *b, true;
    if (auto* i = std::get_if<int>(&arg)) return out = *i != 0, true;
  } else if constexpr (std::is_enum_v<D> || std::is_integral_v<D>) {
    if (auto* i = std::get_if<int>(&arg)) return out = static_cast<D>(*i), true;
    if (auto* f = std::get_if<float>(&arg)) return out = static_cast<D>(*f), true;
  } else if constexpr (std::is_floating_point_v<D>) {
    if (auto* f = std::get_if<float>(&arg)) return out = static_cast<D>(*f), true;
    if (auto* i = std::get_if<int>(&arg)) return out = static_cast<D>(*i), true;
  } else if constexpr (std::is_same_v<D, std::string>) {
    if (auto* s = std::get_if<std::string>(&arg)) return out = *s, true;
  } else if constexpr (std::is_pointer_v<D> &&
                       std::is_base_of_v<Component, std::remove_pointer_t<D>>) {
    // An object stands for its component of the parameter's type.
    if (auto* o = std::get_if<Object*>(&arg)) {
      if (!*o) return out = nullptr, true;
      if (auto* so = dynamic_cast<SceneObject*>(*o))
        out = so->getComponent<std::remove_pointer_t<D>>();
      else
        out = dynamic_cast<D>(*o);
      return out != nullptr;
    }
  } else if constexpr (std::is_pointer_v<D>) {
    if (auto* o = std::get_if<Object*>(&arg)) {
      out = dynamic_cast<D>(*o);
      return out != nullptr || *o == nullptr;
    }
  }
  return false;
}
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // Takes over the fields and methods of a registered base type.
  template <class B>
  TypeBuilder& inherit() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo& base = B::staticType();
    info_.base = &base;
    for (const FieldInfo& f : base.fields) {
      FieldInfo copy{f.name, nullptr, nullptr, nullptr};
      copy.read = [r = f.read](void* self, const Json& j, LoadContext& ctx) {
        r(static_cast<B*>(static_cast<T*>(self)), j, ctx);
      };
      copy.write = [w = f.write](const void* self, Json& out, SaveContext& ctx) {
        w(static_cast<const B*>(static_cast<const T*>(self)), out, ctx);
      };
      if (f.copy)
        copy.copy = [c = f.copy](void* dst, const void* src, CloneContext& ctx) {
          c(static_cast<B*>(static_cast<T*>(dst)),
            static_cast<const B*>(static_cast<const T*>(src)), ctx);
        };
      info_.fields.push_back(std::move(copy));
    }
    for (const MethodInfo& m : base.methods) {
      info_.methods.push_back({m.name, [c = m.call](void* self, const MethodArg& a) {
                                 return c(static_cast<B*>(static_cast<T*>(self)), a);
                               }});
    }
    if (info_.executionOrder == 0) info_.executionOrder = base.executionOrder;
    return *this;
  }

  template <class M, class C>
  TypeBuilder& field(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
    FieldInfo f;
    f.name = name;
    f.read = [member](void* self, const Json& j, LoadContext& ctx) {
      FieldCodec<M>::read(j, static_cast<T*>(self)->*member, ctx);
    };
    f.write = [member](const void* self, Json& out, SaveContext& ctx) {
      out = FieldCodec<M>::write(static_cast<const T*>(self)->*member, ctx);
    };
    if constexpr (FieldCopy<M>::direct)
      f.copy = [member](void* dst, const void* src, CloneContext& ctx) {
        FieldCopy<M>::copy(static_cast<T*>(dst)->*member, static_cast<const T*>(src)->*member, ctx);
      };
    for (auto& existing : info_.fields)
      if (existing.name == f.name) {
        existing = std::move(f);
        return *this;
      }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class R, class C>
  TypeBuilder& method(const char* name, R (C::*fn)()) {
    addMethod(name, [fn](void* self, const MethodArg&) {
      (static_cast<T*>(self)->*fn)();
      return true;
    });
    return *this;
  }

  template <class R, class C, class P>
  TypeBuilder& method(const char* name, R (C::*fn)(P)) {
    addMethod(name, [fn](void* self, const MethodArg& arg) {
      std::decay_t<P> value{};
      if (!detail::argTo(arg, value)) return false;
      (static_cast<T*>(self)->*fn)(value);
      return true;
    });
    return *this;
  }

  // Later calls in a frame run in ascending order; the default is 0.
  TypeBuilder& executionOrder(int order) {
    info_.executionOrder = order;
    return *this;
  }

 private:
  void addMethod(const char* name, std::function<bool(void*, const MethodArg&)> call) {
    for (auto& m : info_.methods)
      if (m.name == name) {
        m.call = std::move(call);
        return;
      }
    info_.methods.push_back({name, std::move(call)});
  }
  TypeInfo& info_;
};

template <class T>
const TypeInfo& TypeRegistry::build(const char* name) {
  auto* info = new TypeInfo();  // lives for the process, like the registry
  info->name = name;
  info->id = typeid(T);
  if constexpr (std::is_base_of_v<Component, T>) {
    info->isComponent = true;
    info->calls = detail::callMask<T>();
    info->fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
    if constexpr (!std::is_abstract_v<T>)
      info->create = [] { return std::unique_ptr<Component>(new T()); };
  }
  TypeBuilder<T> builder(*info);
  T::describe(builder);
  instance().add(info);
  return *info;
}

}  // namespace vg

#define VG_CONCAT_INNER(a, b) a##b
#define VG_CONCAT(a, b) VG_CONCAT_INNER(a, b)

// Defines Class::staticType() and registers the type under Name at start-up.
#define VG_REGISTER(Class, Name)                                                \
  const ::vg::TypeInfo& Class::staticType() {                                   \
    static const ::vg::TypeInfo& info = ::vg::TypeRegistry::build<Class>(Name); \
    return info;                                                                \
  }                                                                             \
  [[maybe_unused]] static const bool VG_CONCAT(vgRegistered_, __COUNTER__) =    \
      (Class::staticType(), true);
