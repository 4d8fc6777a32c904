/*
 * Dresses a hero and his ragdoll and checks that colours, hung models, stat bonuses and powers
 * follow the items worn. EquipItem puts an item on, or takes it off if it is already worn, and the
 * item's ID goes into every skin slot it occupies in the static CurrentLoadout. The fixture builds
 * two alike rigs and a small set of items; a test adds its own items, powers or stored loadout
 * first and then calls Start, which initialises the items before the StuffManager.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BaseProfile.h"
#include "economy/GameItemAbility.h"
#include "economy/GameItemAccessory.h"
#include "economy/GameItemClothes.h"
#include "economy/GameItemPack.h"
#include "economy/IAbilityLoadout.h"
#include "economy/ItemsManager.h"
#include "economy/PlayerInfoManager.h"
#include "economy/PlayerStoreProfile.h"
#include "economy/ShopManager.h"
#include "economy/StuffHelper.h"
#include "economy/StuffManager.h"
#include "economy/UpgradeList.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestWorld.h"

namespace {

// The colour of every bare part; a part that reads it again counts as undressed.
const vg::Color kSkin{0.8f, 0.6f, 0.5f, 1.0f};
const vg::Color kBrown{0.45f, 0.27f, 0.14f, 1.0f};

// The power slots: remembers every removal.
struct Powers : IAbilityLoadout {
  std::vector<const GameItemAbility*> held;
  int removals = 0;
  void LoadAbilities() override {}
  void EnableEbilities() override {}
  bool IsAbilityAdded(const GameItemAbility& a) const override {
    return std::find(held.begin(), held.end(), &a) != held.end();
  }
  void AddAbility(GameItemAbility& a, int) override {
    if (!IsAbilityAdded(a)) held.push_back(&a);
  }
  void RemoveAbility(GameItemAbility& a) override {
    ++removals;
    held.erase(std::remove(held.begin(), held.end(), &a), held.end());
  }
  // No power objects to losing its costume, so this check does not hold up a change of clothes in
  // these tests.
  bool SkinCanBeRemoved(const GameItemSkin&) const override { return true; }
};

struct Dressing : ::testing::Test {
  vg::TestWorld world;
  ItemsManager* items = nullptr;
  StuffManager* stuff = nullptr;
  StuffHelper* hero = nullptr;
  StuffHelper* ragdoll = nullptr;
  GameItemClothes* jacket = nullptr;
  GameItemClothes* trousers = nullptr;
  GameItemClothes* boots = nullptr;
  GameItemAccessory* hat = nullptr;
  GameItemAccessory* mask = nullptr;
  GameItemPack* pack = nullptr;

  // A rig of one renderer per part, as the hero's and the ragdoll's.
  StuffHelper* Model(const char* name) {
    // Each part is a child object with its own renderer, and the helper maps skin slots to parts
    // by name. The names must match those in the list, or a slot has nothing to colour.
    vg::SceneObject* root = world.create(name);
    const char* parts[] = {"chest_geo",   "upper_arm.L_geo", "upper_arm.R_geo", "forearm.L_geo",
                           "thigh.L_geo", "shin.L_geo",      "foot.L_geo"};
    for (const char* part : parts) {
      auto* r = world.add<vg::MeshRenderer>(part, root);
      r->primitive = "Capsule";
      r->color = kSkin;
      // Called by hand once shape and colour are set, as no test in this fixture runs a frame.
      r->awake();
    }
    // Has no renderer; it is the parent under which the hat's placeholder is expected.
    world.create("head", root);
    auto* helper = root->addComponent<StuffHelper>();
    helper->SlotRenderers.BodyRenderer = {"chest_geo"};
    // One slot may cover several renderers, so an item on Arms has to colour both of these.
    helper->SlotRenderers.ArmsRenderer = {"upper_arm.L_geo", "upper_arm.R_geo"};
    helper->SlotRenderers.ForearmsRenderer = {"forearm.L_geo"};
    helper->SlotRenderers.ThighsRenderer = {"thigh.L_geo"};
    helper->SlotRenderers.ShinsRenderer = {"shin.L_geo"};
    helper->SlotRenderers.FootsRenderer = {"foot.L_geo"};
    return helper;
  }
  vg::Color ColorOf(StuffHelper* model, const char* part) {
    auto* r = model->transform().find(part)->object().getComponent<vg::MeshRenderer>();
    return r->sharedMaterial()->color();
  }
  template <class T>
  T* Add(const std::string& name, int id, ItemsTypes type) {
    // Items are created under the ItemsManager's object. The loadout refers to them by ID, so
    // every item in a test needs a different one.
    T* item = world.add<T>(name, &items->object());
    item->ID = id;
    item->Type = type;
    item->ShopVariables.ItemIcon = "IconJacket";
    return item;
  }
  GameItemClothes* Clothes(const std::string& name, int id, std::vector<SkinSlot> slots,
                           vg::Color c) {
    auto* item = Add<GameItemClothes>(name, id, ItemsTypes::Clothes);
    item->OccupiedSlots = std::move(slots);
    item->SkinMaterials = {c};
    return item;
  }
  GameItemAccessory* Accessory(const std::string& name, int id, std::vector<SkinSlot> slots,
                               const char* model) {
    auto* item = Add<GameItemAccessory>(name, id, ItemsTypes::Accessory);
    item->OccupiedSlots = std::move(slots);
    item->ModelPrefab = vg::TemplateRef(model);
    return item;
  }
  void SetUp() override {
    // The loadout is static, so clothes worn in the previous test would still be on without this.
    PlayerStoreProfile::CurrentLoadout = Loadout::New();
    world.add<PlayerInfoManager>("Wallet");
    items = world.add<ItemsManager>("Items");
    hero = Model("Hero");
    ragdoll = Model("Ragdoll");
    stuff = world.add<StuffManager>("Stuff");
    stuff->HeroStuffHelper = hero;
    stuff->RagdollStuffHelper = ragdoll;
    jacket = Clothes("Jacket", 1, {SkinSlot::Body, SkinSlot::Arms, SkinSlot::Forearms}, kBrown);
    jacket->StatAttributes = {{StatsList::Health, 30.0f}};
    trousers = Clothes("Trousers", 2, {SkinSlot::Thighs, SkinSlot::Shins}, {0.2f, 0.2f, 0.25f, 1});
    boots = Clothes("Boots", 3, {SkinSlot::Foots}, {0.3f, 0.2f, 0.1f, 1});
    hat = Accessory("Hat", 4, {SkinSlot::Hat}, "HatModel");
    // Shares the Hat slot with the hat but also takes Mask, which lets a test replace an item that
    // is only partly covered.
    mask = Accessory("Mask", 5, {SkinSlot::Hat, SkinSlot::Mask}, "MaskModel");
    pack = Add<GameItemPack>("Pack", 6, ItemsTypes::Pack);
    // The pack lists items that are also registered singly, so its parts can be put on before or
    // without it.
    pack->PackedItems = {trousers, boots, hat};
  }
  void Start() {
    // Items come first, so that the IDs in a stored loadout can be matched when stuff->Init
    // dresses the models.
    items->Init();
    stuff->Init();
  }
  int Models(vg::SceneObject* placeholder) {
    int n = 0;
    // Only active children count, so a model that is switched off but still attached is not taken
    // as worn.
    for (vg::Transform* t : placeholder->transform().children()) n += t->object().activeSelf();
    return n;
  }
};

TEST_F(Dressing, AJacketColoursItsPartsOnHeroAndRagdollAndComesOffToTheBareLook) {
  Start();
  stuff->EquipItem(jacket, false);
  for (StuffHelper* model : {hero, ragdoll}) {
    for (const char* part : {"chest_geo", "upper_arm.L_geo", "upper_arm.R_geo", "forearm.L_geo"})
      EXPECT_EQ(ColorOf(model, part), kBrown) << model->object().name() << " " << part;
    // The jacket does not occupy Thighs, so this part must keep its colour.
    EXPECT_EQ(ColorOf(model, "thigh.L_geo"), kSkin);
  }
  EXPECT_EQ(stuff->IDInSkinSlot(SkinSlot::Arms), jacket->ID);
  stuff->EquipItem(jacket, false);  // the equip button toggles
  EXPECT_TRUE(stuff->SkinSlotIsEmpty(SkinSlot::Body));
  for (StuffHelper* model : {hero, ragdoll})
    for (const char* part : {"chest_geo", "upper_arm.R_geo", "forearm.L_geo"})
      EXPECT_EQ(ColorOf(model, part), kSkin) << part;
}

TEST_F(Dressing, AHatOverAMaskTakesTheWholeMaskOff) {
  Start();
  stuff->EquipItem(mask, false);
  EXPECT_EQ(stuff->IDInSkinSlot(SkinSlot::Hat), mask->ID);
  EXPECT_EQ(stuff->IDInSkinSlot(SkinSlot::Mask), mask->ID);
  vg::SceneObject* hatPlace = hero->GetPlaceholder(SkinSlot::Hat);
  ASSERT_NE(hatPlace, nullptr);
  EXPECT_EQ(hatPlace->transform().parent()->object().name(), "head");
  EXPECT_EQ(Models(hatPlace), 1);
  EXPECT_EQ(Models(hero->GetPlaceholder(SkinSlot::Mask)), 0);  // hung once, on its first slot
  // The hat needs only one of the mask's two slots. The mask must still leave both, or the Mask
  // slot would keep ID 5 for an item no longer worn.
  stuff->EquipItem(hat, false);
  EXPECT_EQ(stuff->IDInSkinSlot(SkinSlot::Hat), hat->ID);
  EXPECT_EQ(stuff->IDInSkinSlot(SkinSlot::Mask), 0);
  EXPECT_FALSE(stuff->AlredyEquiped(*mask));
  // One model means the mask's was taken away before the hat's was hung; two would mean they
  // overlap.
  EXPECT_EQ(Models(hatPlace), 1);
  EXPECT_EQ(Models(ragdoll->GetPlaceholder(SkinSlot::Hat)), 1);
}

TEST_F(Dressing, APackPutsOnWhatIsMissingAndComesOffWhole) {
  Start();
  stuff->EquipItem(trousers, false);
  stuff->EquipItem(hat, false);
  EXPECT_FALSE(stuff->AlredyEquiped(*pack));
  // Two of the three pieces are already on. Since EquipItem toggles, the pack must skip them and
  // add only the boots, or the trousers and hat would come off.
  stuff->EquipItem(pack, false);
  EXPECT_TRUE(stuff->AlredyEquiped(*trousers));
  EXPECT_TRUE(stuff->AlredyEquiped(*boots));
  EXPECT_TRUE(stuff->AlredyEquiped(*hat));
  EXPECT_TRUE(stuff->AlredyEquiped(*pack));
  // Now that the pack counts as worn, the same call removes all three pieces, including the two
  // put on singly.
  stuff->EquipItem(pack, false);
  EXPECT_FALSE(stuff->AlredyEquiped(*trousers));
  EXPECT_FALSE(stuff->AlredyEquiped(*boots));
  EXPECT_FALSE(stuff->AlredyEquiped(*hat));
}

TEST_F(Dressing, WornBonusesReachTheUpgradeRows) {
  Start();
  UpgradeList rows;
  StatsMas health;
  health.stat = StatsList::Health;
  health.values = {200, 250, 300, 350, 400, 450};
  rows.m_Details.push_back(health);
  stuff->EquipItem(jacket, false);
  stuff->CalculateBonusStats(rows);
  // At level 0 the row gives 200, and the jacket adds 30.
  EXPECT_FLOAT_EQ(rows.GetStatMas(StatsList::Health)->ActualValue(), 230.0f);
  stuff->EquipItem(jacket, false);
  // The bonus is worked out afresh from what is worn, not added to the last one, so the row
  // returns to 200.
  stuff->CalculateBonusStats(rows);
  EXPECT_FLOAT_EQ(rows.GetStatMas(StatsList::Health)->ActualValue(), 200.0f);
}

// Taking off what a costume's slots held once took the costume itself off
// with its powers: the power just added went again, and the start wiped the
// stored powers.
TEST_F(Dressing, APowerWithItsCostumeWornStaysAndTheStartKeepsThePowers) {
  auto* flight = Add<GameItemAbility>("Flight", 7, ItemsTypes::Ability);
  auto* costume = Clothes("Costume", 8, {SkinSlot::Body, SkinSlot::Thighs}, {0.7f, 0.1f, 0.1f, 1});
  // The link is set in both directions: the costume names its power and the power names its
  // costume.
  costume->RelatedAbilitys = {flight};
  flight->RelatedSkins = {costume};
  Powers powers;
  // Registered before Start, so the manager's start already sees these power slots.
  IAbilityLoadout::Register(&powers);
  Start();
  stuff->EquipItem(costume, false);
  // The costume is already on, so adding its power must leave it alone: Body still holds ID 8 and
  // no removal is counted.
  stuff->EquipAbility(*flight, 0);
  EXPECT_TRUE(powers.IsAbilityAdded(*flight));
  EXPECT_EQ(powers.removals, 0);
  EXPECT_EQ(stuff->IDInSkinSlot(SkinSlot::Body), costume->ID);

  // The next run's start puts the stored costume on again.
  PlayerStoreProfile::SaveLoadout();
  // Emptied only after the save, so the costume can come back only from the stored profile.
  PlayerStoreProfile::CurrentLoadout = Loadout::New();
  StuffManager* next = world.add<StuffManager>("NextStuff");
  // This manager gets no ragdoll, so its start has to work with the hero alone.
  next->HeroStuffHelper = hero;
  next->Init();
  EXPECT_EQ(powers.removals, 0);
  EXPECT_TRUE(powers.IsAbilityAdded(*flight));
  EXPECT_EQ(next->IDInSkinSlot(SkinSlot::Thighs), costume->ID);

  // Another item over the costume takes it off with its power.
  stuff->EquipItem(trousers, false);
  EXPECT_FALSE(powers.IsAbilityAdded(*flight));
  EXPECT_EQ(stuff->IDInSkinSlot(SkinSlot::Body), 0);
  // The registered object is a local of this test, so it must be withdrawn before it goes out of
  // scope.
  IAbilityLoadout::Unregister(&powers);
}

TEST_F(Dressing, TheLoadoutIsRestoredAtStartAndBadEntriesAreSkippedButKept) {
  Loadout stored = Loadout::New();
  // An item is stored once for each slot it occupies, so the jacket's ID appears three times.
  stored.SetSkinSlot(SkinSlot::Body, jacket->ID);
  stored.SetSkinSlot(SkinSlot::Arms, jacket->ID);
  stored.SetSkinSlot(SkinSlot::Forearms, jacket->ID);
  stored.SetSkinSlot(SkinSlot::Hat, hat->ID);
  stored.SetSkinSlot(SkinSlot::Foots, pack->ID);  // not a wearable
  stored.SetSkinSlot(SkinSlot::Thighs, 999);      // unknown
  stored.Skin["TailID"] = 3;                      // unknown key
  // Written to the profile before Start, because SetUp left the loadout in memory empty and the
  // start reads the stored one.
  BaseProfile::StoreValue(stored, PlayerStoreProfile::LoadoutKey);
  Start();
  EXPECT_EQ(ColorOf(hero, "chest_geo"), kBrown);
  EXPECT_EQ(ColorOf(ragdoll, "forearm.L_geo"), kBrown);
  EXPECT_EQ(ColorOf(hero, "foot.L_geo"), kSkin);
  EXPECT_EQ(Models(hero->GetPlaceholder(SkinSlot::Hat)), 1);
  const Loadout& now = PlayerStoreProfile::CurrentLoadout;
  // The three odd entries dress nothing but keep their values, so a later save still has them to
  // write.
  EXPECT_EQ(now.IDInSkinSlot(SkinSlot::Foots), pack->ID);
  EXPECT_EQ(now.IDInSkinSlot(SkinSlot::Thighs), 999);
  EXPECT_EQ(now.Skin.at("TailID"), 3);
}

}  // namespace
