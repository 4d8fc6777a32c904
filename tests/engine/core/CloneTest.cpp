// Instantiation copies trees directly (ObjectCloner); each copy must equal the
// one made through the data form (saveObjectTree, then the loader).
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/ObjectCloner.h"
#include "engine/core/ObjectLoader.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/testing/TestWorld.h"

namespace {

// The values have a gap and do not start at 0, so a copy that went by position in the list would
// show.
enum class Gear { Low = 1, High = 5 };
enum class Raw : uint8_t { A = 0 };  // no names: written as a number

struct Inner {
  VG_TYPE(Inner)
 public:
  int n = 0;
  vg::Ref<vg::SceneObject> who;
  std::vector<float> xs;
  int scratch = 0;  // not a field
};
void Inner::describe(vg::TypeBuilder<Inner>& b) {
  // scratch is left out on purpose: a copy must reset it to 0, whichever way the copy is made.
  b.field("n", &Inner::n).field("who", &Inner::who).field("xs", &Inner::xs);
}
VG_REGISTER(Inner, "CloneTest.Inner")

struct Outer {
  VG_TYPE(Outer)
 public:
  Inner inner;
  std::vector<Inner> list;
  // The default is not empty, so an empty label in the original shows whether a copy really
  // carries it over.
  std::string label = "outer";
};
void Outer::describe(vg::TypeBuilder<Outer>& b) {
  b.field("inner", &Outer::inner).field("list", &Outer::list).field("label", &Outer::label);
}
VG_REGISTER(Outer, "CloneTest.Outer")

class Kinds : public vg::Component {
  VG_TYPE(Kinds)
 public:
  bool Flag = false;
  int8_t Small = 0;
  uint16_t Word = 0;
  int Count = 0;
  int64_t Big = 0;
  uint64_t Huge = 0;
  float Speed = 0.0f;
  double Precise = 0.0;
  std::string Label;
  Gear Mode = Gear::Low;
  Raw Code = Raw::A;
  vg::Vec2 V2;
  vg::Vec3 V3;
  vg::Vec4 V4;
  vg::Quat Turn = vg::Quat::identity();
  vg::Color Tint;
  std::vector<int> Steps;
  std::vector<std::string> Names;
  std::vector<vg::Vec3> Points;
  std::vector<vg::Ref<vg::SceneObject>> Objects;
  // The references differ in where they lead: Target inside the tree, Away outside it, Gone to an
  // object destroyed before copying.
  vg::Ref<vg::SceneObject> Target;
  vg::Ref<vg::SceneObject> Away;
  vg::Ref<vg::SceneObject> Gone;
  vg::Ref<Kinds> Buddy;
  // Points to a component outside the copied tree, while Buddy points to one inside it.
  vg::Ref<Kinds> Far;
  vg::TemplateRef Spawn;
  vg::EventList OnPoke;
  Outer Nested;
  vg::Json Extra;
  int runtime = 0;  // engine-side state, not a field

  // Does nothing; it is here so that event calls have a registered method to name.
  void Poke(int) {}
  void Say(std::string) {}
};
void Kinds::describe(vg::TypeBuilder<Kinds>& b) {
  b.field("Flag", &Kinds::Flag)
      .field("Small", &Kinds::Small)
      .field("Word", &Kinds::Word)
      .field("Count", &Kinds::Count)
      .field("Big", &Kinds::Big)
      .field("Huge", &Kinds::Huge)
      .field("Speed", &Kinds::Speed)
      .field("Precise", &Kinds::Precise)
      .field("Label", &Kinds::Label)
      .field("Mode", &Kinds::Mode)
      .field("Code", &Kinds::Code)
      .field("V2", &Kinds::V2)
      .field("V3", &Kinds::V3)
      .field("V4", &Kinds::V4)
      .field("Turn", &Kinds::Turn)
      .field("Tint", &Kinds::Tint)
      .field("Steps", &Kinds::Steps)
      .field("Names", &Kinds::Names)
      .field("Points", &Kinds::Points)
      .field("Objects", &Kinds::Objects)
      .field("Target", &Kinds::Target)
      .field("Away", &Kinds::Away)
      .field("Gone", &Kinds::Gone)
      .field("Buddy", &Kinds::Buddy)
      .field("Far", &Kinds::Far)
      .field("Spawn", &Kinds::Spawn)
      .field("OnPoke", &Kinds::OnPoke)
      .field("Nested", &Kinds::Nested)
      .field("Extra", &Kinds::Extra);
  // The event calls in the test tree name these methods by string. A call to a name the component
  // does not register is refused, as a later test shows.
  b.method("Poke", &Kinds::Poke).method("Say", &Kinds::Say);
}
VG_REGISTER(Kinds, "CloneTest.Kinds")

// Inherited fields, one redeclared.
class MoreKinds : public Kinds {
  VG_TYPE(MoreKinds)
 public:
  float Extra2 = 0.0f;
};
void MoreKinds::describe(vg::TypeBuilder<MoreKinds>& b) {
  // Brings in the fields of Kinds. Count is then described a second time, so a copy has to cope
  // with a field that appears in both places.
  b.inherit<Kinds>();
  b.field("Extra2", &MoreKinds::Extra2).field("Count", &MoreKinds::Count);
}
VG_REGISTER(MoreKinds, "CloneTest.MoreKinds")

// A field type with a codec of its own and no direct copy.
struct Opaque {
  int v = 0;
};

}  // namespace

