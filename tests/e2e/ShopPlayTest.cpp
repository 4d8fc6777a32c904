// The shop in the real game loop: a new game, money and gems paid in through
// the wallet, a jacket, VIP 1 and a cap bought and worn by a player's taps,
// then quit, Continue (all of it back) and a new game (all of it gone).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameBinary.h"
#include "LaunchedGame.h"
#include "combat/WeaponController.h"
#include "core/BaseProfile.h"
#include "economy/PlayerInfoManager.h"
#include "economy/PlayerStoreProfile.h"
#include "economy/ShopManager.h"
#include "economy/StuffHelper.h"
#include "economy/StuffManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptRunner.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestWorld.h"
#include "player/Player.h"

namespace {

// Buys and equips goods by scripted presses on the shop's screens, then compares the player's
// balances, the shop's record of purchases, the stored loadout and what the hero really wears or
// carries. Launch opens a session, Play runs a timed script in it and Quit ends it; two of the
// tests launch again to see what Continue brings back. Money and gems are paid in after the new
// game has begun, because starting one clears the progress. The ids here are the ones under which
// the shop and the loadout know the goods.
constexpr int kJacket = 101, kCap = 107, kVip1 = 201;
// The colour expected on the jacket's parts: chest, forearm and upper arm are compared with it.
const vg::Color kBrown{0.45f, 0.27f, 0.14f, 1.0f};

// Adds two readers of the hero's appearance, so that the tests can check the models themselves and
// not just the stored loadout.
struct ShopPlay : e2e::LaunchedGameTest {
  // The colour of one body part of the hero's live model or its ragdoll.
  vg::Color Part(bool ragdoll, const char* part) {
    StuffManager* stuff = StuffManager::Instance();
    StuffHelper* helper =
        stuff ? (ragdoll ? stuff->RagdollStuff() : stuff->LiveStuffHelper()) : nullptr;
    // A missing helper and an unknown part name both give the clear colour, which can never pass
    // for the jacket's brown.
    if (!helper) return vg::Color::clear();
    for (auto* r : helper->object().getComponentsInChildren<vg::MeshRenderer>(true))
      if (r->object().name() == part) return r->sharedMaterial()->color();
    return vg::Color::clear();
  }
  // Counts the models under the hat placeholder that are switched on themselves, each adding 1.
  // With no stuff manager, live model or placeholder the answer is 0, the same as for a bare head.
  int HatModels() {
    StuffManager* stuff = StuffManager::Instance();
    vg::SceneObject* place = stuff && stuff->LiveStuffHelper()
                                 ? stuff->LiveStuffHelper()->GetPlaceholder(SkinSlot::Hat)
                                 : nullptr;
    int n = 0;
    if (place)
      for (vg::Transform* t : place->transform().children()) n += t->object().activeSelf();
    return n;
  }
};

// Goes through three states of one profile: bought and worn in the first session, brought back by
// Continue in the second, and wiped by a new game started from the menu of that second session.
TEST_F(ShopPlay, BoughtClothesAreWornAndSurviveQuitAndANewGameClearsThem) {
  Launch();
  // A time with a plus counts from the step before it, so the last press falls at 1.4 s; the 2.7 s
  // given to Play leave the rest for the change to the Game scene.
  Play(
      "0.5 press UI/AcceptButton\n"
      "+0.5s expect object UI/MoneyText\n"
      "+0.2s press UI/MainPanel/NewGameButton\n"
      "+0.2s press UniversalYesNoPanel/Content/Box/YesButton\n",
      2.7f);
  ASSERT_EQ(Scene(), "Game");
  ASSERT_NE(ShopManager::Instance(), nullptr);
  ASSERT_TRUE(ShopManager::Instance()->Inited());
  ASSERT_NE(Hero(), nullptr);
  // Health and chest colour are read before anything is bought; the later checks compare with
  // these values and so do not depend on the hero's default figures.
  const float bareHealth = Hero()->Health.Max;
  const vg::Color bareChest = Part(false, "chest_geo");
  auto* wallet = PlayerInfoManager::Instance();
  // Enough for the whole list: 1500 for the jacket, 400 for the cap and 20 gems for VIP 1.
  wallet->ChangeInfoValue(PlayerInfoType::Money, 5000, false);
  wallet->ChangeInfoValue(PlayerInfoType::Gems, 30, false);

  // Each purchase is made by choosing a category, then an item, then the buy button. The unequip
  // button at the end shows that the cap was put on by the purchase, with no separate equip step.
  Play(
      "0.1 press HUD/HudPanel/ShopButton\n"
      "+0.3s expect object ShopScreen/Content/Categories/CategoryClothes\n"
      "+0.1s press ShopScreen/Content/Elements/ListClothes/LeatherJacket\n"
      "+0.2s press ShopScreen/Content/Info/BuyPanel/BuyButton\n"
      "+0.3s press ShopScreen/Content/Categories/CategoryBonus\n"
      "+0.2s press ShopScreen/Content/Elements/ListBonus/Vip1\n"
      "+0.2s press ShopScreen/Content/Info/BuyPanel/BuyButton\n"
      "+0.3s press ShopScreen/Content/Categories/CategoryAccessory\n"
      "+0.2s press ShopScreen/Content/Elements/ListAccessory/Cap\n"
      "+0.2s press ShopScreen/Content/Info/BuyPanel/BuyButton\n"
      "+0.3s expect object ShopScreen/Content/Info/UnequipButton\n",
      3.0f);
  EXPECT_EQ(vg::Time::timeScale(), 0.0f);  // the shop pauses the game
  // The script keeps running while the game's time scale is 0, otherwise the close button could
  // never be reached.
  Play(
      "0.1 press ShopScreen/Content/Info/CloseButton\n"
      "+0.3s expect inactive ShopScreen/Content\n",
      0.6f);
  EXPECT_GT(vg::Time::timeScale(), 0.0f);
  // Comes to 3100. The exact sum also requires that the new game began with no money and that
  // nothing was charged twice.
  EXPECT_EQ(PlayerInfoManager::Money(), 5000 - 1500 - 400);
  EXPECT_EQ(PlayerInfoManager::Gems(), 10);
  EXPECT_EQ(PlayerInfoManager::VipLevel(), 1);
  EXPECT_TRUE(ShopManager::Instance()->BoughtAlredy(kJacket));
  EXPECT_TRUE(ShopManager::Instance()->BoughtAlredy(kCap));
  EXPECT_TRUE(ShopManager::Instance()->BoughtAlredy(kVip1));
  // Owning and wearing are recorded apart: the shop knows what was bought, the loadout what sits
  // in each skin slot.
  EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.IDInSkinSlot(SkinSlot::Body), kJacket);
  EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.IDInSkinSlot(SkinSlot::Hat), kCap);
  EXPECT_EQ(Part(false, "chest_geo"), kBrown);
  EXPECT_EQ(Part(false, "forearm.R_geo"), kBrown);
  // The ragdoll is a second model with its own parts, so the jacket has to be put on it as well.
  EXPECT_EQ(Part(true, "chest_geo"), kBrown);
  EXPECT_EQ(HatModels(), 1);
  // The purchases together raise the maximum health by 30; the check does not say which of them
  // gives it.
  EXPECT_FLOAT_EQ(Hero()->Health.Max, bareHealth + 30.0f);
  Quit();

  Launch();
  // No accept button this time: it was pressed in the first session, and the second launch opens
  // on the menu.
  Play("0.5 press UI/MainPanel/ContinueButton\n", 2.0f);
  ASSERT_EQ(Scene(), "Game");
  ASSERT_NE(Hero(), nullptr);
  EXPECT_EQ(PlayerInfoManager::Money(), 3100);
  EXPECT_TRUE(ShopManager::Instance()->BoughtAlredy(kJacket));
  EXPECT_TRUE(ShopManager::Instance()->BoughtAlredy(kCap));
  EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.IDInSkinSlot(SkinSlot::Body), kJacket);
  // The loadout alone would not prove this: the clothes must be put on the newly loaded models
  // again, here checked on the live chest and on another part of the ragdoll.
  EXPECT_EQ(Part(false, "chest_geo"), kBrown);
  EXPECT_EQ(Part(true, "upper_arm.L_geo"), kBrown);
  EXPECT_EQ(HatModels(), 1);
  EXPECT_FLOAT_EQ(Hero()->Health.Max, bareHealth + 30.0f);

  // The new game is started without quitting first, so purchases still held in memory have to be
  // cleared along with the stored ones.
  Play(
      "0.2 press HUD/HudPanel/MenuButton\n"
      "+0.5s press HUD/PausePanel/ExitButton\n",
      2.0f);
  ASSERT_EQ(Scene(), "Menu");
  Play(
      "0.3 press UI/MainPanel/NewGameButton\n"
      "+0.2s press UniversalYesNoPanel/Content/Box/YesButton\n",
      2.2f);
  ASSERT_EQ(Scene(), "Game");
  EXPECT_FALSE(ShopManager::Instance()->BoughtAlredy(kJacket));
  EXPECT_FALSE(ShopManager::Instance()->BoughtAlredy(kCap));
  // Zero stands for an empty slot.
  EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.IDInSkinSlot(SkinSlot::Body), 0);
  EXPECT_EQ(Part(false, "chest_geo"), bareChest);
  EXPECT_EQ(HatModels(), 0);
  EXPECT_FLOAT_EQ(Hero()->Health.Max, bareHealth);
  Quit();
}

}  // namespace

