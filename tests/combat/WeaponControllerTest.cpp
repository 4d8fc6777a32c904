/*
 * Checks how a weapon controller fills its slots, changes the weapon in hand, repeats attacks and
 * refuses changes that are out of range or locked. The armoury registers weapon templates by name,
 * gives an officer four slots, runs one frame and initialises the controller. Tests then equip by
 * item number and template, and read the result from the slots, from the weapon in hand, from the
 * profile value WeaponSlot2 and from the world's error log. A separate noting weapon writes down
 * the attacks it is asked for, which shows when a recorded request is really carried out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/MeleeWeapon.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponController.h"
#include "core/PoolManager.h"
#include "engine/core/Reflect.h"
#include "core/BaseProfile.h"
#include "engine/core/Templates.h"
#include "tests/combat/WeaponRange.h"

using Game::Factions::Faction;
using WeaponTests::WeaponRange;

namespace {

WeaponSlot Slot(WeaponSlotTypes type, const char* weapon = "") {
  WeaponSlot s;
  s.WeaponSlotType = type;
  s.WeaponPrefab = vg::TemplateRef(weapon);
  return s;
}

// An officer whose controller has the fists, an empty melee slot, a pistol
// slot and a main slot; a gang member stands 12 m ahead.
struct Armoury : WeaponRange {
  HitEntity* cop = nullptr;
  HitEntity* thug = nullptr;
  WeaponController* wc = nullptr;

  // Without fists, slot 0 keeps its template but has the type Melee, so the set has no slot of
  // type None for the controller to find. The templates are created before the slots that name
  // them, and the slots are filled before Initialization reads them.
  explicit Armoury(bool withFists = true) {
    vg::Templates& templates = world.engine().templates();
    templates.create("TestFists")->addComponent<MeleeWeapon>()->AttackDelay = 0.5f;
    auto* pistol = templates.create("TestPistol")->addComponent<RangedWeapon>();
    pistol->AmmoCartridgeCapacity = 5;
    pistol->AmmoOutOfCartridgeCount = 10;
    pistol->Damage = 12.0f;
    pistol->AttackDistance = 50.0f;
    // A template with no weapon component, for the equip that has to fail.
    templates.create("TestJunk");
    cop = Holder("Cop", {0, 0, -2}, Faction::Police);
    thug = Body("Thug", {0, 0, 10}, Faction::Gang);
    // One test lets him be hit and compares his current health with its maximum, so he is
    // initialised as well.
    thug->Initialization();
    wc = cop->object().addComponent<WeaponController>();
    // The order fixes the indices used throughout the tests: 0 fists, 1 melee, 2 additional, 3
    // main.
    wc->WeaponSet.Slots = {
        Slot(withFists ? WeaponSlotTypes::None : WeaponSlotTypes::Melee, "TestFists"),
        Slot(WeaponSlotTypes::Melee), Slot(WeaponSlotTypes::Additional),
        Slot(WeaponSlotTypes::Main)};
    world.frames(1);
    wc->Initialization();
  }
  Weapon* Fists() const { return wc->WeaponSet.WeaponInSlot(0); }
};

TEST(WeaponController, StartsWithTheFistsAndEquipsIntoSlots) {
  Armoury a;
  ASSERT_NE(a.Fists(), nullptr);
  EXPECT_EQ(a.wc->CurrentWeapon(), a.Fists());
  EXPECT_STREQ(a.wc->CurrentWeaponName(), "Fists");
  EXPECT_EQ(a.wc->CurrentArchetype(), WeaponArchetype::Melee);

  // The answer is the item number that was in the slot before: 0 for an empty slot, and -1 when
  // the change is refused.
  EXPECT_EQ(a.wc->EquipWeapon(101, vg::TemplateRef("TestPistol"), 2, false), 0);
  Weapon* pistol = a.wc->WeaponSet.WeaponInSlot(2);
  ASSERT_NE(pistol, nullptr);
  // Equipping alone puts the weapon on the officer but leaves it inactive. It is shown once its
  // slot is chosen.
  EXPECT_FALSE(pistol->object().activeSelf());
  EXPECT_EQ(&pistol->transform().parent()->object(), &a.cop->object());
  EXPECT_EQ(BaseProfile::ResolveValue<int>("WeaponSlot2", 0), 101);
  EXPECT_EQ(a.wc->CurrentWeapon(), a.Fists());

  ASSERT_TRUE(a.wc->ChooseSlot(2));
  EXPECT_EQ(a.wc->CurrentWeapon(), pistol);
  EXPECT_TRUE(pistol->object().activeSelf());
  EXPECT_EQ(a.wc->CurrentArchetype(), WeaponArchetype::Ranged);
  EXPECT_FALSE(a.Fists()->object().activeSelf());

  // The recorded attack is performed at the hit moment, and its damage event
  // becomes the victim's hit.
  a.wc->Attack(vg::Vec3{0, 0, 1});
  a.wc->AttackWithWeapon();
  EXPECT_EQ(a.thug->LastHitOwner.get(), a.cop);
  EXPECT_LT(a.thug->Health.Current, a.thug->Health.Max);

  // Equipping into the slot in hand goes back to the fists first; a temporary
  // gun shoots without limit and the previous item is answered.
  EXPECT_EQ(a.wc->EquipWeapon(102, vg::TemplateRef("TestPistol"), 2, true), 101);
  EXPECT_EQ(a.wc->CurrentWeapon(), a.Fists());
  auto* lent = dynamic_cast<RangedWeapon*>(a.wc->WeaponSet.WeaponInSlot(2));
  ASSERT_NE(lent, nullptr);
  EXPECT_FALSE(lent->IsFiniteAmmo);

  // The lent gun is taken in hand again first, so that unequipping has to fall back to the fists
  // as well as empty the slot.
  a.wc->ChooseSlot(2);
  a.wc->UnEquipWeapon(2);
  EXPECT_EQ(a.wc->CurrentWeapon(), a.Fists());
  EXPECT_TRUE(a.wc->WeaponSlotIsEmpty(2));
  // The default of -1 tells a stored 0 from a value that is missing: unequipping writes 0 and does
  // not merely leave the key out.
  EXPECT_EQ(BaseProfile::ResolveValue<int>("WeaponSlot2", -1), 0);
}

TEST(WeaponController, ABadSlotIsRefusedAndTheWeaponInHandStays) {
  Armoury a;
  a.wc->EquipWeapon(101, vg::TemplateRef("TestPistol"), 2, false);
  ASSERT_TRUE(a.wc->ChooseSlot(2));
  Weapon* inHand = a.wc->CurrentWeapon();
  // Valid indices are 0 to 3, so -1 and 4 are the nearest bad ones on either side, and the others
  // lie far out.
  for (int slot : {-1, -100, 4, 1000}) {
    SCOPED_TRACE(slot);
    // Cleared on each pass, so the message found below belongs to this slot. Any of the three
    // refused calls may have written it.
    a.world.log().clear();
    EXPECT_EQ(a.wc->EquipWeapon(7, vg::TemplateRef("TestPistol"), slot, false), -1);
    EXPECT_FALSE(a.wc->ChooseSlot(slot));
    EXPECT_FALSE(a.wc->SelectWeapon(slot));
    EXPECT_EQ(a.wc->CurrentWeapon(), inHand);
    EXPECT_TRUE(a.world.log().containsAt(vg::LogLevel::Error,
                                         "slot " + std::to_string(slot) + " is outside"));
  }
  EXPECT_FALSE(a.wc->ChooseSlot(1));  // empty
  EXPECT_TRUE(a.world.log().containsAt(vg::LogLevel::Error, "slot 1 is empty"));
  EXPECT_EQ(a.wc->CurrentWeapon(), inHand);
  EXPECT_TRUE(inHand->object().activeSelf());

  a.wc->LockWeponSet();
  // Slot 3 exists and is empty, so the -1 comes from the lock. The lock also keeps the fists from
  // replacing the pistol in hand.
  EXPECT_EQ(a.wc->EquipWeapon(7, vg::TemplateRef("TestPistol"), 3, false), -1);
  EXPECT_TRUE(a.wc->WeaponSlotIsEmpty(3));
  a.wc->ActivateFists();
  EXPECT_EQ(a.wc->CurrentWeapon(), inHand);
}

TEST(WeaponController, ATemplateWithoutAWeaponOrNoFistsSlotIsReported) {
  Armoury a;
  // The slot is valid and the set is unlocked, so the template is the one reason for this to fail.
  a.wc->EquipWeapon(5, vg::TemplateRef("TestJunk"), 3, false);
  EXPECT_TRUE(a.wc->WeaponSlotIsEmpty(3));
  EXPECT_TRUE(a.world.log().containsAt(vg::LogLevel::Error, "slot 3: template \"TestJunk\""));
  EXPECT_EQ(a.wc->CurrentWeapon(), a.Fists());

  // Initialization runs inside the constructor, so the error is already in the log here.
  Armoury unarmed(false);
  EXPECT_TRUE(unarmed.world.log().containsAt(vg::LogLevel::Error, "no slot of type None"));
  EXPECT_EQ(unarmed.wc->CurrentWeapon(), nullptr);
  // With no weapon in hand the controller still answers with the fists' name and the melee
  // archetype, so callers need no null check for these two.
  EXPECT_STREQ(unarmed.wc->CurrentWeaponName(), "Fists");
  EXPECT_EQ(unarmed.wc->CurrentArchetype(), WeaponArchetype::Melee);
  unarmed.wc->AttackWithWeapon();  // nothing to fire, nothing breaks
}

// A pool already giving out its most: the slot stays empty with an error, and the
// body is not brought down by the pool's exception.
TEST(WeaponController, AFullPoolLeavesTheSlotEmptyInsteadOfThrowing) {
  // The plain range is used because the pool has to exist and be drained before the controller
  // initialises its slots.
  WeaponRange r;
  auto* pool = r.world.add<PoolManager>("PoolManager");
  vg::SceneObject* fists = r.world.engine().templates().create("PooledFists");
  fists->addComponent<MeleeWeapon>();
  pool->InitPoolingPrefab(*fists, 2);
  r.world.frames(1);
  // Read from the pool's own configuration rather than taken from the 2 passed above, so the loop
  // drains the pool whatever its limit is.
  const int most = pool->FindConfig("PooledFists")->MaximumCount;
  for (int i = 0; i < most; ++i) ASSERT_NE(pool->GetFromPool(*fists), nullptr);
  HitEntity* cop = r.Holder("Cop", {0, 0, -2}, Faction::Police);
  auto* wc = cop->object().addComponent<WeaponController>();
  wc->WeaponSet.Slots = {Slot(WeaponSlotTypes::None, "PooledFists")};
  r.world.frames(1);
  EXPECT_NO_THROW(wc->Initialization());
  EXPECT_TRUE(wc->WeaponSlotIsEmpty(0));
  EXPECT_TRUE(r.world.log().containsAt(vg::LogLevel::Error, "the slot stays empty"));
}

}  // namespace

namespace ControllerTests {

// A weapon that only notes which attack its holder performed.
class NotingWeapon : public Weapon {
  // Goes together with describe and VG_REGISTER further down, which add the type to the reflection
  // system.
  VG_TYPE(NotingWeapon)
 public:
  std::vector<std::string> attacks;
  void Attack(HitEntity*) override { attacks.push_back("crosshair"); }
  void Attack(HitEntity*, vg::Vec3 d) override {
    // Only x is noted, cut to a whole number: (3, 0, 0) becomes "direction 3".
    attacks.push_back("direction " + std::to_string(static_cast<int>(d.x)));
  }
  void Attack(HitEntity*, HitEntity* victim) override {
    // The parentheses are required, since + binds tighter than ?:. A null victim is written as
    // "none" instead of being dereferenced.
    attacks.push_back("victim " + (victim ? victim->object().name() : std::string("none")));
  }
};

}  // namespace ControllerTests

void ControllerTests::NotingWeapon::describe(vg::TypeBuilder<NotingWeapon>& b) {
  b.inherit<Weapon>();
}
VG_REGISTER(ControllerTests::NotingWeapon, "Tests.NotingWeapon")

namespace {

// Each hit moment performs the last recorded request; a new request replaces it.
TEST(WeaponController, EveryHitMomentRepeatsTheLastRecordedAttack) {
  Armoury a;
  // Put straight into the hand with SetCurrentWeapon, without passing through a slot.
  auto* noting = a.world.add<ControllerTests::NotingWeapon>("Noting", &a.cop->object());
  a.wc->SetCurrentWeapon(noting);
  a.wc->AttackWithWeapon();  // nothing recorded yet
  EXPECT_TRUE(a.world.log().containsAt(vg::LogLevel::Error, "Unsupported attack method!"));
  struct Case {
    std::function<void()> record;
    const char* performed;
  } cases[] = {
      {[&] { a.wc->Attack(); }, "crosshair"},
      {[&] { a.wc->Attack(vg::Vec3{3, 0, 0}); }, "direction 3"},
      {[&] { a.wc->Attack(a.thug); }, "victim Thug"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.performed);
    noting->attacks.clear();
    c.record();
    EXPECT_TRUE(noting->attacks.empty());  // recording alone performs nothing
    a.wc->AttackWithWeapon();
    // The second call shows that performing a request does not use it up: one recording gives two
    // equal notes.
    a.wc->AttackWithWeapon();
    EXPECT_EQ(noting->attacks, (std::vector<std::string>{c.performed, c.performed}));
  }
  // Without a weapon in hand a request is not recorded.
  a.wc->SetCurrentWeapon(nullptr);
  // Dropped because the hand is empty, so "direction 5" does not appear later. The request from
  // the last table row, the thug as victim, is still held and is what the noting weapon performs
  // once it is back in hand.
  a.wc->Attack(vg::Vec3{5, 0, 0});
  a.wc->SetCurrentWeapon(noting);
  noting->attacks.clear();
  a.wc->AttackWithWeapon();
  EXPECT_EQ(noting->attacks, (std::vector<std::string>{"victim Thug"}));
}

// Unequipping, and every change of a locked set, by table.
TEST(WeaponController, ALockedSetRefusesEveryChangeAndUnequipEmptiesTheSlot) {
  Armoury a;
  // Equipped before the lock, which would otherwise refuse it. The fists stay in hand because slot
  // 2 is not chosen.
  a.wc->EquipWeapon(101, vg::TemplateRef("TestPistol"), 2, false);
  a.wc->LockWeponSet();
  Weapon* pistol = a.wc->WeaponSet.WeaponInSlot(2);
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"equip", [&] { EXPECT_EQ(a.wc->EquipWeapon(9, vg::TemplateRef("TestPistol"), 3, false), -1); }},
      {"unequip", [&] { a.wc->UnEquipWeapon(2); }},
      {"choose", [&] { EXPECT_FALSE(a.wc->ChooseSlot(2)); }},
      {"fists", [&] { a.wc->ActivateFists(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    // The same four facts are checked after each row, so a change that slips past the lock shows
    // up under its own trace.
    EXPECT_EQ(a.wc->WeaponSet.WeaponInSlot(2), pistol);
    EXPECT_TRUE(a.wc->WeaponSlotIsEmpty(3));
    EXPECT_EQ(a.wc->CurrentWeapon(), a.Fists());
    EXPECT_EQ(BaseProfile::ResolveValue<int>("WeaponSlot2", 0), 101);
  }
  a.wc->UnlockWeponSet();
  // The lock is already off, so these two are ignored for their index alone. The pistol leaves the
  // slot with the next call.
  for (int bad : {-1, 9}) a.wc->UnEquipWeapon(bad);  // ignored
  a.wc->UnEquipWeapon(2);
  EXPECT_TRUE(a.wc->WeaponSlotIsEmpty(2));
  EXPECT_EQ(BaseProfile::ResolveValue<int>("WeaponSlot2", -1), 0);
}

}  // namespace