VG_ENUM(Gear, {"Low", Gear::Low}, {"High", Gear::High})

template <>
struct vg::FieldCodec<Opaque> {
  // Halves what write doubles, so 21 is saved as 42 and read back as 21. A copy that mixed the two
  // forms would show as 42 or 10.
  static void read(const Json& j, Opaque& o, LoadContext&) { o.v = j.get<int>() / 2; }
  static Json write(const Opaque& o, SaveContext&) { return o.v * 2; }
};

namespace {

// Pairs the field without a direct copy with a reference, so the way through the data form must
// also repoint references.
class Sealed : public vg::Component {
  VG_TYPE(Sealed)
 public:
  Opaque Value;
  vg::Ref<vg::SceneObject> Target;
};
void Sealed::describe(vg::TypeBuilder<Sealed>& b) {
  b.field("Value", &Sealed::Value).field("Target", &Sealed::Target);
}
VG_REGISTER(Sealed, "CloneTest.Sealed")

std::vector<std::string> gCalls;

class Tracer : public vg::Component {
  VG_TYPE(Tracer)
 public:
  std::string Mark;
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void onDisable() override { note("disable"); }

 private:
  // Where the object stands when called: the whole tree must be in its scene by then.
  void note(const char* what) {
    // The root is looked up anew at every call, so the note shows how complete the tree was at
    // that moment.
    vg::SceneObject& root = object().transform().root().object();
    gCalls.push_back(std::string(what) + " " + object().path() + "." + Mark +
                     " scene=" + object().scene()->name() +
                     " rootChildren=" + std::to_string(root.transform().childCount()) +
                     " sameScene=" + (root.scene() == object().scene() ? "1" : "0"));
  }
};
void Tracer::describe(vg::TypeBuilder<Tracer>& b) {
  b.field("Mark", &Tracer::Mark);
}
VG_REGISTER(Tracer, "CloneTest.Tracer")

vg::SceneObject* childOf(vg::SceneObject* parent, const char* name) {
  // The child is created in its parent's scene, then hung under the parent.
  vg::SceneObject* o = parent->scene()->createObject(name);
  o->transform().setParent(&parent->transform(), false);
  return o;
}

// The saved forms of two copies, as a patch from one to the other: empty when equal.
vg::Json differences(const vg::SceneObject& a, const vg::SceneObject& b) {
  // The result is a patch, so a failing test prints which values differ instead of two whole
  // trees.
  return vg::Json::diff(vg::saveObjectTree(a), vg::saveObjectTree(b));
}

size_t indexOf(const vg::Component* c) {
  // No component gives SIZE_MAX, which cannot be confused with the index of a real one.
  if (!c) return SIZE_MAX;
  const auto& list = c->object().components();
  return static_cast<size_t>(
      std::find_if(list.begin(), list.end(), [c](const auto& u) { return u.get() == c; }) -
      list.begin());
}

// A template with every field kind, references into and out of the tree,
// inactive objects and disabled components.
struct KindsTree {
  vg::SceneObject* root;
  vg::SceneObject* arm;
  vg::SceneObject* hand;
  vg::SceneObject* road;
  Kinds* rootKinds;
  Kinds* handKinds;
  Kinds* handSecond;
  MoreKinds* roadKinds;

