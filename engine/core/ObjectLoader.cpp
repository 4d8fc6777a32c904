/*
 * Turns JSON into scene objects and back. build makes one object per entry, from scratch or from a
 * template, and recurses through applyObject for children, while applyComponents fills component
 * fields through their codecs. References are resolved in stages: a ref id waits for finish and a
 * path waits for resolveLate, so callers run build, finish and resolveLate in that order.
 * LoadContext holds the current file, object, component and field, from which errors get their
 * location. saveObjectTree writes the same form, and build uses it to instantiate templates.
 */
#include "engine/core/ObjectLoader.h"

#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"

namespace vg {

// ---- LoadContext -----------------------------------------------------------

std::string LoadContext::where() const {
  // Empty parts are left out, as in "a.json: object 'Car': field 'layer'".
  std::string w = file.empty() ? "<data>" : file;
  if (!object.empty()) w += ": object '" + object + "'";
  if (!component.empty()) w += ": component '" + component + "'";
  if (!field.empty()) w += ": field '" + field + "'";
  return w;
}

// Callers rely on this not returning: argFromJson ends with it, and build uses proto right after
// the null check.
void LoadContext::fail(const std::string& what) const {
  throw DataError(where() + ": " + what);
}

// Calls assign at once, later or, for null, not at all, so the field keeps its value. When several
// keys are present, ref wins over instance and instance over path.
void LoadContext::resolveObject(const Json& j, std::function<void(SceneObject*)> assign) {
  if (j.is_null()) return;
  if (!j.is_object()) fail(std::string("expected a reference object, found ") + json::typeName(j));
  // Taken now, because the context will describe another object or field by the time a deferred
  // callback runs.
  std::string here = where();
  if (auto it = j.find("ref"); it != j.end()) {
    if (!it->is_string()) fail("\"ref\" must be a string");
    std::string id = it->get<std::string>();
    // The id may belong to an object built later, so the lookup waits for finish. The callback
    // keeps this, so the context must outlive it.
    fixups.push_back([this, id, here, assign] {
      SceneObject* o = findLocal ? findLocal(id) : nullptr;
      if (!o) throw DataError(here + ": reference to missing object '" + id + "'");
      assign(o);
    });
  } else if (auto it2 = j.find("instance"); it2 != j.end()) {
    auto* o = dynamic_cast<SceneObject*>(Object::findById(it2->get<int64_t>()));
    assign(o);  // a destroyed original reads as empty
  } else if (auto it3 = j.find("path"); it3 != j.end()) {
    if (!it3->is_string()) fail("\"path\" must be a string");
    std::string path = it3->get<std::string>();
    // Unlike the ref callback, this one does not keep this, because late callbacks are handed to
    // the outer loader and outlive a template's context. A missing path is logged and assigns null
    // instead of stopping the load.
    late.push_back([path, here, assign] {
      SceneObject* o = Engine::current().find(path);
      if (!o) log::error(here + ": no object at path '" + path + "'");
      assign(o);
    });
  } else {
    fail("expected {\"ref\": id} or {\"path\": path}");
  }
}

// A target inside the saved tree gives a ref. Other targets get their instance id, a per-process
// counter that leads nowhere once the target is destroyed or the program restarts.
Json writeObjectRef(const SceneObject* target, SaveContext& ctx) {
  if (!target) return nullptr;
  std::string local = ctx.localId ? ctx.localId(target) : std::string();
  if (!local.empty()) return Json{{"ref", local}};
  return Json{{"instance", target->instanceId()}};
}

// o must not be null. A named component type narrows the lookup, but the component found must
// still be a wanted one.
Component* findComponentForRef(SceneObject* o, const Json& j, const TypeInfo& wanted,
                               LoadContext& ctx) {
  const TypeInfo* type = &wanted;
  if (auto it = j.find("component"); it != j.end() && it->is_string()) {
    type = TypeRegistry::instance().find(it->get<std::string>());
    if (!type)
      throw DataError(ctx.where() + ": unknown component type '" + it->get<std::string>() + "'");
  }
  Component* c = o->getComponent(*type);
  if (!c || !c->type().isA(wanted))
    throw DataError(ctx.where() + ": object '" + o->name() + "' has no " + wanted.name);
  return c;
}

void FieldCodec<Color>::read(const Json& j, Color& v, LoadContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // Called only after the check below, so stoi sees two hex digits. "#FF8000" is read at 1, 3
    // and 5 as 255, 128 and 0, giving 1, about 0.502 and 0, with alpha 1.
    auto hex = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
        s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
      ctx.fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
    v = Color{hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
    return;
  }
  // Alpha starts at 1 for arrays of three numbers.
  float f[4]{0, 0, 0, 1};
  detail::readFloats(j, f, 3, 4, ctx);
  v = Color{f[0], f[1], f[2], f[3]};
}

void FieldCodec<TemplateRef>::read(const Json& j, TemplateRef& v, LoadContext& ctx) {
  if (j.is_null()) {
    v.name.clear();
    return;
  }
  if (!j.is_string()) ctx.fail(std::string("expected a template name, found ") + json::typeName(j));
  v.name = j.get<std::string>();
  if (!Engine::current().templates().exists(v.name)) ctx.fail("unknown template '" + v.name + "'");
}

namespace {
MethodArg argFromJson(const Json& j, LoadContext& ctx) {
  if (j.is_null()) return {};
  if (j.is_boolean()) return j.get<bool>();
  // Tested before is_number, which is true for integers too: 1 becomes an int and 1.0 a float.
  if (j.is_number_integer()) {
    int i = 0;
    FieldCodec<int>::read(j, i, ctx);
    return i;
  }
  if (j.is_number()) return detail::finiteNumber<float>(j, ctx);
  if (j.is_string()) return j.get<std::string>();
  ctx.fail("an event argument must be a boolean, number or string");
}
Json argToJson(const MethodArg& a) {
  if (auto* b = std::get_if<bool>(&a)) return *b;
  if (auto* i = std::get_if<int>(&a)) return *i;
  if (auto* f = std::get_if<float>(&a)) return json::fromFloat(*f);
  if (auto* s = std::get_if<std::string>(&a)) return *s;
  // Reached for an empty argument and for an Object pointer, which the plain form cannot hold.
  return nullptr;
}
}  // namespace

// An event list: [ { "target": {"ref": "id"}, "component": "Type", "method": "Name", "arg": 1 } ]
void FieldCodec<EventList>::read(const Json& j, EventList& v, LoadContext& ctx) {
  if (!j.is_array())
    ctx.fail(std::string("expected an array of calls, found ") + json::typeName(j));
  v.calls.clear();
  // Sized once before the loop, because the callbacks below keep references to the elements, which
  // would dangle if the vector grew. For the same reason the list must stay in place until finish
  // and resolveLate have run.
  v.calls.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& e = j[i];
    if (!e.is_object() || !e.contains("method") || !e["method"].is_string())
      ctx.fail("each call needs a \"method\" name");
    EventCall& call = v.calls[i];
    call.method = e["method"].get<std::string>();
    if (e.contains("component")) {
      if (!e["component"].is_string()) ctx.fail("\"component\" must be a type name");
      call.component = e["component"].get<std::string>();
      const TypeInfo* t = TypeRegistry::instance().find(call.component);
      if (!t) ctx.fail("unknown component type '" + call.component + "'");
      if (!t->findMethod(call.method))
        ctx.fail(call.component + " has no method '" + call.method + "'");
    }
    if (e.contains("arg")) {
      if (e["arg"].is_object())
        ctx.resolveObject(e["arg"],
                          [&call](SceneObject* o) { call.argObject = Ref<SceneObject>(o); });
      else
        call.arg = argFromJson(e["arg"], ctx);
    }
    if (e.contains("target")) {
      ctx.resolveObject(e["target"],
                        [&call](SceneObject* o) { call.target = Ref<SceneObject>(o); });
    }
  }
}

