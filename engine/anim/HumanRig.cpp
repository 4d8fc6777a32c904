/*
 * Keeps one table of humanoid bones and derives everything else from it: the live object tree, the
 * JSON template and the lookup of placeholders by body slot. The live path creates objects bone by
 * bone in table order, while the JSON path recurses from the first entry through parent names.
 * Both give a bone with a slot a box child named after it with "_geo", and the slot lookup later
 * finds the boxes by that name. A change to how boxes are made has to go into both paths to keep
 * the two trees alike.
 */
#include "engine/anim/HumanRig.h"

#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace vg {

// Order matters here. A parent must come before its children, because build looks for it among the
// bones already made, and metarig must stay first, because build returns the first object and
// templateJson starts from it. Offsets add up down the tree: a foot ends at 0.95 - 0.05 - 0.42 -
// 0.42 = 0.06 above metarig.
const std::vector<RigBone>& HumanRig::bones() {
  // Metres; the figure faces +z, its left is -x. Sizes are placeholder boxes.
  static const std::vector<RigBone> list = {
      {"metarig", nullptr, {0, 0, 0}, {0, 0, 0}, nullptr},
      {"hips", "metarig", {0, kHipsHeight, 0}, {0.30f, 0.14f, 0.18f}, "Torso"},
      {"spine", "hips", {0, 0.10f, 0}, {0.28f, 0.22f, 0.16f}, "Torso"},
      {"chest", "spine", {0, 0.20f, 0}, {0.36f, 0.26f, 0.20f}, "Torso"},
      {"neck", "chest", {0, 0.24f, 0}, {0.08f, 0.08f, 0.08f}, "Head"},
      {"head", "neck", {0, 0.08f, 0}, {0.20f, 0.24f, 0.22f}, "Head"},
      {"shoulder.L", "chest", {-0.06f, 0.19f, 0}, {0.12f, 0.07f, 0.08f}, "Torso"},
      {"upper_arm.L", "shoulder.L", {-0.13f, 0, 0}, {0.09f, 0.28f, 0.09f}, "Arms"},
      {"forearm.L", "upper_arm.L", {0, -0.28f, 0}, {0.08f, 0.26f, 0.08f}, "Arms"},
      {"hand.L", "forearm.L", {0, -0.26f, 0}, {0.07f, 0.16f, 0.04f}, "Hands"},
      {"shoulder.R", "chest", {0.06f, 0.19f, 0}, {0.12f, 0.07f, 0.08f}, "Torso"},
      {"upper_arm.R", "shoulder.R", {0.13f, 0, 0}, {0.09f, 0.28f, 0.09f}, "Arms"},
      {"forearm.R", "upper_arm.R", {0, -0.28f, 0}, {0.08f, 0.26f, 0.08f}, "Arms"},
      {"hand.R", "forearm.R", {0, -0.26f, 0}, {0.07f, 0.16f, 0.04f}, "Hands"},
      {"thigh.L", "hips", {-0.10f, -0.05f, 0}, {0.13f, 0.42f, 0.13f}, "Legs"},
      {"shin.L", "thigh.L", {0, -0.42f, 0}, {0.10f, 0.42f, 0.10f}, "Legs"},
      {"foot.L", "shin.L", {0, -0.42f, 0}, {0.10f, 0.06f, 0.16f}, "Feet"},
      {"toe.L", "foot.L", {0, -0.03f, 0.12f}, {0.09f, 0.04f, 0.07f}, "Feet"},
      {"thigh.R", "hips", {0.10f, -0.05f, 0}, {0.13f, 0.42f, 0.13f}, "Legs"},
      {"shin.R", "thigh.R", {0, -0.42f, 0}, {0.10f, 0.42f, 0.10f}, "Legs"},
      {"foot.R", "shin.R", {0, -0.42f, 0}, {0.10f, 0.06f, 0.16f}, "Feet"},
      {"toe.R", "foot.R", {0, -0.03f, 0.12f}, {0.09f, 0.04f, 0.07f}, "Feet"},
  };
  return list;
}