  explicit KindsTree(vg::TestWorld& world) {
    vg::Templates& templates = world.engine().templates();
    // Created first, because the Spawn reference below names it and an unknown template name is
    // refused when copying.
    templates.create("Crate");
    root = templates.create("Rig");
    root->setTag("Player");
    // Tag, layer and transform all differ from a new object's, so losing one of them shows up in
    // the comparison.
    root->setLayer(vg::layers::nameToLayer("Character"));
    root->transform().setLocalPosition({1, 2, 3});
    root->transform().setLocalRotation(vg::Quat::euler(10, 20, 30));
    root->transform().setLocalScale({2, 2, 0.5f});
    arm = childOf(root, "Arm");
    arm->setActive(false);
    arm->setLayer(5);
    hand = childOf(arm, "Hand with a name longer than the short-string buffer");
    // Negative zero and a value below the normal float range are easily lost when a number passes
    // through text.
    hand->transform().setLocalPosition({0.1f, -0.0f, 1e-40f});
    // The one float whose shortest text, read as a double, narrows to its neighbour.
    const float odd = std::bit_cast<float>(0x15ae43fdu);
    hand->transform().setLocalScale({odd, 1, -odd});
    road = world.create("Road");
    // A MoreKinds stands outside the tree. It is later stored in a reference to Kinds, so
    // references to a derived type are covered too.
    roadKinds = road->addComponent<MoreKinds>();
    vg::SceneObject* gone = world.create("Gone");

    rootKinds = root->addComponent<Kinds>();
    // A disabled component on an inactive object: both states have to be copied, and independently
    // of each other.
    auto* more = arm->addComponent<MoreKinds>();
    more->setEnabled(false);
    more->Extra2 = odd;
    more->Count = -4;
    more->Buddy = rootKinds;
    handKinds = hand->addComponent<Kinds>();
    // A second component of the same type on one object, so a reference to it can be told from a
    // reference to the first.
    handSecond = hand->addComponent<Kinds>();
    handSecond->Count = 2;
    root->addComponent<Tracer>()->Mark = "m";

    Kinds& k = *rootKinds;
    k.Flag = true;
    // The integer fields get values at or near the ends of their ranges, where a conversion to a
    // narrower or signed type would break.
    k.Small = -128;
    k.Word = 65535;
    k.Count = -7;
    k.Big = std::numeric_limits<int64_t>::min();
    // The largest value the data form accepts for an unsigned field; a later test shows that the
    // unsigned maximum is refused.
    k.Huge = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    k.Speed = 0.1f;
    k.Precise = 1.0 / 3.0;
    k.Label = "Ёлка, a label longer than sixteen bytes";
    k.Mode = Gear::High;
    // 7 has no enumerator, which is allowed here because the enum is written as a number.
    k.Code = static_cast<Raw>(7);
    k.V2 = {1.5f, -odd};
    k.V3 = {3.4e38f, -0.0f, 1e-40f};
    k.V4 = {1, 2, 3, 4};
    k.Turn = {0.1f, 0.2f, 0.3f, 0.9f};  // not unit length: kept as it is
    k.Tint = {0.2f, 0.4f, 0.6f, 0.8f};
    k.Steps = {1, 2, 3};
    k.Names = {"a", "", "a longer name than the buffer holds"};
    k.Points = {{1, 2, 3}, {4, 5, 6}};
    // One reference inside the tree, one outside and one empty, in an order that the copy has to
    // keep.
    k.Objects = {vg::Ref<vg::SceneObject>(hand), vg::Ref<vg::SceneObject>(road), {}};
    k.Target = arm;
    k.Away = road;
    k.Gone = gone;
    k.Buddy =
        handSecond;  // the data form reads a component reference as the object's first of the type
    k.Far = roadKinds;
    k.Spawn = vg::TemplateRef("Crate");
    // The calls vary the target (inside, outside, none), the component name (given or empty) and
    // the argument: int, float, string, bool, an object, or nothing.
    k.OnPoke.calls = {
        {vg::Ref<vg::SceneObject>(hand), "CloneTest.Kinds", "Poke", 3, {}},
        {vg::Ref<vg::SceneObject>(road), "", "Poke", odd, {}},
        {{}, "", "Say", std::string("hi"), {}},
        {vg::Ref<vg::SceneObject>(hand), "", "Poke", {}, vg::Ref<vg::SceneObject>(arm)},
        {vg::Ref<vg::SceneObject>(arm), "", "Poke", true, vg::Ref<vg::SceneObject>(road)},
        {vg::Ref<vg::SceneObject>(arm), "", "Poke", static_cast<vg::Object*>(road), {}},
    };
    // A listener added in code is not one of the six stored calls, so the count in a copy stays at
    // six.
    k.OnPoke.addListener([] {});
    k.Nested.inner.n = 5;
    k.Nested.inner.who = hand;
    k.Nested.inner.xs = {0.5f, 0.25f};
    k.Nested.inner.scratch = 9;
    k.Nested.list.resize(2);
    k.Nested.list[0].who = road;
    k.Nested.list[1].n = 8;
    // A reference back to the root from within a list inside a nested struct, the deepest place
    // where one must be repointed.
    k.Nested.list[1].who = root;
    k.Nested.list[1].scratch = 9;
    k.Nested.label = "";
    k.Extra = vg::Json{{"a", 1}, {"b", {0.1, "x", nullptr}}};
    k.runtime = 42;

    // Destroyed last, after Gone was set, so the template holds a reference to an object that no
    // longer exists.
    world.engine().destroyImmediate(gone);
  }
};

vg::SceneObject* holderIn(vg::TestWorld& world, const char* name) {
  // Objects created through the templates stay dormant, so copies placed under one run none of
  // their callbacks.
  return world.engine().templates().create(name);
}

TEST(Clone, EveryFieldKindCopiesAsItsDataFormDoes) {
  vg::TestWorld world;
  KindsTree t(world);
  // An empty result means that the cloner declined. Without this check, the direct path could fall
  // back to the data form and the comparison would prove nothing.
  EXPECT_FALSE(vg::ObjectCloner::clone(*t.root).empty());  // copied directly, not through data
  vg::Templates& templates = world.engine().templates();
  vg::SceneObject* holder = holderIn(world, "Holder");
  // No position or rotation is given, so the root's own placement is copied too.
  vg::SceneObject* direct = templates.instantiate(*t.root, &holder->transform(), nullptr, nullptr);
  vg::SceneObject* data =
      templates.instantiateThroughData(*t.root, &holder->transform(), nullptr, nullptr);
  ASSERT_NE(direct, nullptr);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(direct->name(), "Rig(Clone)");
  EXPECT_EQ(differences(*direct, *data), vg::Json::array());

  // What the saved form cannot show: state that is not a field, and which
  // component of an object a reference picks.
  for (vg::SceneObject* copy : {direct, data}) {
    // Both copies are checked, since these points are about what the two ways have in common.
    auto* k = copy->getComponent<Kinds>();
    EXPECT_EQ(k->runtime, 0);
    EXPECT_EQ(k->Nested.inner.scratch, 0);
    EXPECT_EQ(k->Nested.list[1].scratch, 0);
    EXPECT_EQ(k->OnPoke.calls.size(), 6u);
    // The original pointed at the second Kinds of the hand, index 1. Both copies must choose the
    // first, index 0.
    EXPECT_EQ(indexOf(k->Buddy.get()), 0u);
    // Call 4 had both a plain argument and an object argument. The object wins and the plain value
    // is dropped; call 5, which held a raw object pointer as its argument, ends up without one.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(k->OnPoke.calls[4].arg));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(k->OnPoke.calls[5].arg));
    // A float must stay a float and not come back as an integer or another number type.
    EXPECT_TRUE(std::holds_alternative<float>(k->OnPoke.calls[1].arg));
  }
  EXPECT_EQ(direct->getComponent<Kinds>()->Turn, data->getComponent<Kinds>()->Turn);
}

TEST(Clone, ReferencesInsideTheTreePointIntoTheCopyAndOthersStay) {
  vg::TestWorld world;
  KindsTree t(world);
  vg::SceneObject* copy =
      world.engine().instantiate(*t.root, vg::Vec3{0, 0, 9}, vg::Quat::identity());
  ASSERT_NE(copy, nullptr);
  vg::SceneObject* arm = &copy->transform().child(0)->object();
  vg::SceneObject* hand = &arm->transform().child(0)->object();
  // The arm has to be a new object before the comparisons with it can mean anything.
  ASSERT_NE(arm, t.arm);
  auto* k = copy->getComponent<Kinds>();
  EXPECT_EQ(k->Target.get(), arm);
  EXPECT_EQ(k->Away.get(), t.road);
  EXPECT_EQ(k->Gone.get(), nullptr);
  // getComponent gives the first Kinds of the hand, the same choice that the data form makes.
  EXPECT_EQ(k->Buddy.get(), hand->getComponent<Kinds>());
  EXPECT_EQ(k->Far.get(), t.roadKinds);
  // A reference from a child up to the root has to be repointed as well, though the root is copied
  // before its children are reached.
  EXPECT_EQ(arm->getComponent<MoreKinds>()->Buddy.get(), k);
  ASSERT_EQ(k->Objects.size(), 3u);
  EXPECT_EQ(k->Objects[0].get(), hand);
  EXPECT_EQ(k->Objects[1].get(), t.road);
  EXPECT_EQ(k->Objects[2].get(), nullptr);
  EXPECT_EQ(k->Nested.inner.who.get(), hand);
  EXPECT_EQ(k->Nested.list[0].who.get(), t.road);
  // The template's root maps to the root of the copy.
  EXPECT_EQ(k->Nested.list[1].who.get(), copy);
  const auto& calls = k->OnPoke.calls;
  EXPECT_EQ(calls[0].target.get(), hand);
  EXPECT_EQ(calls[1].target.get(), t.road);
  EXPECT_EQ(calls[2].target.get(), nullptr);
  EXPECT_EQ(calls[3].argObject.get(), arm);
  EXPECT_EQ(calls[4].argObject.get(), t.road);
  // The original is untouched.
  EXPECT_EQ(t.rootKinds->Target.get(), t.arm);
  EXPECT_EQ(t.rootKinds->Buddy.get(), t.handSecond);

  // A copy of a subtree: what lies above it is outside.
  vg::SceneObject* armCopy = world.engine().instantiate(*t.arm);
  ASSERT_NE(armCopy, nullptr);
  EXPECT_EQ(armCopy->name(), "Arm(Clone)");
  EXPECT_EQ(armCopy->transform().parent(), nullptr);
  // Now the root lies outside what was copied, so Buddy keeps pointing at the original component
  // instead of becoming null.
  EXPECT_EQ(armCopy->getComponent<MoreKinds>()->Buddy.get(), t.rootKinds);
}

TEST(Clone, EveryShippedTemplateCopiesAsItsDataFormDoes) {
  namespace fs = std::filesystem;
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  vg::Templates& templates = world.engine().templates();
  vg::SceneObject* holder = holderIn(world, "CloneTest.Holder");
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(VIGIL_RESOURCE_DIR) / "Templates")) {
    // Other files in the folder are passed over; the name of a template is its file name without
    // the extension.
    if (entry.path().extension() != ".json") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    vg::SceneObject* proto = templates.get(name);
    ASSERT_NE(proto, nullptr);
    // Every shipped template must be copied directly, so one with a field the cloner cannot handle
    // fails here.
    EXPECT_FALSE(vg::ObjectCloner::clone(*proto).empty());
    vg::SceneObject* direct = templates.instantiate(*proto, &holder->transform(), nullptr, nullptr);
    vg::SceneObject* data =
        templates.instantiateThroughData(*proto, &holder->transform(), nullptr, nullptr);
    ASSERT_NE(direct, nullptr);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(direct->name(), name + "(Clone)");
    EXPECT_EQ(differences(*direct, *data), vg::Json::array());
    // Both copies are removed at once, so the holder does not fill up as the loop goes on.
    world.engine().destroyImmediate(direct);
    world.engine().destroyImmediate(data);
    ++checked;
  }
  // Guards against passing without testing anything, should the folder be nearly empty or the
  // filter match too little.
  EXPECT_GE(checked, 10);
  EXPECT_EQ(world.log().count(vg::LogLevel::Error), 0);
}