Json FieldCodec<EventList>::write(const EventList& v, SaveContext& ctx) {
  Json a = Json::array();
  for (const auto& c : v.calls) {
    Json e = Json::object();
    e["target"] = writeObjectRef(c.target.get(), ctx);
    if (!c.component.empty()) e["component"] = c.component;
    e["method"] = c.method;
    // A live object argument wins over the plain one; if it has been destroyed, arg is written
    // when set.
    if (c.argObject)
      e["arg"] = writeObjectRef(c.argObject.get(), ctx);
    else if (!std::holds_alternative<std::monostate>(c.arg))
      e["arg"] = argToJson(c.arg);
    a.push_back(std::move(e));
  }
  return a;
}

// Nested records extend the field path: key "power" inside field "engine" is reported as
// "engine.power". Unless strict is set, unknown keys are skipped.
void readRecordFields(const TypeInfo& type, void* self, const Json& j, LoadContext& ctx,
                      bool strict) {
  std::string saved = ctx.field;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "$type") continue;
    const FieldInfo* f = type.findField(it.key());
    if (!f) {
      if (strict) {
        ctx.field = saved.empty() ? it.key() : saved + "." + it.key();
        ctx.fail("unknown field");
      }
      continue;
    }
    ctx.field = saved.empty() ? it.key() : saved + "." + it.key();
    f->read(self, it.value(), ctx);
  }
  ctx.field = saved;
}

