/*
 * Checks the serializer that turns values into tagged JSON text and back. Scalars, enums, lists
 * and int-keyed maps are wrapped in "$content" with a "$type" beside it, while records and
 * string-keyed maps hold their members next to the tag. Gear and Slot are described to the
 * reflection layer, which supplies the member, enum and type names seen in the text. Reading has a
 * typed form and a general one that returns vg::Json. Text that cannot be parsed throws
 * ParseError, and parsed text that does not fit the requested type throws InvalidConversion.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/ZelvoSerializier.h"
#include "engine/core/Reflect.h"

using Game::GlobalComponent::ZelvoSerializier;

namespace ZelvoTest {
// The gap before 4 keeps a member's value apart from its position, so mixing up the two would show
// when Heavy is read back.
enum class Slot { None = 0, Melee = 1, Heavy = 4 };

// Tests fill this by position, as in Gear{7, 2.0f, ...}, so reordering the members breaks those
// initializers.
struct Gear {
  VG_TYPE(Gear)
 public:
  int Money = 0;
  // A default other than zero lets a test tell a kept default from a zeroed member.
  float Scale = 1.0f;
  Slot Kind = Slot::None;
  std::vector<int> Ids;
  std::string Note;
};
}  // namespace ZelvoTest

// These strings are what gets written for a value, so renaming one makes text stored under the old
// name unreadable.
VG_ENUM(ZelvoTest::Slot, {"None", ZelvoTest::Slot::None}, {"Melee", ZelvoTest::Slot::Melee},
        {"Heavy", ZelvoTest::Slot::Heavy})

void ZelvoTest::Gear::describe(vg::TypeBuilder<Gear>& b) {
  // The order here is the order of members in the text. Note is left out on purpose of the check
  // that undescribed members are not written.
  b.field("Money", &Gear::Money)
      .field("Scale", &Gear::Scale)
      .field("Kind", &Gear::Kind)
      .field("Ids", &Gear::Ids);
}
// This name becomes the record's "$type", which is compared again on reading.
VG_REGISTER(ZelvoTest::Gear, "Game.Tests.Gear")

namespace {
using ZelvoTest::Gear;
using ZelvoTest::Slot;

TEST(ZelvoSerializier, WritesCompactTaggedText) {
  struct Case {
    std::string written;
    std::string expected;
  };
  // Whole floats keep their ".0", and 0.1f is written as 0.1 rather than with the extra digits of
  // its double value. JSON member names must be strings, so a map with int keys becomes a list of
  // Key and Value pairs.
  const Case cases[] = {
      {ZelvoSerializier::JSONSerialize(5), R"({"$content":5,"$type":"System.Int32"})"},
      {ZelvoSerializier::JSONSerialize(int64_t{132537600000000000}),
       R"({"$content":132537600000000000,"$type":"System.Int64"})"},
      {ZelvoSerializier::JSONSerialize(1.0f), R"({"$content":1.0,"$type":"System.Single"})"},
      {ZelvoSerializier::JSONSerialize(0.1f), R"({"$content":0.1,"$type":"System.Single"})"},
      {ZelvoSerializier::JSONSerialize(0.1), R"({"$content":0.1,"$type":"System.Double"})"},
      {ZelvoSerializier::JSONSerialize(1e30f), R"({"$content":1e+30,"$type":"System.Single"})"},
      {ZelvoSerializier::JSONSerialize(true), R"({"$content":true,"$type":"System.Boolean"})"},
      {ZelvoSerializier::JSONSerialize("Ёлка"), R"({"$content":"Ёлка","$type":"System.String"})"},
      {ZelvoSerializier::JSONSerialize(Slot::Heavy),
       R"({"$content":"Heavy","$type":"ZelvoTest.Slot"})"},
      {ZelvoSerializier::JSONSerialize(std::vector<bool>{true, false}),
       R"({"$content":[true,false],"$type":"System.Boolean[]"})"},
      {ZelvoSerializier::JSONSerialize(std::map<std::string, bool>{{"Bat", true}}),
       R"({"Bat":true,"$type":"System.Collections.Generic.Dictionary`2[System.String,System.Boolean]"})"},
      {ZelvoSerializier::JSONSerialize(std::map<int, int>{{3, 30}, {4, 40}}),
       R"({"$content":[{"Key":3,"Value":30},{"Key":4,"Value":40}],)"
       R"("$type":"System.Collections.Generic.Dictionary`2[System.Int32,System.Int32]"})"},
      {ZelvoSerializier::JSONSerialize(Gear{7, 2.0f, Slot::Melee, {1, 2}, "not a field"}),
       R"({"Money":7,"Scale":2.0,"Kind":"Melee","Ids":[1,2],"$type":"Game.Tests.Gear"})"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.written, c.expected);
}

TEST(ZelvoSerializier, ReadsItsOwnOutputBack) {
  EXPECT_EQ(ZelvoSerializier::JSONDeserialize<int>(ZelvoSerializier::JSONSerialize(-42)), -42);
  // Exact equality is meant: the short text 0.1 has to parse back to the very same float.
  EXPECT_EQ(ZelvoSerializier::JSONDeserialize<float>(ZelvoSerializier::JSONSerialize(0.1f)), 0.1f);
  EXPECT_EQ(ZelvoSerializier::JSONDeserialize<double>(ZelvoSerializier::JSONSerialize(0.1)), 0.1);
  EXPECT_EQ(ZelvoSerializier::JSONDeserialize<Slot>(ZelvoSerializier::JSONSerialize(Slot::Heavy)),
            Slot::Heavy);
  // The quote inside the string has to be escaped on writing, or it would end the JSON string
  // early.
  EXPECT_EQ(ZelvoSerializier::JSONDeserialize<std::string>(ZelvoSerializier::JSONSerialize("a\"b")),
            "a\"b");
  // This map travels as Key and Value pairs and the next one as plain members, so both map layouts
  // are read back.
  std::map<int, int> bought{{3, 30}, {-1, 0}};
  EXPECT_EQ(
      ZelvoSerializier::JSONDeserialize<decltype(bought)>(ZelvoSerializier::JSONSerialize(bought)),
      bought);
  std::map<std::string, bool> flags{{"Bat", true}, {"Gun", false}};
  EXPECT_EQ(
      ZelvoSerializier::JSONDeserialize<decltype(flags)>(ZelvoSerializier::JSONSerialize(flags)),
      flags);

  auto gear = ZelvoSerializier::JSONDeserialize<Gear>(
      ZelvoSerializier::JSONSerialize(Gear{7, 2.5f, Slot::Melee, {1, 2}, {}}));
  EXPECT_EQ(gear.Money, 7);
  EXPECT_EQ(gear.Scale, 2.5f);
  EXPECT_EQ(gear.Kind, Slot::Melee);
  EXPECT_EQ(gear.Ids, (std::vector<int>{1, 2}));
}

// "Gone" matches no member and is skipped, Scale is absent and stays 1.0, and the members come in
// another order than described.
TEST(ZelvoSerializier, RecordsMatchMembersByNameAndKeepDefaultsForMissingOnes) {
  auto gear = ZelvoSerializier::JSONDeserialize<Gear>(
      R"({"Kind":"Heavy","Gone":1,"Money":3,"$type":"Game.Tests.Gear"})");
  EXPECT_EQ(gear.Money, 3);
  EXPECT_EQ(gear.Kind, Slot::Heavy);
  EXPECT_EQ(gear.Scale, 1.0f);
}

// The text is tagged System.Int32 throughout, so for numbers the tag need not match the requested
// type as long as the value fits.
TEST(ZelvoSerializier, AStoredIntReadsAsWiderTypes) {
  const std::string five = ZelvoSerializier::JSONSerialize(5);
  EXPECT_EQ(ZelvoSerializier::JSONDeserialize<int64_t>(five), 5);
  EXPECT_EQ(ZelvoSerializier::JSONDeserialize<float>(five), 5.0f);
  EXPECT_EQ(ZelvoSerializier::JSONDeserialize<double>(five), 5.0);
}

TEST(ZelvoSerializier, BadTextThrowsParseError) {
  // 1e999 counts as unparsable because it exceeds the range of a double, and the balanced brackets
  // fail by their depth alone.
  const std::string texts[] = {"",
                               "   ",
                               "{\"$content\":",
                               "nonsense",
                               R"({"$content":1e999,"$type":"System.Int32"})",
                               std::string(100000, '[') + std::string(100000, ']')};
  for (const std::string& text : texts) {
    EXPECT_THROW(ZelvoSerializier::JSONDeserialize<int>(text), ZelvoSerializier::ParseError)
        << text.substr(0, 60);
    // The general form has no target type to fail on, so the same exception here shows that
    // parsing itself failed.
    EXPECT_THROW(ZelvoSerializier::JSONDeserialize(text), ZelvoSerializier::ParseError)
        << text.substr(0, 60);
  }
}

TEST(ZelvoSerializier, ValuesOfAnotherKindThrowInvalidConversion) {
  struct Case {
    std::string text;
    const char* what;
  };
  // 1 << 40 is 1099511627776, far above the int limit of 2147483647. The checks below pick the
  // enum row as cases[4], so new rows belong after it.
  const Case cases[] = {
      {ZelvoSerializier::JSONSerialize("five"), "string as int"},
      {ZelvoSerializier::JSONSerialize(5.5f), "fraction as int"},
      {ZelvoSerializier::JSONSerialize(int64_t{1} << 40), "too large for int"},
      {"null", "null as int"},
      {R"({"$content":"Sword","$type":"ZelvoTest.Slot"})", "unknown enum member"},
  };
  for (const auto& c : cases)
    EXPECT_THROW(ZelvoSerializier::JSONDeserialize<int>(c.text),
                 ZelvoSerializier::InvalidConversion)
        << c.what;
  EXPECT_THROW(ZelvoSerializier::JSONDeserialize<Slot>(cases[4].text),
               ZelvoSerializier::InvalidConversion);
  // Money would fit Gear, but a record with another type's tag is refused, unlike a number with
  // another numeric tag.
  EXPECT_THROW(ZelvoSerializier::JSONDeserialize<Gear>(R"({"Money":1,"$type":"Game.Shop.Other"})"),
               ZelvoSerializier::InvalidConversion);
}

// Null counts as nothing both bare and inside "$content"; the same wrapped null read as a plain
// int throws.
TEST(ZelvoSerializier, OptionalReadsNullAsNothing) {
  EXPECT_EQ(ZelvoSerializier::JSONDeserialize<std::optional<int>>("null"), std::nullopt);
  EXPECT_EQ(ZelvoSerializier::JSONDeserialize<std::optional<int>>(
                R"({"$content":null,"$type":"System.Int32"})"),
            std::nullopt);
  EXPECT_THROW(
      ZelvoSerializier::JSONDeserialize<int>(R"({"$content":null,"$type":"System.Int32"})"),
      ZelvoSerializier::InvalidConversion);
  EXPECT_EQ(
      ZelvoSerializier::JSONDeserialize<std::optional<int>>(ZelvoSerializier::JSONSerialize(3)), 3);
  // An empty optional is written without a tag, which is the bare form read at the top of this
  // test.
  EXPECT_EQ(ZelvoSerializier::JSONSerialize(std::optional<int>{}), "null");
}

// Unwrapping drops the tag, so a scalar's kind survives only in its JSON form: 5 stays an integer
// and 1.0 a float.
TEST(ZelvoSerializier, GeneralFormUnwrapsScalarsAndKeepsTaggedObjects) {
  vg::Json five = ZelvoSerializier::JSONDeserialize(ZelvoSerializier::JSONSerialize(5));
  EXPECT_TRUE(five.is_number_integer());
  EXPECT_EQ(five.get<int>(), 5);
  EXPECT_TRUE(
      ZelvoSerializier::JSONDeserialize(ZelvoSerializier::JSONSerialize(1.0f)).is_number_float());
  // With no enum type to convert to, the member's name is returned as a string.
  EXPECT_EQ(ZelvoSerializier::JSONDeserialize(ZelvoSerializier::JSONSerialize(Slot::Melee)),
            "Melee");
  // A record's tag sits among its members, so it is still there for the caller to identify the
  // type.
  vg::Json gear = ZelvoSerializier::JSONDeserialize(ZelvoSerializier::JSONSerialize(Gear{}));
  EXPECT_EQ(gear["$type"], "Game.Tests.Gear");
  EXPECT_EQ(gear["Money"], 0);
}

}  // namespace
