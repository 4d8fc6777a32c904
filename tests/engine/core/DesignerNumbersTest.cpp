// Designer numbers that do not fit their field are refused with the object and the field.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"

namespace {

// The fields cover the shapes in which a scene can hold a number: float, double, int, 16-bit int,
// vector, list, color and an event's argument. The load tests below fill one or more of them from
// JSON; the copy test sets them in memory.
class Gauge : public vg::Component {
  VG_TYPE(Gauge)
 public:
  float Level = 0.0f;
  double Total = 0.0;
  int Count = 0;
  int16_t Small = 0;
  vg::Vec3 Offset;
  std::vector<float> Marks;
  vg::Color Tint;
  vg::EventList OnFull;
  // Empty because no test fires OnFull. It is registered below so that the event case has a method
  // to name beside its float argument.
  void Set(float) {}
};
void Gauge::describe(vg::TypeBuilder<Gauge>& b) {
  b.field("Level", &Gauge::Level)
      .field("Total", &Gauge::Total)
      .field("Count", &Gauge::Count)
      .field("Small", &Gauge::Small)
      .field("Offset", &Gauge::Offset)
      .field("Marks", &Gauge::Marks)
      .field("Tint", &Gauge::Tint)
      .field("OnFull", &Gauge::OnFull);
  b.method("Set", &Gauge::Set);
}
VG_REGISTER(Gauge, "Test.Gauge")

std::string sceneWith(const std::string& object) {
  // The text is pasted in as it stands, so callers must pass a complete JSON object.
  return R"({"objects": [ )" + object + " ]}";
}
std::string gaugeWith(const std::string& fields) {
  // The closing marks end, in order, the fields, the component, the component list and the object.
  return sceneWith(R"({"name": "Dial", "components": [{"type": "Test.Gauge", "fields": {)" +
                   fields + "}}]}");
}

TEST(DesignerNumbers, NumbersThatDoNotFitTheirFieldAreRefusedWithObjectAndField) {
  // The first message spells out object, component and field together; the later gauge cases give
  // just the field part. Both signs are tried, as is a bad number in the first, middle or last
  // place of an array, since one bad element must refuse the whole field.
  struct Case {
    std::string scene;
    const char* message;
  } cases[] = {
      {gaugeWith(R"("Level": 1e308)"),
       "object 'Dial': component 'Test.Gauge': field 'Level': expected a finite number"},
      {gaugeWith(R"("Level": -3.5e38)"), "field 'Level': expected a finite number"},
      {gaugeWith(R"("Offset": [0, 1e39, 0])"), "field 'Offset': expected a finite number"},
      {gaugeWith(R"("Marks": [1, 2, 1e300])"), "field 'Marks': expected a finite number"},
      {gaugeWith(R"("Tint": [1e300, 0, 0])"), "field 'Tint': expected a finite number"},
      {gaugeWith(R"("Count": 1e308)"), "field 'Count': integer 1e+308 out of range"},
      {gaugeWith(R"("Count": -3e9)"), "field 'Count': integer -3000000000.0 out of range"},
      {gaugeWith(R"("Small": 40000)"), "field 'Small': integer 40000 out of range"},
      {gaugeWith(R"("OnFull": [{"target": {"ref": "d"}, "method": "Set", "arg": 1e308}])"),
       "field 'OnFull': expected a finite number"},
      {sceneWith(R"({"name": "Far", "position": [1e308, 0, 0]})"),
       "object 'Far': field 'position': expected a finite number"},
      {sceneWith(R"({"name": "Big", "scale": [1, 1, -1e39]})"),
       "object 'Big': field 'scale': expected a finite number"},
      {sceneWith(R"({"name": "Spun", "rotation": [0, 1e308, 0]})"),
       "object 'Spun': field 'rotation': expected a finite number"},
  };
  for (const auto& c : cases) {
    // A new world for each case brings an empty log, so a message left by an earlier case can't
    // satisfy this one, and the name "Numbers" can be registered again.
    vg::TestWorld world;
    auto& sm = world.engine().scenes();
    sm.registerScene("Numbers", c.scene);
    EXPECT_FALSE(sm.loadScene("Numbers")) << c.scene;
    EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, c.message)) << c.message;
    // The error must also name the scene's file, which follows from the registered name.
    EXPECT_TRUE(world.log().contains("Scenes/Numbers.json")) << c.scene;
  }
}

TEST(DesignerNumbers, LargeButRepresentableNumbersAreKept) {
  vg::TestWorld world;
  auto& sm = world.engine().scenes();
  // These values sit just inside their limits: a float ends near 3.403e38 and a double near
  // 1.798e308, while -32768 is the lowest int16_t. Count is written with a decimal point but is
  // whole, so it must be taken as an int. 1e-50 lies below the smallest float above zero, about
  // 1.4e-45, and rounds to 0.
  sm.registerScene("Numbers", sceneWith(R"({"id": "d", "name": "Dial", "position": [3e38, -3e38, 0],
      "components": [{"type": "Test.Gauge", "fields": {"Level": 3.4e38, "Total": 1e308, "Count": 2147483647.0,
                      "Small": -32768, "Marks": [1e-50]}}]})"));
  ASSERT_TRUE(sm.loadScene("Numbers")) << sm.lastError();
  auto* g = world.engine().find("Dial")->getComponent<Gauge>();
  EXPECT_FLOAT_EQ(g->Level, 3.4e38f);
  EXPECT_DOUBLE_EQ(g->Total, 1e308);
  EXPECT_EQ(g->Count, std::numeric_limits<int>::max());
  EXPECT_EQ(g->Small, -32768);
  ASSERT_EQ(g->Marks.size(), 1u);
  EXPECT_EQ(g->Marks[0], 0.0f);  // underflow is harmless
  EXPECT_FLOAT_EQ(g->object().transform().position().x, 3e38f);
}

TEST(DesignerNumbers, AnInfiniteValueOfALiveObjectSurvivesACopy) {
  // An unbreakable joint's break force is infinite: copies of it must not be refused.
  vg::TestWorld world;
  auto* g = world.add<Gauge>("Dial");
  // Set in memory and not through JSON, so the infinity gets in without passing the check that a
  // scene's numbers meet.
  g->Level = std::numeric_limits<float>::infinity();
  g->Marks = {-std::numeric_limits<float>::infinity()};
  vg::SceneObject* copy = world.engine().instantiate(g->object(), nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getComponent<Gauge>()->Level, std::numeric_limits<float>::infinity());
  // Comparing whole vectors works here because equal infinities compare equal; a NaN would fail
  // even against its own copy.
  EXPECT_EQ(copy->getComponent<Gauge>()->Marks, g->Marks);
  EXPECT_EQ(world.log().count(vg::LogLevel::Error), 0);
}

}  // namespace