Json writeRecordFields(const TypeInfo& type, const void* self, SaveContext& ctx) {
  Json out = Json::object();
  for (const FieldInfo& f : type.fields) {
    Json v;
    f.write(self, v, ctx);
    out[f.name] = std::move(v);
  }
  return out;
}

// ---- ObjectLoader ----------------------------------------------------------

ObjectLoader::ObjectLoader(Engine& engine, Scene& target, std::string file)
    : engine_(engine), target_(target) {
  ctx_.file = std::move(file);
  // Sees only the ids of this loader, so a template's ids cannot clash with the file's. The lambda
  // keeps this, so the loader must not move.
  ctx_.findLocal = [this](const std::string& id) -> SceneObject* {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
  };
}

namespace {
const std::unordered_set<std::string>& objectKeys() {
  static const std::unordered_set<std::string> keys{
      "id",       "name",  "tag",        "layer",    "active",   "position",
      "rotation", "scale", "components", "children", "template", "overrides"};
  return keys;
}
}  // namespace

SceneObject* ObjectLoader::build(const Json& entry, Transform* parent) {
  ctx_.object = entry.is_object() && entry.contains("name") && entry["name"].is_string()
                    ? entry["name"].get<std::string>()
                    : std::string();
  ctx_.component.clear();
  ctx_.field.clear();
  if (!entry.is_object())
    ctx_.fail(std::string("expected an object entry, found ") + json::typeName(entry));
  for (auto it = entry.begin(); it != entry.end(); ++it)
    if (!objectKeys().count(it.key())) {
      ctx_.field = it.key();
      ctx_.fail("unknown key");
    }

  SceneObject* o = nullptr;
  if (auto t = entry.find("template"); t != entry.end()) {
    if (!t->is_string()) ctx_.fail("\"template\" must be a template name");
    std::string name = t->get<std::string>();
    SceneObject* proto = engine_.templates().get(name);
    if (!proto) ctx_.fail("unknown template '" + name + "'");
    ObjectLoader sub(engine_, target_, "template " + name);
    // The template is saved to JSON and built again as a fresh tree, under the same parent and in
    // the same scene. The separate loader gives that tree an id table of its own.
    o = sub.build(saveObjectTree(*proto), parent);
    // Must run before sub is destroyed, since its fixups use sub's context and ids.
    sub.finish();
    for (auto& l : sub.late_) late_.push_back(std::move(l));
    if (ctx_.object.empty()) ctx_.object = o->name();
    // The entry's own values go over the template's, then the overrides go over those of the named
    // children.
    applyObject(entry, *o, false);
    if (auto ov = entry.find("overrides"); ov != entry.end()) applyOverrides(*ov, *o);
  } else {
    if (entry.contains("overrides")) {
      ctx_.field = "overrides";
      ctx_.fail("only an instance of a template takes overrides");
    }
    auto owned = std::make_unique<SceneObject>(ctx_.object.empty() ? "Object" : ctx_.object);
    o = owned.get();
    if (parent) {
      o->transform_.parent_ = parent;
      parent->children_.push_back(&o->transform_);
    }
    target_.adopt(std::move(owned));
    applyObject(entry, *o, true);
  }
  return o;
}