namespace {

// A weapon is not placed by the purchase itself: the dialog waits for a slot and stays open when
// the chosen one does not accept that kind of weapon.
TEST_F(ShopPlay, ABoughtWeaponAsksForItsSlotAndGoesWhereThePlayerChooses) {
  Launch();
  Play(
      "0.5 press UI/AcceptButton\n"
      "+0.5s expect object UI/MoneyText\n"
      "+0.2s press UI/MainPanel/NewGameButton\n"
      "+0.2s press UniversalYesNoPanel/Content/Box/YesButton\n",
      2.7f);
  ASSERT_EQ(Scene(), "Game");
  PlayerInfoManager::Instance()->ChangeInfoValue(PlayerInfoType::Money, 1000, false);
  Play(
      "0.1 press HUD/HudPanel/ShopButton\n"
      "+0.3s press ShopScreen/Content/Categories/CategoryWeapon\n"
      "+0.2s press ShopScreen/Content/Elements/ListWeapon/Bat\n"
      "+0.2s press ShopScreen/Content/Info/BuyPanel/BuyButton\n"
      "+0.2s expect object ShopScreen/Dialogs/WeaponDialog\n"
      "+0.1s press ShopScreen/Dialogs/WeaponDialog/Slot3\n"  // a gun slot: not for a bat
      "+0.1s expect object ShopScreen/Dialogs/WeaponDialog\n"
      "+0.1s press ShopScreen/Dialogs/WeaponDialog/Slot1\n"
      "+0.2s expect inactive ShopScreen/Dialogs\n"
      "+0.1s expect object ShopScreen/Content/Info/UnequipButton\n",
      2.0f);
  // The bat costs 500, and the refused slot in between must not change the price paid.
  EXPECT_EQ(PlayerInfoManager::Money(), 500);
  // 301 is the bat's id; the refused slot must still hold 0.
  EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.Weapons["WeaponSlot1"], 301);
  EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.Weapons["WeaponSlot3"], 0);
}

}  // namespace