namespace {

// Callers check that the slot is not null before they come here. Feet, like an unknown slot, take
// the last colour.
const char* slotColor(std::string_view slot) {
  if (slot == "Head" || slot == "Hands") return "#E0B090";
  if (slot == "Torso") return "#3A6EA5";
  if (slot == "Arms") return "#3A6EA5";
  if (slot == "Legs") return "#2F3640";
  return "#1E1E1E";
}

// The placeholder sits half way to the bone's first child, or on the bone for a leaf.
Vec3 geometryCentre(const RigBone& b) {
  // The first child in table order decides. The hips list spine before the thighs, so their box
  // sits at y 0.05; upper_arm.L has forearm.L at -0.28, so its box sits at -0.14.
  for (const auto& c : HumanRig::bones())
    if (c.parent && std::string_view(c.parent) == b.name) return c.offset * 0.5f;
  return Vec3::zero();
}

Json vec(const Vec3& v) {
  return Json::array({json::fromFloat(v.x), json::fromFloat(v.y), json::fromFloat(v.z)});
}

// The data twin of addGeometry: same name, position, size, primitive and colour.
Json geometryEntry(const RigBone& b) {
  Vec3 c = geometryCentre(b);
  return Json{
      {"name", std::string(b.name) + "_geo"},
      {"tag", "Untagged"},
      {"position", vec(c)},
      {"scale", vec(b.size)},
      {"components",
       Json::array({Json{{"type", "MeshRenderer"},
                         {"fields", {{"primitive", "Box"}, {"color", slotColor(b.slot)}}}}})}};
}

// Recurses by scanning the whole table for entries that name this bone as parent. The box, if
// there is one, goes in ahead of the child bones, and a bone with neither gets no "children" key.
Json boneEntry(const RigBone& b, bool geometry) {
  Json e{{"name", b.name}, {"position", vec(b.offset)}};
  Json children = Json::array();
  if (geometry && b.slot) children.push_back(geometryEntry(b));
  for (const auto& c : HumanRig::bones())
    if (c.parent && std::string_view(c.parent) == b.name)
      children.push_back(boneEntry(c, geometry));
  if (!children.empty()) e["children"] = children;
  return e;
}

void addGeometry(SceneObject& bone, const RigBone& b) {
  Scene* scene = bone.scene();
  if (!scene) return;
  SceneObject* geo = scene->createObject(std::string(b.name) + "_geo");
  geo->transform().setParent(&bone.transform(), false);
  geo->transform().setLocalPosition(geometryCentre(b));
  // The size is set on the box object and not on the bone, so child bones do not inherit the
  // scale.
  geo->transform().setLocalScale(b.size);
  // The renderer is looked up by name so the rig builds even where no renderer is linked.
  if (const TypeInfo* mr = TypeRegistry::instance().find("MeshRenderer")) {
    Component* c = geo->addComponent(*mr);
    LoadContext ctx;
    ctx.object = geo->name();
    ctx.component = "MeshRenderer";
    // Values go in through the reflected fields as JSON, so this code needs no renderer header; a
    // field that is not found is skipped.
    if (auto* f = mr->findField("primitive")) f->read(mr->fromComponent(c), Json("Box"), ctx);
    if (auto* f = mr->findField("color"))
      f->read(mr->fromComponent(c), Json(slotColor(b.slot)), ctx);
  }
}

}  // namespace

// Returns null when the parent belongs to no scene. Otherwise it makes one object per table entry,
// and an entry without a parent hangs directly under the given object.
SceneObject* HumanRig::build(SceneObject& parent, bool geometry) {
  Scene* scene = parent.scene();
  if (!scene) return nullptr;
  std::vector<SceneObject*> made;
  for (const auto& b : bones()) {
    SceneObject* o = scene->createObject(b.name);
    SceneObject* p = &parent;
    // The search covers only the bones made in this call, so another rig in the same scene with
    // equal bone names cannot be picked up by mistake.
    if (b.parent)
      for (size_t i = 0; i < made.size(); ++i)
        if (made[i]->name() == b.parent) p = made[i];
    o->transform().setParent(&p->transform(), false);
    o->transform().setLocalPosition(b.offset);
    o->setLayer(parent.layer());
    if (geometry && b.slot) addGeometry(*o, b);
    made.push_back(o);
  }
  return made.front();
}

// Results follow table order: "Arms" gives the boxes of upper_arm.L, forearm.L, upper_arm.R and
// forearm.R. A box that is not below root is left out, and an unknown slot name gives an empty
// list.
std::vector<SceneObject*> HumanRig::slot(SceneObject& root, std::string_view slotName) {
  std::vector<SceneObject*> out;
  for (const auto& b : bones()) {
    if (!b.slot || slotName != b.slot) continue;
    std::vector<Transform*> stack{&root.transform()};
    std::string geo = std::string(b.name) + "_geo";
    // Searches the tree again for each bone and stops at the first object with the box's name.
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      if (t->object().name() == geo) {
        out.push_back(&t->object());
        break;
      }
      for (Transform* c : t->children()) stack.push_back(c);
    }
  }
  return out;
}

// Wraps the tree in an outer "HumanRig" object whose one child is metarig.
std::string HumanRig::templateJson(bool geometry) {
  Json root{{"name", "HumanRig"},
            {"children", Json::array({boneEntry(bones().front(), geometry)})}};
  return root.dump(2);
}

}  // namespace vg
