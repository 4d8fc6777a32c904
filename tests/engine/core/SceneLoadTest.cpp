/*
 * Runs scene text, templates and object copies through the engine and checks which components come
 * out, with what values, and in what order they are called. Scene tests register JSON under a
 * name, load it through the scene manager and look the objects up by path. Prop offers fields of
 * many kinds to fill and writes its awake and destroy calls to the shared list gEvents, which lets
 * a test compare call order across objects. That list must be emptied once a test's own setup is
 * done, or the setup's calls count too. The Transform test at the end uses neither scenes nor
 * Prop.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/ObjectLoader.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/testing/TestWorld.h"

namespace {

// The values skip 1, so a loader that took a name's position in the VG_ENUM list for its value
// would turn "Angry" into 1, and the State check would fail.
enum class Mood { Calm = 0, Angry = 2 };

// A reflected value held inside Prop, not a component. Both defaults are nonzero, so a load that
// zeroed the struct before setting hp would show up in speed.
struct Stats {
  VG_TYPE(Stats)
 public:
  int hp = 10;
  float speed = 1.5f;
};
void Stats::describe(vg::TypeBuilder<Stats>& b) {
  b.field("hp", &Stats::hp).field("speed", &Stats::speed);
}
VG_REGISTER(Stats, "Test.Stats")

std::vector<std::string> gEvents;

// Only members named in describe can be set from a scene. poked and got are left out of it and
// change through Poke and Say, which event lists call by name.
class Prop : public vg::Component {
  VG_TYPE(Prop)
 public:
  int Count = 0;
  float Speed = 0.0f;
  std::string Label;
  Mood State = Mood::Calm;
  vg::Vec3 Offset;
  std::vector<int> Steps;
  Stats Numbers;
  vg::Ref<vg::SceneObject> Target;
  vg::Ref<Prop> Buddy;
  vg::TemplateRef Spawn;
  vg::EventList OnPoke;
  int poked = 0;
  std::string got;

  // The name is read at the moment of the call, so a copy records its own, as in "awake
  // Car(Clone)".
  void awake() override { gEvents.push_back("awake " + object().name()); }
  void onDestroy() override { gEvents.push_back("destroy " + object().name()); }
  void Poke() { ++poked; }
  void Say(std::string s) { got = std::move(s); }
};
void Prop::describe(vg::TypeBuilder<Prop>& b) {
  // These strings are the keys scene text uses. A key that is not here is refused as an unknown
  // field, as the "Cnt" case below shows, so renaming one breaks scenes at load time and not at
  // compile time.
  b.field("Count", &Prop::Count)
      .field("Speed", &Prop::Speed)
      .field("Label", &Prop::Label)
      .field("State", &Prop::State)
      .field("Offset", &Prop::Offset)
      .field("Steps", &Prop::Steps)
      .field("Numbers", &Prop::Numbers)
      .field("Target", &Prop::Target)
      .field("Buddy", &Prop::Buddy)
      .field("Spawn", &Prop::Spawn)
      .field("OnPoke", &Prop::OnPoke);
  // Event list entries find their method by these names. Say receives the entry's "arg" as its
  // string; Poke takes none.
  b.method("Poke", &Prop::Poke).method("Say", &Prop::Say);
}
VG_REGISTER(Prop, "Prop")

}  // namespace

// Ties the strings a scene may write to the enumerators. A string outside this list, such as
// "Sleepy", refuses the load.
VG_ENUM(Mood, {"Calm", Mood::Calm}, {"Angry", Mood::Angry})

namespace {

// References go by "id", not by name, and a refers to b before b appears in the text. The same
// {"ref": "b"} gives Target the object and Buddy that object's Prop, according to the field's
// type. The second OnPoke entry names no component and must still find Poke.
const char* kGoodScene = R"({
  "objects": [
    { "id": "a", "name": "A", "tag": "Player", "layer": "Character", "position": [1, 2, 3],
      "components": [ { "type": "Prop", "fields": {
          "Count": 7, "Speed": 0.25, "Label": "Ёлка", "State": "Angry", "Offset": [0, 1, 0],
          "Steps": [1, 2, 3], "Numbers": {"hp": 99}, "Target": {"ref": "b"}, "Buddy": {"ref": "b"},
          "OnPoke": [ {"target": {"ref": "b"}, "component": "Prop", "method": "Say", "arg": "hi"},
                      {"target": {"ref": "b"}, "method": "Poke"} ] } } ],
      "children": [ { "id": "b", "name": "B", "components": [ { "type": "Prop" } ] } ] },
    { "name": "Off", "active": false, "components": [ { "type": "Prop" } ] }
  ]
})";

// gEvents outlives each test, so without this clear an exact comparison could see calls left by a
// test that ran earlier in the same process.
struct SceneLoad : ::testing::Test {
  void SetUp() override { gEvents.clear(); }
};

TEST_F(SceneLoad, DesignerFieldsAndReferencesAreBound) {
  vg::TestWorld world;
  auto& sm = world.engine().scenes();
  sm.registerScene("Good", kGoodScene);
  ASSERT_TRUE(sm.loadScene("Good"));
  auto* a = world.engine().find("A");
  ASSERT_NE(a, nullptr);
  auto* p = a->getComponent<Prop>();
  EXPECT_EQ(p->Count, 7);
  EXPECT_FLOAT_EQ(p->Speed, 0.25f);
  EXPECT_EQ(p->Label, "Ёлка");
  EXPECT_EQ(p->State, Mood::Angry);
  EXPECT_EQ(p->Steps, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(p->Numbers.hp, 99);
  EXPECT_FLOAT_EQ(p->Numbers.speed, 1.5f);  // untouched fields keep their defaults
  EXPECT_EQ(a->layer(), vg::layers::nameToLayer("Character"));
  EXPECT_EQ(a->transform().position(), (vg::Vec3{1, 2, 3}));
  auto* b = world.engine().find("A/B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(p->Target.get(), b);
  EXPECT_EQ(p->Buddy.get(), b->getComponent<Prop>());
  // One invoke runs both entries of the list: Say stores "hi" in b's got, and Poke raises b's
  // poked from 0 to 1.
  p->OnPoke.invoke();
  EXPECT_EQ(b->getComponent<Prop>()->got, "hi");
  EXPECT_EQ(b->getComponent<Prop>()->poked, 1);
  // The inactive object exists but was never woken.
  EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "awake Off"), 0);
}

// Each case pairs one fault with the part of the log message that must name it. A refused load has
// to leave the world as it was, so even objects listed before the fault must not appear.
TEST_F(SceneLoad, BadFilesAreRefusedWholeWithFileObjectAndField) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"objects": [ {"name": "X", )", "syntax error"},
      {R"({"objects": [ {"name": "X", "components": [{"type": "NoSuchType"}]} ]})",
       "object 'X': component 'NoSuchType': unknown component type"},
      {R"({"objects": [ {"name": "X", "components": [{"type": "Prop", "fields": {"Cnt": 1}}]} ]})",
       "object 'X': component 'Prop': field 'Cnt': unknown field"},
      {R"({"objects": [ {"name": "X", "components": [{"type": "Prop", "fields": {"Count": "many"}}]} ]})",
       "field 'Count': expected an integer, found string"},
      {R"({"objects": [ {"name": "X", "components": [{"type": "Prop", "fields": {"Target": {"ref": "ghost"}}}]} ]})",
       "reference to missing object 'ghost'"},
      {R"({"objects": [ {"name": "X", "components": [{"type": "Prop", "fields": {"State": "Sleepy"}}]} ]})",
       "unknown value \"Sleepy\""},
      {R"({"objects": [ {"name": "X", "layer": "Nowhere"} ]})", "unknown layer"},
  };
  for (const auto& c : cases) {
    // A new world for each case keeps one case's objects and log from satisfying the checks of the
    // next.
    vg::TestWorld world;
    auto& sm = world.engine().scenes();
    sm.registerScene("Before",
                     R"({"objects": [ {"name": "Keep", "components": [{"type": "Prop"}]} ]})");
    ASSERT_TRUE(sm.loadScene("Before"));
    // Puts a valid object in front of the case's own. Each text opens with the 13 characters
    // {"objects": [ and adding 13 to the pointer drops them, leaving the object to follow First
    // and its comma. A new case must open in exactly the same way, or it is cut in the wrong
    // place.
    sm.registerScene(
        "Bad",
        std::string(R"({"objects": [ {"name": "First", "components": [{"type": "Prop"}]}, )") +
            (c.text + 13));
    // Drops what loading Before recorded, so anything in the list afterwards comes from the bad
    // load.
    gEvents.clear();
    EXPECT_FALSE(sm.loadScene("Bad")) << c.text;
    EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, c.message)) << c.message;
    // The error names the scene by a file path, although its text was registered from memory.
    EXPECT_TRUE(world.log().contains("Scenes/Bad.json")) << c.text;
    // Nothing of the bad scene was woken and the scene before it is still there.
    EXPECT_TRUE(gEvents.empty()) << c.text;
    EXPECT_NE(world.engine().find("Keep"), nullptr);
    EXPECT_EQ(world.engine().find("First"), nullptr);
  }
}

TEST_F(SceneLoad, SingleLoadUnloadsTheOldSceneBeforeTheNewOneWakes) {
  vg::TestWorld world;
  auto& sm = world.engine().scenes();
  sm.registerScene("One", R"({"objects": [ {"name": "Old", "components": [{"type": "Prop"}]} ]})");
  sm.registerScene("Two", R"({"objects": [ {"name": "New", "components": [{"type": "Prop"}]} ]})");
  std::vector<std::string> unloaded;
  // Writing to the same list as Prop puts this event in sequence with the component calls. The
  // handler reads the scene's name, so the Scene must still be alive while sceneUnloaded runs.
  sm.sceneUnloaded.add([&](vg::Scene& s) { gEvents.push_back("unloaded " + s.name()); });
  ASSERT_TRUE(sm.loadScene("One"));
  gEvents.clear();
  ASSERT_TRUE(sm.loadScene("Two"));
  // The old objects are destroyed first, then the unload is announced, and only then do the new
  // objects wake, so awake code never meets the previous scene's objects here.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"destroy Old", "unloaded One", "awake New"}));
  EXPECT_EQ(sm.activeScene()->name(), "Two");
}

TEST_F(SceneLoad, AdditiveLoadsAndObjectsKeptAcrossLoads) {
  vg::TestWorld world;
  auto& sm = world.engine().scenes();
  sm.registerScene("One", R"({"objects": [ {"name": "Keeper"}, {"name": "Plain"} ]})");
  sm.registerScene("Two", R"({"objects": [ {"name": "Extra"} ]})");
  sm.registerScene("Three", R"({"objects": []})");
  ASSERT_TRUE(sm.loadScene("One"));
  // Keeper and Plain come from the same scene, so this call is the only thing that can explain
  // their different fates below.
  sm.dontDestroyOnLoad(world.engine().find("Keeper"));
  ASSERT_TRUE(sm.loadScene("Two", vg::LoadMode::Additive));
  // An additive load brings in objects but leaves the active scene as it was.
  EXPECT_EQ(sm.activeScene()->name(), "One");
  EXPECT_NE(world.engine().find("Plain"), nullptr);
  EXPECT_NE(world.engine().find("Extra"), nullptr);
  // With no mode given, the load replaces what is there: the objects of One and of the additive
  // Two both go. Three is empty, so nothing in it could be mistaken for a leftover.
  ASSERT_TRUE(sm.loadScene("Three"));
  EXPECT_EQ(world.engine().find("Plain"), nullptr);
  EXPECT_EQ(world.engine().find("Extra"), nullptr);
  EXPECT_NE(world.engine().find("Keeper"), nullptr);
}

TEST_F(SceneLoad, AsyncLoadReportsProgressAndActivatesAfterNinetyPercent) {
  vg::TestWorld world;
  auto& sm = world.engine().scenes();
  std::string big = R"({"objects": [)";
  // Makes objects O0 to O999, enough work to spread over several frames. The comma goes before
  // each object but the first, since JSON allows none after the last.
  for (int i = 0; i < 1000; ++i)
    big += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) + "\"}";
  big += "]}";
  sm.registerScene("Big", big);
  auto op = sm.loadSceneAsync("Big");
  // Set before any frame runs. It holds the load at 0.9 however many frames pass, so the loop can
  // sample progress without the scene appearing.
  op->allowActivation = false;
  std::vector<float> progress;
  for (int i = 0; i < 10; ++i) {
    world.frames(1);
    progress.push_back(op->progress());
  }
  EXPECT_FALSE(op->isDone());
  EXPECT_FLOAT_EQ(progress.back(), 0.9f);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  // At least one sample must fall strictly between 0.1 and 0.9. A load that did all its work in a
  // single frame would jump over that range.
  EXPECT_GT(
      std::count_if(progress.begin(), progress.end(), [](float p) { return p > 0.1f && p < 0.9f; }),
      0);
  // Until activation the scene's objects cannot be found, even with loading at its 0.9 hold.
  EXPECT_EQ(world.engine().find("O5"), nullptr);
  op->allowActivation = true;
  world.frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_NE(world.engine().find("O999"), nullptr);
}

TEST_F(SceneLoad, UnknownSceneIsRefused) {
  vg::TestWorld world;
  EXPECT_FALSE(world.engine().scenes().loadScene("Nowhere"));
  EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, "Nowhere"));
}

TEST_F(SceneLoad, InstantiateCopiesTheTreeWithReferencesIntoTheCopy) {
  vg::TestWorld world;
  auto* root = world.create("Car");
  auto* wheel = world.create("Wheel", root);
  auto* outside = world.create("Road");
  auto* p = root->addComponent<Prop>();
  // Car points at its own child, so the copy must point at the copied wheel. Wheel points at Road,
  // which is not part of the copied tree, and that target must survive unchanged.
  p->Target = wheel;
  p->Buddy = wheel->addComponent<Prop>();
  p->Count = 3;
  auto* q = wheel->getComponent<Prop>();
  q->Target = outside;
  // Discards what the originals recorded, leaving only the copy's calls for the last check.
  gEvents.clear();
  vg::SceneObject* copy =
      world.engine().instantiate(*root, vg::Vec3{5, 0, 0}, vg::Quat::identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Car(Clone)");
  auto* cp = copy->getComponent<Prop>();
  vg::SceneObject* copyWheel = &copy->transform().child(0)->object();
  EXPECT_EQ(cp->Count, 3);
  EXPECT_EQ(cp->Target.get(), copyWheel);
  EXPECT_EQ(cp->Buddy.get(), copyWheel->getComponent<Prop>());
  EXPECT_EQ(copyWheel->getComponent<Prop>()->Target.get(), outside);  // outside refs stay
  EXPECT_EQ(copy->transform().position(), (vg::Vec3{5, 0, 0}));
  // Only the root's name gains "(Clone)", and the parent wakes before its child.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"awake Car(Clone)", "awake Wheel"}));
}

TEST_F(SceneLoad, TemplatesAreDormantUntilInstantiated) {
  vg::TestWorld world;
  auto* proto = world.engine().templates().create("Crate");
  auto* p = proto->addComponent<Prop>();
  p->Count = 12;
  EXPECT_TRUE(gEvents.empty());  // prototypes get no calls
  vg::TemplateRef ref("Crate");
  ASSERT_EQ(ref.get(), proto);
  EXPECT_EQ(ref.get()->getComponent<Prop>()->Count, 12);  // read without instancing
  // A search by type must pass over the prototype, although its Prop exists and can be read
  // through the TemplateRef.
  EXPECT_EQ(world.engine().findObjectOfType<Prop>(), nullptr);
  auto* copy = world.engine().instantiate(*proto);
  EXPECT_EQ(copy->getComponent<Prop>()->Count, 12);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"awake Crate(Clone)"}));
}

TEST_F(SceneLoad, ATemplateInstanceInASceneTakesOverrides) {
  vg::TestWorld world;
  auto* proto = world.engine().templates().create("Crate");
  proto->addComponent<Prop>()->Count = 12;
  auto& sm = world.engine().scenes();
  // The prototype already has a Prop, so this "components" entry sets a field on that one and adds
  // no second: Count stays 12 and Label becomes "big".
  sm.registerScene("S", R"({"objects": [ {"template": "Crate", "name": "Big", "position": [0, 5, 0],
      "components": [ {"type": "Prop", "fields": {"Label": "big"}} ]} ]})");
  ASSERT_TRUE(sm.loadScene("S"));
  auto* big = world.engine().find("Big");
  ASSERT_NE(big, nullptr);
  auto* p = big->getComponent<Prop>();
  EXPECT_EQ(p->Count, 12);
  EXPECT_EQ(p->Label, "big");
  EXPECT_EQ(big->getComponents<Prop>().size(), 1u);
}

TEST_F(SceneLoad, OverridesReachObjectsInsideAnInstanceAndTheScenesIds) {
  vg::TestWorld world;
  auto* proto = world.engine().templates().create("Rig");
  // Creates the object in the templates' own storage, which puts the whole Rig tree beside its
  // prototype. Passing false to setParent keeps the local values.
  auto child = [&](const char* name, vg::SceneObject* parent) {
    vg::SceneObject* o = world.engine().templates().storage().createObject(name);
    o->transform().setParent(&parent->transform(), false);
    return o;
  };
  vg::SceneObject* arm = child("Arm", proto);
  arm->addComponent<Prop>()->Count = 3;
  child("Hand", arm)->addComponent<Prop>();
  auto& sm = world.engine().scenes();
  // Override keys are paths below the instance's root, so "Arm/Hand" is Hand under Arm. The
  // instance gives no name and is found as Rig, after its template. The ref "t" is an id of the
  // scene, used from inside the instance.
  sm.registerScene("S", R"({"objects": [ {"id": "t", "name": "Target"},
      {"template": "Rig", "overrides": {
        "Arm": {"components": [ {"type": "Prop", "fields": {"Label": "left"}} ]},
        "Arm/Hand": {"active": false, "components": [ {"type": "Prop", "fields": {"Target": {"ref": "t"}}} ]} }} ]})");
  ASSERT_TRUE(sm.loadScene("S"));
  auto* armCopy = world.engine().find("Rig/Arm");
  ASSERT_NE(armCopy, nullptr);
  EXPECT_EQ(armCopy->getComponent<Prop>()->Count, 3);
  EXPECT_EQ(armCopy->getComponent<Prop>()->Label, "left");
  auto* hand = armCopy->transform().find("Hand");
  ASSERT_NE(hand, nullptr);
  EXPECT_FALSE(hand->object().activeSelf());
  EXPECT_EQ(hand->object().getComponent<Prop>()->Target.get(), world.engine().find("Target"));

  vg::LogCapture log;
  // Rig has no Leg. An override whose path leads nowhere refuses the load and is not skipped.
  sm.registerScene(
      "Bad", R"({"objects": [ {"template": "Rig", "overrides": {"Leg": {"active": false}}} ]})");
  EXPECT_FALSE(sm.loadScene("Bad"));
  EXPECT_TRUE(log.contains("no child \"Leg\""));
}

TEST(Transform, ParentingKeepsTheWorldPoseOrTheLocalValues) {
  vg::TestWorld world;
  auto* parent = world.create("P");
  parent->transform().setPosition({10, 0, 0});
  // This turn takes local +Z to world +X and local +X to world -Z. C lies 5 along world +Z from P,
  // which is local (-5, 0, 0). O at local (0, 0, 1) lies 1 along world +X, which is (11, 0, 0).
  parent->transform().setRotation(vg::Quat::euler(0, 90, 0));
  auto* child = world.create("C");
  child->transform().setPosition({10, 0, 5});
  child->transform().setParent(&parent->transform(), true);
  EXPECT_TRUE(vg::approxEqual(child->transform().position(), {10, 0, 5}, 1e-4f));
  EXPECT_TRUE(vg::approxEqual(child->transform().localPosition(), {-5, 0, 0}, 1e-4f));
  auto* other = world.create("O");
  other->transform().setLocalPosition({0, 0, 1});
  other->transform().setParent(&parent->transform(), false);
  EXPECT_TRUE(vg::approxEqual(other->transform().position(), {11, 0, 0}, 1e-4f));
  EXPECT_TRUE(vg::approxEqual(
      parent->transform().inverseTransformPoint(other->transform().position()), {0, 0, 1}, 1e-4f));
  // No cycles.
  parent->transform().setParent(&child->transform());
  EXPECT_EQ(parent->transform().parent(), nullptr);
}

}  // namespace