// Only the keys present in entry change the object, so the same code fills new objects, template
// instances and overridden children. With isNew false, component entries update existing
// components before adding new ones.
void ObjectLoader::applyObject(const Json& entry, SceneObject& o, bool isNew) {
  auto get = [&](const char* key) -> const Json* {
    auto it = entry.find(key);
    return it == entry.end() ? nullptr : &*it;
  };
  auto readField = [&](const char* key, auto& out) {
    ctx_.field = key;
    FieldCodec<std::decay_t<decltype(out)>>::read(*get(key), out, ctx_);
    ctx_.field.clear();
  };
  if (const Json* id = get("id")) {
    if (!id->is_string()) {
      ctx_.field = "id";
      ctx_.fail("must be a string");
    }
    // emplace keeps the first object and reports false for a repeated id. Overrides pass here as
    // well, so an entry can give an id to a child of a template and refer to it.
    if (!ids_.emplace(id->get<std::string>(), &o).second) {
      ctx_.field = "id";
      ctx_.fail("duplicate id '" + id->get<std::string>() + "'");
    }
  }
  if (get("name")) {
    std::string n;
    readField("name", n);
    o.setName(n);
  }
  if (get("tag")) {
    std::string tag;
    readField("tag", tag);
    o.setTag(tag);
  }
  if (const Json* l = get("layer")) {
    ctx_.field = "layer";
    if (l->is_string()) {
      int layer = layers::nameToLayer(l->get<std::string>());
      if (layer < 0) ctx_.fail("unknown layer \"" + l->get<std::string>() + "\"");
      o.setLayer(layer);
    } else if (l->is_number_integer() && l->get<int64_t>() >= 0 &&
               l->get<int64_t>() < layers::kCount) {
      o.setLayer(static_cast<int>(l->get<int64_t>()));
    } else {
      ctx_.fail("expected a layer name or a number 0-31");
    }
    ctx_.field.clear();
  }
  if (get("active")) {
    bool a = true;
    readField("active", a);
    o.activeSelf_ = a;  // dormant: no calls yet
  }
  if (get("position")) {
    Vec3 p;
    readField("position", p);
    o.transform().setLocalPosition(p);
  }
  if (get("rotation")) {
    Quat q;
    readField("rotation", q);
    o.transform().setLocalRotation(q);
  }
  if (get("scale")) {
    Vec3 s;
    readField("scale", s);
    o.transform().setLocalScale(s);
  }
  if (const Json* comps = get("components")) applyComponents(*comps, o, !isNew);
  if (const Json* children = get("children")) {
    if (!children->is_array()) {
      ctx_.field = "children";
      ctx_.fail("expected an array of object entries");
    }
    // build overwrites ctx_.object with each child's name, so it is put back for later errors.
    std::string self = ctx_.object;
    for (const Json& child : *children) build(child, &o.transform());
    ctx_.object = self;
  }
}

void ObjectLoader::applyOverrides(const Json& overrides, SceneObject& root) {
  ctx_.field = "overrides";
  if (!overrides.is_object()) ctx_.fail("expected an object of child paths");
  const std::string self = ctx_.object;
  for (auto it = overrides.begin(); it != overrides.end(); ++it) {
    Transform* child = root.transform().find(it.key());
    ctx_.field = "overrides";
    if (!child) ctx_.fail("the template has no child \"" + it.key() + "\"");
    if (!it->is_object()) ctx_.fail("expected an object entry for \"" + it.key() + "\"");
    // An override edits a child in place; these keys would build new objects or start another
    // level of overrides.
    for (const char* key : {"template", "children", "overrides"})
      if (it->contains(key)) ctx_.fail(std::string("\"") + key + "\" cannot be overridden");
    // Errors then name the child by its path, such as "Car/Door" for key "Door" in "Car".
    ctx_.object = self + "/" + it.key();
    ctx_.field.clear();
    applyObject(*it, child->object(), false);
  }
  ctx_.object = self;
}

