#pragma once
// Designer and save fields of type std::map<std::string, T>: a JSON object of
// key -> value. Include it (after Reflect.h) in the source that describes such a field.
#include <map>
#include <string>

#include "engine/core/Reflect.h"

namespace vg {

template <class T>
struct FieldCodec<std::map<std::string, T>> {
  static void read(const Json& j, std::map<std::string, T>& v, LoadContext& ctx) {
    if (!j.is_object()) ctx.fail(std::string("expected an object, found ") + json::typeName(j));
    v.clear();
    for (auto it = j.begin(); it != j.end(); ++it)
      FieldCodec<T>::read(it.value(), v[it.key()], ctx);
  }
  static Json write(const std::map<std::string, T>& v, SaveContext& ctx) {
    Json o = Json::object();
    for (const auto& [k, e] : v) o[k] = FieldCodec<T>::write(e, ctx);
    return o;
  }
};

}  // namespace vg