namespace {

// The extra weapon slot is sold for gems from the weapon dialog; the cap put
// back on over the balaclava first shows what comes off. Both stay after Continue.
TEST_F(ShopPlay, ASlotBoughtForGemsTakesTheBatAndTheWardrobeShowsWhatComesOff) {
  // The extra slot is an article of the shop with its own id, so its purchase is recorded and
  // asked for in the same way as that of the bat.
  constexpr int kBat = 301, kBalaclava = 109, kSlot = 206;
  // A fatal failure inside the helper ends the helper alone; this macro stops the test too, before
  // it uses a wallet that may not be there.
  ASSERT_NO_FATAL_FAILURE(LaunchANewGame());
  auto* wallet = PlayerInfoManager::Instance();
  wallet->ChangeInfoValue(PlayerInfoType::Money, 2000, false);
  wallet->ChangeInfoValue(PlayerInfoType::Gems, 30, false);
  // Slot7 is pressed twice: the first press brings up the offer and the yes buys the slot, but the
  // bat goes in with the second press. The cap is bought before the balaclava, so that choosing it
  // again offers equipping instead of buying, and that equip opens the dialog about what comes
  // off.
  Play(
      "0.1 press HUD/HudPanel/ShopButton\n"
      "+0.3s press ShopScreen/Content/Categories/CategoryWeapon\n"
      "+0.2s press ShopScreen/Content/Elements/ListWeapon/Bat\n"
      "+0.2s press ShopScreen/Content/Info/BuyPanel/BuyButton\n"
      "+0.2s press ShopScreen/Dialogs/WeaponDialog/Slot7\n"
      "+0.2s expect object UniversalYesNoPanel/Content\n"
      "+0.1s press UniversalYesNoPanel/Content/Box/YesButton\n"
      "+0.2s expect object ShopScreen/Dialogs/WeaponDialog\n"
      "+0.1s press ShopScreen/Dialogs/WeaponDialog/Slot7\n"
      "+0.2s expect inactive ShopScreen/Dialogs\n"
      "+0.2s press ShopScreen/Content/Categories/CategoryAccessory\n"
      "+0.2s press ShopScreen/Content/Elements/ListAccessory/Cap\n"
      "+0.2s press ShopScreen/Content/Info/BuyPanel/BuyButton\n"
      "+0.2s press ShopScreen/Content/Elements/ListAccessory/Balaclava\n"
      "+0.2s press ShopScreen/Content/Info/BuyPanel/BuyButton\n"
      "+0.2s press ShopScreen/Content/Elements/ListAccessory/Cap\n"
      "+0.2s press ShopScreen/Content/Info/EquipButton\n"
      "+0.2s expect object ShopScreen/Dialogs/SkinDialog\n",
      4.0f);
  // Of the 30 gems the slot takes 25. The money left is 400, after 500 for the bat, 400 for the
  // cap and 700 for the balaclava.
  EXPECT_EQ(PlayerInfoManager::Gems(), 5);
  EXPECT_EQ(PlayerInfoManager::Money(), 2000 - 500 - 400 - 700);
  EXPECT_TRUE(ShopManager::Instance()->BoughtAlredy(kSlot));
  EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.Weapons["WeaponSlot7"], kBat);
  {
    // One bat, where it went: the hero's own leaves the melee slot.
    const WeaponController* wc = StuffManager::Instance()->HeroWeapons();
    ASSERT_NE(wc, nullptr);
    // The weapons the hero carries are checked as well as the stored loadout; were slot 1 still
    // filled, he would have two bats.
    EXPECT_EQ(wc->WeaponSet.WeaponInSlot(1), nullptr);
    EXPECT_NE(wc->WeaponSet.WeaponInSlot(7), nullptr);
  }
  EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.IDInSkinSlot(SkinSlot::Hat), kBalaclava)
      << "nothing comes off before the choice";
  // Pressing the hat entry is the choice that lets the change go ahead.
  Play(
      "0.1 press ShopScreen/Dialogs/SkinDialog/Hat\n"
      "+0.2s expect inactive ShopScreen/Dialogs\n"
      "+0.1s press ShopScreen/Content/Info/CloseButton\n",
      0.6f);
  EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.IDInSkinSlot(SkinSlot::Hat), kCap);
  // The balaclava has to come off completely: the cap takes the hat slot and the mask slot ends up
  // empty.
  EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.IDInSkinSlot(SkinSlot::Mask), 0);
  Quit();

  Launch();
  Play("0.5 press UI/MainPanel/ContinueButton\n", 2.0f);
  ASSERT_EQ(Scene(), "Game");
  EXPECT_EQ(PlayerInfoManager::Gems(), 5);
  EXPECT_TRUE(ShopManager::Instance()->BoughtAlredy(kSlot));
  EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.Weapons["WeaponSlot7"], kBat);
  EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.IDInSkinSlot(SkinSlot::Hat), kCap);
  {
    // Continued, still one bat: the template's melee slot gives way to the stored one.
    const WeaponController* wc = StuffManager::Instance()->HeroWeapons();
    ASSERT_NE(wc, nullptr);
    EXPECT_EQ(wc->WeaponSet.WeaponInSlot(1), nullptr);
    EXPECT_NE(wc->WeaponSet.WeaponInSlot(7), nullptr);
  }
  // A bat in use shows the unequip button, so it is taken off first to make the equip button and
  // the slot dialog come up again.
  Play(
      "0.1 press HUD/HudPanel/ShopButton\n"
      "+0.3s press ShopScreen/Content/Categories/CategoryWeapon\n"
      "+0.2s press ShopScreen/Content/Elements/ListWeapon/Bat\n"
      "+0.2s press ShopScreen/Content/Info/UnequipButton\n"
      "+0.2s press ShopScreen/Content/Info/EquipButton\n"
      "+0.2s press ShopScreen/Dialogs/WeaponDialog/Slot7\n"  // open now: no offer
      "+0.2s expect inactive ShopScreen/Dialogs\n",
      1.5f);
  // With 5 gems left the slot's price of 25 could not be paid again; the bat gets back into Slot7
  // by one press because the slot is remembered as bought.
  EXPECT_EQ(PlayerInfoManager::Gems(), 5);
  EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.Weapons["WeaponSlot7"], kBat);
  Quit();
}

}  // namespace