// A tree whose objects note their calls: an inactive child, a disabled
// component, and a grandchild.
vg::SceneObject* tracedTree(vg::TestWorld& world, bool rootActive) {
  vg::SceneObject* root = world.engine().templates().create("Unit");
  root->setActive(rootActive);
  root->addComponent<Tracer>()->Mark = "a";
  vg::SceneObject* off = childOf(root, "Off");
  off->setActive(false);
  off->addComponent<Tracer>()->Mark = "b";
  vg::SceneObject* lamp = childOf(root, "Lamp");
  lamp->addComponent<Tracer>()->Mark = "c";
  lamp->addComponent<Tracer>()->Mark = "d";
  // Disables "c", the first of the lamp's two tracers, so an enabled and a disabled component sit
  // side by side on an active object.
  lamp->getComponents<Tracer>()[0]->setEnabled(false);
  childOf(lamp, "Bulb")->addComponent<Tracer>()->Mark = "e";
  return root;
}

TEST(Clone, CallsAndPlacementMatchTheDataForm) {
  enum Parent { None, Live, Dormant };
  struct Case {
    const char* name;
    Parent parent;
    bool placed;  // position and rotation given
    bool rootActive;
  } cases[] = {
      {"at the root", None, false, true},
      {"placed at the root", None, true, true},
      {"under a live parent, placed", Live, true, true},
      {"under a dormant parent", Dormant, true, true},
      {"inactive root", None, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vg::TestWorld world;
    vg::SceneObject* proto = tracedTree(world, c.rootActive);
    vg::SceneObject* live = world.create("Parent");
    // The live parent is moved and turned, so a mix-up of local and world placement would change
    // the result.
    live->transform().setPosition({5, 0, 0});
    live->transform().setRotation(vg::Quat::euler(0, 90, 0));
    vg::SceneObject* dormant = holderIn(world, "Holder");
    vg::Transform* parent = c.parent == Live      ? &live->transform()
                            : c.parent == Dormant ? &dormant->transform()
                                                  : nullptr;
    const vg::Vec3 position{1, 2, 3};
    const vg::Quat rotation = vg::Quat::euler(0, 45, 0);
    // Everything a run leaves behind, stored by value so that it outlives the destroyed copy.
    struct Result {
      std::vector<std::string> calls;
      vg::Json tree;
      std::string scene;
      vg::Vec3 position;
      vg::Quat rotation;
    };
    auto run = [&](bool direct) {
      // The list is shared by all tracers, so it must be emptied or the second run would begin
      // with the calls of the first.
      gCalls.clear();
      vg::Templates& templates = world.engine().templates();
      // Null pointers stand for "not given" and leave the placement to the template.
      const vg::Vec3* p = c.placed ? &position : nullptr;
      const vg::Quat* q = c.placed ? &rotation : nullptr;
      vg::SceneObject* copy = direct ? templates.instantiate(*proto, parent, p, q)
                                     : templates.instantiateThroughData(*proto, parent, p, q);
      // start comes with the next frame, after awake and enable, so one frame is needed to have
      // all three in the list.
      world.frames(1);
      // Taken before the copy is destroyed. Destroying it adds disable notes, which would
      // otherwise end up in the result.
      Result r{gCalls, vg::saveObjectTree(*copy), copy->scene()->name(),
               copy->transform().position(), copy->transform().rotation()};
      world.engine().destroyImmediate(copy);
      return r;
    };
    Result direct = run(true);
    Result data = run(false);
    // Both the calls and their order must agree, and each note carries the state of the tree at
    // that moment.
    EXPECT_EQ(direct.calls, data.calls);
    EXPECT_EQ(vg::Json::diff(direct.tree, data.tree), vg::Json::array());
    EXPECT_EQ(direct.scene, data.scene);
    EXPECT_EQ(direct.position, data.position);
    EXPECT_EQ(direct.rotation, data.rotation);
    if (c.parent == None && c.rootActive) {
      // The whole tree is in the scene before the first awake; the inactive
      // child and the disabled component stay asleep.
      const std::string at = " scene=" + direct.scene + " rootChildren=2 sameScene=1";
      // Parents come before children, and awake is followed at once by enable for the same
      // component. The starts come afterwards, in the same order. The disabled "c" wakes but is
      // neither enabled nor started, and "b" under the inactive child does not appear.
      EXPECT_EQ(direct.calls,
                (std::vector<std::string>{
                    "awake Unit(Clone).a" + at, "enable Unit(Clone).a" + at,
                    "awake Unit(Clone)/Lamp.c" + at, "awake Unit(Clone)/Lamp.d" + at,
                    "enable Unit(Clone)/Lamp.d" + at, "awake Unit(Clone)/Lamp/Bulb.e" + at,
                    "enable Unit(Clone)/Lamp/Bulb.e" + at, "start Unit(Clone).a" + at,
                    "start Unit(Clone)/Lamp.d" + at, "start Unit(Clone)/Lamp/Bulb.e" + at}));
    } else if (c.parent == Dormant || !c.rootActive) {
      // No component wakes under a dormant parent or in an inactive tree, not even after a frame.
      EXPECT_TRUE(direct.calls.empty());
    }
  }
}

TEST(Clone, WhatCannotBeCopiedDirectlyGoesThroughTheDataForm) {
  vg::TestWorld world;
  vg::Templates& templates = world.engine().templates();
  vg::SceneObject* holder = holderIn(world, "Holder");

  // A field type with a codec of its own: the copy is the data form's.
  vg::SceneObject* sealed = templates.create("Sealed");
  vg::SceneObject* inside = childOf(sealed, "Inside");
  auto* s = sealed->addComponent<Sealed>();
  s->Value.v = 21;
  s->Target = inside;
  // One field without a direct copy is enough for the cloner to decline the whole tree.
  EXPECT_TRUE(vg::ObjectCloner::clone(*sealed).empty());
  vg::SceneObject* copy = templates.instantiate(*sealed, &holder->transform(), nullptr, nullptr);
  ASSERT_NE(copy, nullptr);
  // 21 comes back only if write and read have each run once.
  EXPECT_EQ(copy->getComponent<Sealed>()->Value.v, 21);
  EXPECT_EQ(copy->getComponent<Sealed>()->Target.get(), &copy->transform().child(0)->object());

  // Values the data form refuses: no copy either way, and the same message.
  struct Case {
    const char* name;
    // Spoils a single value of an otherwise default component, so a refusal can be put down to
    // that value.
    std::function<void(Kinds&)> set;
  } cases[] = {
      {"unsigned beyond the signed range",
       [](Kinds& k) { k.Huge = std::numeric_limits<uint64_t>::max(); }},
      {"unknown template", [](Kinds& k) { k.Spawn = vg::TemplateRef("NoSuchTemplate"); }},
      {"unknown call component",
       [](Kinds& k) {
         // The call has no target, yet its component name is still checked.
         k.OnPoke.calls.push_back({{}, "NoSuchType", "Poke", {}, {}});
       }},
      {"call component without the method",
       [](Kinds& k) {
         // Here the component type exists and only the method name is unknown.
         k.OnPoke.calls.push_back({{}, "CloneTest.Kinds", "Nope", {}, {}});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vg::SceneObject* proto = templates.create(std::string("Bad ") + c.name);
    c.set(*proto->addComponent<Kinds>());
    EXPECT_TRUE(vg::ObjectCloner::clone(*proto).empty());
    // Cleared after the cloner was asked directly, so the log holds only what instantiate itself
    // reports.
    world.log().clear();
    EXPECT_EQ(templates.instantiate(*proto, &holder->transform(), nullptr, nullptr), nullptr);
    // Copied out before the log is cleared again for the second way.
    std::vector<vg::LogEntry> directLog = world.log().entries();
    world.log().clear();
    EXPECT_EQ(templates.instantiateThroughData(*proto, &holder->transform(), nullptr, nullptr),
              nullptr);
    // One message each: falling back from the direct copy must not add a report of its own.
    ASSERT_EQ(directLog.size(), 1u);
    ASSERT_EQ(world.log().entries().size(), 1u);
    EXPECT_EQ(directLog[0].message, world.log().entries()[0].message);
  }
}

}  // namespace