void ObjectLoader::applyComponents(const Json& list, SceneObject& o, bool merge) {
  if (!list.is_array()) {
    ctx_.field = "components";
    ctx_.fail("expected an array of components");
  }
  std::unordered_map<const TypeInfo*, int> seen;  // nth component of a type, for overrides
  for (const Json& entry : list) {
    ctx_.component.clear();
    ctx_.field.clear();
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
      ctx_.fail("each component needs a \"type\"");
    std::string typeName = entry["type"].get<std::string>();
    ctx_.component = typeName;
    for (auto it = entry.begin(); it != entry.end(); ++it)
      if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields") {
        ctx_.field = it.key();
        ctx_.fail("unknown key");
      }
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    if (!type || !type->isComponent) ctx_.fail("unknown component type");
    Component* c = nullptr;
    if (merge) {
      // The nth entry of a type updates the nth existing component of exactly that type. If the
      // object has two of type A, three A entries change the first, change the second and add a
      // third.
      int nth = seen[type]++;
      for (const auto& existing : o.components())
        if (&existing->type() == type && nth-- == 0) {
          c = existing.get();
          break;
        }
    }
    if (!c) {
      if (!type->create) ctx_.fail("component type is abstract");
      c = o.attach(type->create(), *type, type->calls);
    }
    if (auto en = entry.find("enabled"); en != entry.end()) {
      if (!en->is_boolean()) {
        ctx_.field = "enabled";
        ctx_.fail("expected a boolean");
      }
      c->enabled_ = en->get<bool>();
    }
    if (auto fields = entry.find("fields"); fields != entry.end()) {
      if (!fields->is_object()) {
        ctx_.field = "fields";
        ctx_.fail("expected an object of field values");
      }
      // Field readers take an untyped pointer, so they must get the one fromComponent gives, not
      // the Component pointer itself.
      void* self = type->fromComponent(c);
      for (auto it = fields->begin(); it != fields->end(); ++it) {
        ctx_.field = it.key();
        const FieldInfo* f = type->findField(it.key());
        if (!f) ctx_.fail("unknown field");
        f->read(self, it.value(), ctx_);
      }
    }
    ctx_.component.clear();
    ctx_.field.clear();
  }
}

void ObjectLoader::finish() {
  // Fixups may add more (nested records): run until none are left.
  while (!ctx_.fixups.empty()) {
    // Moved out first, so callbacks can add to ctx_.fixups without disturbing the loop over the
    // vector.
    auto batch = std::move(ctx_.fixups);
    ctx_.fixups.clear();
    for (auto& f : batch) f();
  }
  for (auto& l : ctx_.late) late_.push_back(std::move(l));
  ctx_.late.clear();
}

// Call it once the objects that paths may name are in place; a path not found then stays empty.
void ObjectLoader::resolveLate() {
  auto batch = std::move(late_);
  late_.clear();
  for (auto& f : batch) f();
}

// ---- saving ----------------------------------------------------------------

namespace {
void collect(const SceneObject& o, std::unordered_map<const SceneObject*, std::string>& ids) {
  // The size before the insertion is the number, so ids run in preorder: the root is #0, its first
  // child #1, that child's first child #2.
  ids.emplace(&o, "#" + std::to_string(ids.size()));
  for (const Transform* c : o.transform().children()) collect(c->object(), ids);
}

Json saveObject(const SceneObject& o,
                const std::unordered_map<const SceneObject*, std::string>& ids, SaveContext& ctx) {
  Json e = Json::object();
  e["id"] = ids.at(&o);
  e["name"] = o.name();
  e["tag"] = o.tag();
  e["layer"] = o.layer();
  e["active"] = o.activeSelf();
  const Transform& t = o.transform();
  e["position"] = FieldCodec<Vec3>::write(t.localPosition(), ctx);
  e["rotation"] = FieldCodec<Quat>::write(t.localRotation(), ctx);
  e["scale"] = FieldCodec<Vec3>::write(t.localScale(), ctx);
  Json comps = Json::array();
  for (const auto& c : o.components()) {
    // Dead components are left out, so a tree built from the data does not bring them back.
    if (!c->alive()) continue;
    const TypeInfo& type = c->type();
    Json ce = Json::object();
    ce["type"] = type.name;
    ce["enabled"] = c->enabled();
    ce["fields"] = writeRecordFields(type, type.fromComponent(c.get()), ctx);
    comps.push_back(std::move(ce));
  }
  e["components"] = std::move(comps);
  if (t.childCount() > 0) {
    Json children = Json::array();
    for (const Transform* c : t.children()) children.push_back(saveObject(c->object(), ids, ctx));
    e["children"] = std::move(children);
  }
  return e;
}
}  // namespace

Json saveObjectTree(const SceneObject& root) {
  std::unordered_map<const SceneObject*, std::string> ids;
  collect(root, ids);
  SaveContext ctx;
  // An empty answer makes writeObjectRef fall back to the instance id. ids is held by reference,
  // which works because ctx does not leave this function.
  ctx.localId = [&ids](const SceneObject* o) {
    auto it = ids.find(o);
    return it == ids.end() ? std::string() : it->second;
  };
  return saveObject(root, ids, ctx);
}

}  // namespace vg
