/*
 * Covers the player's loadout: the text keys of its slots, and saving it to and loading it from
 * the preferences. The key tests need no world, because they use only Loadout's own functions. The
 * storage tests go through PlayerStoreProfile, whose static CurrentLoadout is what SaveLoadout
 * writes and LoadLoadout replaces.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/BaseProfile.h"
#include "core/ZelvoSerializier.h"
#include "economy/Loadout.h"
#include "economy/PlayerStoreProfile.h"
#include "engine/prefs/PrefStore.h"
#include "engine/testing/TestWorld.h"

namespace {

TEST(LoadoutKeys, EverySkinSlotHasItsKeyBothWays) {
  // Some keys do not follow the slot's name, such as Thighs with "UpperLegsID" and Shins with
  // "LowerLegsID". Stored loadouts hold these texts, so changing one would cut off the items saved
  // under it.
  struct Case {
    SkinSlot slot;
    const char* key;
  } cases[] = {
      {SkinSlot::Head, "HeadID"},
      {SkinSlot::Body, "BodyID"},
      {SkinSlot::Thighs, "UpperLegsID"},
      {SkinSlot::Shins, "LowerLegsID"},
      {SkinSlot::ExternalForearms, "ExternalForearmsID"},
      {SkinSlot::Hat, "HatID"},
      {SkinSlot::Glass, "GlassID"},
      {SkinSlot::LeftHuckle, "LeftHuckleID"},
      {SkinSlot::RightToe, "RightToeID"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Loadout::KeyFromSkinSlot(c.slot), c.key);
    EXPECT_EQ(Loadout::SkinSlotFromKey(c.key), c.slot) << c.key;
  }
  // An unknown key gives an empty optional, so it cannot be mistaken for a real slot.
  EXPECT_EQ(Loadout::SkinSlotFromKey("TailID"), std::nullopt);
  EXPECT_EQ(Loadout::New().Skin.size(), 23u);
  EXPECT_EQ(Loadout::AllSkinSlots().size(), 23u);
}

// Everything after "WeaponSlot" must be a number that fits. No digits, a minus sign, trailing
// letters or a value too large for an int all give -1, which no real slot uses.
TEST(LoadoutKeys, WeaponSlotKeysReadTheirNumber) {
  struct Case {
    const char* key;
    int slot;
  } cases[] = {{"WeaponSlot0", 0},   {"WeaponSlot3", 3},
               {"WeaponSlot12", 12}, {"WeaponSlot", -1},
               {"Weapon3", -1},      {"WeaponSlot-1", -1},
               {"WeaponSlot2x", -1}, {"WeaponSlot99999999999", -1}};
  for (const Case& c : cases) EXPECT_EQ(Loadout::WeaponSlotFromKey(c.key), c.slot) << c.key;
  EXPECT_EQ(Loadout::KeyFromWeaponSlot(4), "WeaponSlot4");
}

TEST(LoadoutKeys, AnItemOverSeveralSlotsCountsOnce) {
  Loadout l = Loadout::New();
  l.SetSkinSlot(SkinSlot::Body, 101);
  l.SetSkinSlot(SkinSlot::Arms, 101);
  l.SetSkinSlot(SkinSlot::Hat, 107);
  auto ids = l.GetEquipedSkinIDs();
  // The order of the ids is not part of what is checked, so they are sorted before comparing.
  // Slots left at 0 must not add an id of their own.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{101, 107}));
}

struct StoredLoadout : ::testing::Test {
  vg::TestWorld world;
  // CurrentLoadout is static and outlives the world, so without this a test would start with the
  // items of the one before.
  void SetUp() override { PlayerStoreProfile::CurrentLoadout = Loadout::New(); }
};

TEST_F(StoredLoadout, TheLoadoutIsStoredWholeAndReadBack) {
  Loadout& l = PlayerStoreProfile::CurrentLoadout;
  l.Weapons["WeaponSlot1"] = 301;
  l.SetSkinSlot(SkinSlot::Body, 101);
  l.ActiveSuperpowers[2] = 501;
  l.PasiveSuperpowers[0] = 504;
  PlayerStoreProfile::SaveLoadout();
  // Looks at the raw stored text, because the type name in it is what lets a load tell a loadout
  // from other data.
  EXPECT_NE(
      vg::prefs().getString(BaseProfile::PrefixedKey("Loadout")).find("\"Game.Shop.Loadout\""),
      std::string::npos);
  // Clears the values in memory, so that those checked below can only have come from the store.
  PlayerStoreProfile::CurrentLoadout = Loadout::New();
  PlayerStoreProfile::LoadLoadout();
  const Loadout& back = PlayerStoreProfile::CurrentLoadout;
  EXPECT_EQ(back.Weapons.at("WeaponSlot1"), 301);
  EXPECT_EQ(back.IDInSkinSlot(SkinSlot::Body), 101);
  // The lists keep their full length, 3 active and 5 passive, with 0 for an empty place, so an
  // item comes back at the index it was put in.
  EXPECT_EQ(back.ActiveSuperpowers, (std::vector<int>{0, 0, 501}));
  EXPECT_EQ(back.PasiveSuperpowers, (std::vector<int>{504, 0, 0, 0, 0}));
  EXPECT_EQ(back.Skin.size(), 23u);
  EXPECT_EQ(Game::GlobalComponent::ZelvoSerializier::TypeTag<Loadout>(), "Game.Shop.Loadout");
}

TEST_F(StoredLoadout, AnUnreadableOrMissingLoadoutStartsANewOneWithAWarning) {
  struct Case {
    const char* name;
    const char* stored;  // null: nothing stored
  } cases[] = {
      {"missing", nullptr},
      {"not json", "{{{"},
      {"another type", "{\"$content\": 5, \"$type\": \"System.Int32\"}"},
      {"wrong member", "{\"Skin\": [1, 2], \"$type\": \"Game.Shop.Loadout\"}"},
  };
  for (const Case& c : cases) {
    BaseProfile::ClearValue(PlayerStoreProfile::LoadoutKey);
    // Raw text under the key, as a damaged save would hold it.
    if (c.stored) vg::prefs().setString(BaseProfile::PrefixedKey("Loadout"), c.stored);
    // Item 5 is put on first, so a load that failed but kept the old loadout would be noticed by
    // the check for 0.
    PlayerStoreProfile::CurrentLoadout.SetSkinSlot(SkinSlot::Body, 5);
    // Each case must log its own warning; one left from the case before would satisfy the check.
    world.log().clear();
    PlayerStoreProfile::LoadLoadout();
    EXPECT_TRUE(world.log().contains("Cant find saved loadout. Creating new one.")) << c.name;
    EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.IDInSkinSlot(SkinSlot::Body), 0) << c.name;
    EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.Skin.size(), 23u) << c.name;
  }
}

}  // namespace
