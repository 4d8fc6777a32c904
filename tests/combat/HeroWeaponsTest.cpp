// The hero's weapon holder with its HUD and the scene's shot effects: the
// ammunition text and weapon icon follow the weapon in hand, every hero shot
// flashes at the muzzle and kicks the camera, and the weapon-choice panel
// pauses while it is open.
#include <gtest/gtest.h>

#include <string>

#include "combat/MeleeWeapon.h"
#include "combat/RangedWeapon.h"
#include "combat/UIWeaponHelper.h"
#include "combat/WeaponController.h"
#include "combat/WeaponManager.h"
#include "controls_camera/EffectManager.h"
#include "controls_camera/FireKick.h"
#include "core/GameplayUtils.h"
#include "economy/StatsManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "player/GunSFX.h"
#include "player/IPlayerInteractions.h"
#include "player/Player.h"
#include "tests/combat/WeaponRange.h"
#include "ui/ChooseWeaponPanel.h"

using Game::Character::CameraEffects::EffectManager;
using Game::Character::CameraEffects::FireKick;
using Game::Factions::Faction;
using WeaponTests::WeaponRange;

namespace {

// The slot names its weapon by template and does not point at an object, so the fixture creates
// the templates before the controller is initialized.
WeaponSlot Slot(WeaponSlotTypes type, const char* weapon = "") {
  WeaponSlot s;
  s.WeaponSlotType = type;
  s.WeaponPrefab = vg::TemplateRef(weapon);
  return s;
}

// The hero (a body-less Player) with fists, a bat, a pistol and an empty main
// slot, its HUD text and icon, the weapon manager with a flash and a trace,
// and a gang member 12 m down the shot line.
struct HeroArmoury : WeaponRange {
  Player* hero = nullptr;
  HitEntity* thug = nullptr;
  WeaponController* wc = nullptr;
  WeaponManager* manager = nullptr;
  GunSFX* flash = nullptr;
  vg::ParticleSystem* flashParticles = nullptr;
  vg::SceneObject* trace = nullptr;
  vg::Text* ammo = nullptr;
  vg::UiImage* icon = nullptr;
  EffectManager* effects = nullptr;

  // Built in dependency order: templates first, then the scene's effects and HUD, then the hero
  // and the target, and last the controller that ties them together. Initialization runs at the
  // end, once slots, text and icon are assigned.
  HeroArmoury() {
    vg::Templates& templates = world.engine().templates();
    templates.create("AnyTrace");
    auto* fists = templates.create("HeroFists")->addComponent<MeleeWeapon>();
    fists->image = "Weapons/Fists";
    auto* bat = templates.create("HeroBat")->addComponent<MeleeWeapon>();
    bat->Type = WeaponTypes::Melee;
    bat->Damage = 20.0f;
    bat->image = "Weapons/Bat";
    vg::SceneObject* pistolObject = templates.create("HeroPistol");
    auto* pistol = pistolObject->addComponent<RangedWeapon>();
    pistol->Type = WeaponTypes::Pistol;
    // Five in the cartridge and ten in reserve make the counts easy to follow: loading once leaves
    // 5 and 5, and one shot then leaves 4 and 5.
    pistol->AmmoCartridgeCapacity = 5;
    pistol->AmmoOutOfCartridgeCount = 10;
    pistol->Damage = 12.0f;
    pistol->AttackDistance = 50.0f;
    pistol->AttackDelay = 0.2f;
    pistol->FireKickPower = 2.0f;
    pistol->Tracer = vg::TemplateRef("AnyTrace");
    pistol->image = "Weapons/Pistol";
    // The muzzle is created in the template storage and parented to the pistol template, not
    // placed in the live world. The shot test later reads it through the Muzzle pointer of the
    // pistol the hero holds.
    vg::SceneObject* muzzle = templates.storage().createObject("Muzzle");
    muzzle->transform().setParent(&pistolObject->transform(), false);
    muzzle->transform().setLocalPosition({0, 0, 0.3f});
    pistol->Muzzle = muzzle;

    effects = world.add<EffectManager>("CameraEffects");
    flash = world.add<GunSFX>("Flash");
    flashParticles = world.add<vg::ParticleSystem>("Sparks", &flash->object());
    // Neither waking nor the passing of time may produce particles here. A particle count above
    // zero after a shot therefore proves that the shot itself emitted them.
    flashParticles->playOnAwake = false;
    flashParticles->rateOverTime = 0.0f;
    // Called by hand once the particle child is in place, because the emitter component was added
    // before that child existed.
    flash->awake();
    trace = world.create("Trace");
    manager = world.add<WeaponManager>("WeaponManager");
    manager->GunShotSfx = flash;
    manager->TraceSfx = trace;

    ammo = world.add<vg::Text>("AmmoText");
    icon = world.add<vg::UiImage>("WeaponIcon");

    hero = world.add<Player>("Hero");
    hero->setEnabled(false);  // no body to drive: stats and weapons only
    hero->transform().setPosition({0, -1, -2});
    hero->Faction = Faction::Player;
    hero->Stats()->Init();
    // The thug stands at z 10 and the hero at z -2, well inside the pistol's 50 m reach.
    thug = Body("Thug", {0, 0, 10}, Faction::Gang);
    // Raised before Initialization so that Lost() starts at zero. The large pool also lets a test
    // land several blows of 12 or 20 points without emptying it.
    thug->Health.Max = 1000.0f;
    thug->Initialization();
    wc = hero->object().addComponent<WeaponController>();
    wc->AmmoText = ammo;
    wc->WeaponImage = icon;
    wc->WeaponSet.Slots = {Slot(WeaponSlotTypes::None, "HeroFists"),
                           Slot(WeaponSlotTypes::Melee, "HeroBat"),
                           Slot(WeaponSlotTypes::Additional, "HeroPistol"),
                           Slot(WeaponSlotTypes::Main)};
    world.frames(1);
    wc->Initialization();
    hero->InitializationWithoutHPAndAnimator();
  }
  // Returns the weapon held in the set, not the template. The result is null if slot 2 holds
  // something other than a ranged weapon, and the tests that use it dereference it directly.
  RangedWeapon* Pistol() const { return dynamic_cast<RangedWeapon*>(wc->WeaponSet.WeaponInSlot(2)); }
  // Measured from the thug's health and not from an event, so it covers the whole path from the
  // blow to the victim. It accumulates over a test, which is why later checks subtract an earlier
  // reading.
  float Lost() const { return thug->Health.Max - thug->Health.Current; }
};

// Walks the hero from fists to pistol, to a temporary gun and to the bat, reading the HUD after
// each change. Melee weapons hide the ammunition text and guns show it.
TEST(HeroWeapons, TheAmmoTextAndIconFollowTheWeaponInHand) {
  HeroArmoury a;
  EXPECT_FALSE(a.world.log().containsAt(vg::LogLevel::Error, "AmmoText is not set"));
  EXPECT_EQ(a.icon->spriteName, "Weapons/Fists");
  EXPECT_FALSE(a.ammo->object().activeSelf());

  ASSERT_TRUE(a.wc->ChooseSlot(2));
  EXPECT_EQ(a.icon->spriteName, "Weapons/Pistol");
  EXPECT_TRUE(a.ammo->object().activeSelf());
  // The text reads cartridge first, then reserve: ten spare rounds less the five just loaded leave
  // five.
  EXPECT_EQ(a.ammo->text, "5 / 5");  // taking it out loads the empty cartridge

  // The two calls together spend a single round, so the cartridge goes from 5 to 4 while the
  // reserve stays at 5. The thug loses the pistol's 12 points once.
  a.wc->Attack();
  a.wc->AttackWithWeapon();
  EXPECT_EQ(a.ammo->text, "4 / 5");
  EXPECT_FLOAT_EQ(a.Lost(), 12.0f);

  // A temporarily given gun counts its cartridge alone.
  a.wc->EquipWeapon(7, vg::TemplateRef("HeroPistol"), 3, true);
  // The temporary gun sits in slot 3, the main slot that was empty until now. Its text has no
  // reserve part, unlike the same pistol template in slot 2.
  ASSERT_TRUE(a.wc->ChooseSlot(3));
  EXPECT_EQ(a.ammo->text, "5");

  ASSERT_TRUE(a.wc->ChooseSlot(1));
  EXPECT_EQ(a.icon->spriteName, "Weapons/Bat");
  EXPECT_FALSE(a.ammo->object().activeSelf());
}

// Two halves share one world: a Player whose controller has no text must be reported, while a
// police officer's controller must leave a text alone even when it has been given one.
TEST(HeroWeapons, AHeroWithoutAnAmmoTextIsReportedAndAnNpcNeverWritesOne) {
  WeaponRange r;
  r.world.engine().templates().create("NpcPistol")->addComponent<RangedWeapon>()->AttackDistance =
      50.0f;
  auto* hero = r.world.add<Player>("Hero");
  hero->setEnabled(false);
  auto* heroWc = hero->object().addComponent<WeaponController>();
  r.world.frames(1);
  heroWc->Initialization();
  EXPECT_TRUE(r.world.log().containsAt(vg::LogLevel::Error, "AmmoText is not set"));

  HitEntity* cop = r.Holder("Cop", {0, 0, -2}, Faction::Police);
  auto* text = r.world.add<vg::Text>("CopAmmo");
  // A marker value, so that any write to the text during initialization or the shot would show up
  // in the comparison below.
  text->text = "untouched";
  auto* copWc = cop->object().addComponent<WeaponController>();
  copWc->AmmoText = text;
  copWc->WeaponSet.Slots = {Slot(WeaponSlotTypes::None, "NpcPistol")};
  r.world.frames(1);
  // The hero's error is still in the log at this point. Without clearing it, the last check would
  // find that message and blame the officer for it.
  r.world.log().clear();
  copWc->Initialization();
  // The officer is handed an explicit direction to shoot in, where the hero's tests call Attack
  // without one.
  copWc->Attack(vg::Vec3{0, 0, 1});
  copWc->AttackWithWeapon();
  EXPECT_EQ(text->text, "untouched");
  EXPECT_TRUE(text->object().activeSelf());
  EXPECT_FALSE(r.world.log().containsAt(vg::LogLevel::Error, "AmmoText is not set"));
}

// Fires three times and checks after each shot that the counters moved by exactly one, that flash
// and trace sit at the muzzle, and that the camera kick started. An officer's shot then separates
// what belongs to the gun from what belongs to the hero.
TEST(HeroWeapons, EveryHeroShotFlashesAtTheMuzzleLeavesATraceAndKicksTheCamera) {
  HeroArmoury a;
  ASSERT_TRUE(a.wc->ChooseSlot(2));
  RangedWeapon* pistol = a.Pistol();
  // Called once, ahead of the loop. The counters read 1 after the first AttackWithWeapon, so
  // Attack itself adds neither a flash nor a trace.
  a.wc->Attack();
  for (int shot = 1; shot <= 3; ++shot) {
    SCOPED_TRACE(shot);
    a.wc->AttackWithWeapon();
    EXPECT_EQ(a.manager->ShotsFlashed(), shot);
    EXPECT_EQ(a.manager->TracesPlaced(), shot);
    EXPECT_TRUE(a.manager->IsFlashing());
    // World positions are compared, since the flash and the muzzle hang under different parents.
    const vg::Vec3 at = a.flash->transform().position();
    const vg::Vec3 muzzle = pistol->Muzzle->transform().position();
    EXPECT_NEAR((at - muzzle).length(), 0.0f, 1e-4f);
    EXPECT_NEAR((a.trace->transform().position() - muzzle).length(), 0.0f, 1e-4f);
    EXPECT_GT(a.flashParticles->particleCount(), 0);
    auto* kick = a.effects->object().getComponent<FireKick>();
    // The kick component is looked up on the effect manager's object and must be there before its
    // state is read; the fixture never adds it itself.
    ASSERT_NE(kick, nullptr);
    EXPECT_TRUE(kick->Playing());
    // The angle comes from the gun in hand, here the 2.0 set on the pistol template.
    EXPECT_FLOAT_EQ(kick->KickAngle, pistol->FireKickPower);
    // Stopping the kick by hand makes the next round's Playing() check prove a new kick and not a
    // leftover one. After the last round it also leaves the kick idle for the officer's check
    // below.
    kick->Stop();
    a.world.seconds(0.25f);  // past the pause between shots and the flash
    EXPECT_FALSE(a.manager->IsFlashing());
  }

  // An officer's shot flashes too but kicks nobody's camera.
  HitEntity* cop = a.Holder("Cop", {2, -1, -2}, Faction::Police);
  auto* copWc = cop->object().addComponent<WeaponController>();
  // The officer gets the very template the hero uses, with the same FireKickPower of 2. A camera
  // that stays still is therefore due to the holder, not to the gun.
  copWc->WeaponSet.Slots = {Slot(WeaponSlotTypes::None, "HeroPistol")};
  a.world.frames(1);
  copWc->Initialization();
  copWc->Attack(vg::Vec3{0, 0, 1});
  copWc->AttackWithWeapon();
  // Three hero shots plus this one: the manager counts flashes over all shooters.
  EXPECT_EQ(a.manager->ShotsFlashed(), 4);
  EXPECT_FALSE(a.effects->object().getComponent<FireKick>()->Playing());
}

// Calls InflictDamageEvent directly, so reach, aim and swing timing play no part and the loss
// shows nothing but the scaling. The same thug takes all the blows.
TEST(HeroWeapons, TheHerosMeleeDamageFollowsItsStatAndNpcsHitAtFullDamage) {
  HeroArmoury a;
  Weapon* bat = a.wc->WeaponSet.WeaponInSlot(1);
  ASSERT_NE(bat, nullptr);
  // Before the hero's stats are applied its blows deal nothing.
  a.wc->InflictDamageEvent(bat, a.hero, a.thug, {}, {0, 0, 1}, 0.0f);
  EXPECT_FLOAT_EQ(a.Lost(), 0.0f);

  // Copies the hero's stats into the controller. The blow before this call dealt zero and the
  // identical blow after it deals damage, so a hero's controller needs this call before melee
  // works.
  a.wc->UpdatePlayerStats();
  const float stat = a.hero->Stats()->GetPlayerStat(StatsList::MeleeWeaponDamage);
  // A stat of zero would make the next comparison hold trivially, 0 against 0, so it is ruled out
  // first.
  ASSERT_GT(stat, 0.0f);
  a.wc->InflictDamageEvent(bat, a.hero, a.thug, {}, {0, 0, 1}, 0.0f);
  // The expected loss is the stat times the bat's 20 points; the earlier blow added nothing, so no
  // subtraction is needed.
  EXPECT_FLOAT_EQ(a.Lost(), stat * bat->Damage);

  // Guns are never scaled; an officer's club is never scaled.
  const float before = a.Lost();
  a.wc->InflictDamageEvent(a.Pistol(), a.hero, a.thug, {}, {0, 0, 1}, 0.0f);
  // The hero's stat is in force by now, yet the pistol still takes its plain 12 points.
  EXPECT_FLOAT_EQ(a.Lost() - before, a.Pistol()->Damage);
  HitEntity* cop = a.Holder("Cop", {2, -1, -2}, Faction::Police);
  auto* copWc = cop->object().addComponent<WeaponController>();
  a.world.frames(1);
  copWc->Initialization();
  const float beforeCop = a.Lost();
  // The hero's own bat is passed with the officer as owner and through the officer's controller.
  // Since the weapon is the same, the full 20 points follow from who strikes.
  copWc->InflictDamageEvent(bat, cop, a.thug, {}, {0, 0, 1}, 0.0f);
  EXPECT_FLOAT_EQ(a.Lost() - beforeCop, bat->Damage);
}

// The check is on the weapon instance in hand, so a gun that merely sits in the set does not
// count, and null gives false. After the switch to slot 2 both answers swap.
TEST(HeroWeapons, TheHeroKnowsWhichWeaponIsInItsHands) {
  HeroArmoury a;
  Weapon* fists = a.wc->WeaponSet.WeaponInSlot(0);
  RangedWeapon* pistol = a.Pistol();
  EXPECT_TRUE(a.hero->CheckIsPlayerWeapon(fists));
  EXPECT_FALSE(a.hero->CheckIsPlayerWeapon(pistol));
  EXPECT_FALSE(a.hero->CheckIsPlayerWeapon(nullptr));
  a.wc->ChooseSlot(2);
  EXPECT_TRUE(a.hero->CheckIsPlayerWeapon(pistol));
  EXPECT_FALSE(a.hero->CheckIsPlayerWeapon(fists));
}

TEST(HeroWeapons, AModelSwapTakesTheFlashesBackUnderTheManager) {
  HeroArmoury a;
  // Moved away from the manager first, so the last check can pass only if BeforePlayerSwap brought
  // the emitter back.
  a.flash->transform().setParent(&a.hero->transform(), true);
  a.manager->StartShootSFX(a.hero->transform(), ShotSFXType::Gun);
  ASSERT_TRUE(a.manager->IsFlashing());
  bool told = false;
  // The manager is searched for in the listener list and called through the interface, which
  // proves that it registered itself. A direct call on the manager would miss that.
  for (IPlayerSwapListener* l : IPlayerSwapListener::Listeners())
    if (l == a.manager) {
      told = true;
      l->BeforePlayerSwap();
    }
  EXPECT_TRUE(told);
  EXPECT_FALSE(a.manager->IsFlashing());
  // The emitter must have left the hero before the model goes, or it would share the fate of the
  // hero's hierarchy.
  EXPECT_EQ(a.flash->transform().parent(), &a.manager->transform());
}

// The flash emitter by shot kind; a kind without an emitter of its own uses the gun's.
TEST(HeroWeapons, EachShotKindFlashesItsOwnEmitter) {
  HeroArmoury a;
  auto* laser = a.world.add<GunSFX>("LaserFlash");
  // Set after the fixture is built, so in the other tests the manager has the gun's emitter alone.
  a.manager->LaserShotSfx = laser;
  // With these two emitters set, None resolves to the gun's and Laser to its own, while
  // AlternativeLaser gives null. A caller of GetShotSFX has to be ready for that null.
  struct Case {
    ShotSFXType type;
    GunSFX* expected;
  } cases[] = {{ShotSFXType::Gun, a.flash},
               {ShotSFXType::None, a.flash},
               {ShotSFXType::Laser, laser},
               {ShotSFXType::AlternativeLaser, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(a.manager->GetShotSFX(c.type), c.expected);
  }
}

// The weapon-choice panel: five slot buttons over the hero's set.
struct Panel : HeroArmoury {
  ChooseWeaponPanel* panel = nullptr;
  std::vector<UIWeaponHelper*> slots;
  // Adds the panel to the finished armoury, so the hero's controller and its slots already exist
  // when the buttons are bound to them. Buttons 0 to 3 match the four slots and button 4
  // deliberately points one past the end.
  Panel() {
    panel = world.add<ChooseWeaponPanel>("WeaponPanel");
    manager->chooseWeaponPanel = &panel->object();
    for (int i = 0; i < 5; ++i) {
      vg::SceneObject* o = world.create("Slot" + std::to_string(i), &panel->object());
      // The Button goes on the same object ahead of the helper. The helper's own Button pointer is
      // not assigned here, yet the test reads it later, so the helper has to find it on its
      // object.
      o->addComponent<vg::Button>();
      auto* slot = o->addComponent<UIWeaponHelper>();
      slot->RelatedSlotIndex = i;
      slot->Controller = wc;
      slot->WeaponIcon = world.add<vg::UiImage>("Icon", o);
      slot->WaterMark = world.create("Mark", o);
      slot->EmptySlotIcon = "Weapons/EmptySlot";
      slots.push_back(slot);
    }
    // The panel starts hidden, as OpenPanel expects to be the one that shows it; the frame then
    // runs with the panel already inactive.
    panel->object().setActive(false);
    world.frames(1);
  }
  // The pause is global state that outlives the fixture. A test that ends with the panel open, as
  // after a failed assertion, would otherwise leave the following tests paused. The derived
  // destructor runs before the armoury and its world are torn down.
  ~Panel() { GameplayUtils::ResumeGame(); }
};

TEST(HeroWeapons, ThePanelPausesShowsTheSlotsAndAClickChoosesAndResumes) {
  Panel p;
  p.panel->OpenPanel();
  EXPECT_TRUE(p.panel->IsOpen());
  EXPECT_TRUE(GameplayUtils::OnPause());
  // Filled slots show their weapon's icon and can be clicked. The empty main slot shows the
  // placeholder icon and the watermark, and its button is disabled.
  struct Case {
    int slot;
    const char* icon;
    bool interactable;
    bool watermark;
  } cases[] = {{0, "Weapons/Fists", true, false},
               {1, "Weapons/Bat", true, false},
               {2, "Weapons/Pistol", true, false},
               {3, "Weapons/EmptySlot", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    UIWeaponHelper* s = p.slots[static_cast<size_t>(c.slot)];
    EXPECT_EQ(s->WeaponIcon->spriteName, c.icon);
    EXPECT_EQ(s->Button->interactable, c.interactable);
    EXPECT_EQ(s->WaterMark->activeSelf(), c.watermark);
  }
  // The fifth button points past the four slots: reported, nothing chosen.
  EXPECT_TRUE(p.world.log().containsAt(vg::LogLevel::Error,
                                       "UIWeaponHelper Slot4: slot 4 is outside the set of 4"));

  // One click does three things that must stay together: it puts the slot's weapon in hand, closes
  // the panel and ends the pause.
  p.slots[2]->OnClick();
  EXPECT_EQ(p.wc->CurrentWeapon(), p.Pistol());
  EXPECT_FALSE(p.panel->IsOpen());
  EXPECT_FALSE(GameplayUtils::OnPause());

  // The button past the set does nothing; choosing the empty slot keeps the gun.
  p.panel->OpenPanel();
  // Index 4 is rejected before the panel reacts, so the panel stays open and the pistol stays in
  // hand.
  p.slots[4]->OnClick();
  EXPECT_EQ(p.wc->CurrentWeapon(), p.Pistol());
  EXPECT_TRUE(p.panel->IsOpen());
  // Called directly, since the button of an empty slot is not interactable. The choice is refused
  // but the panel still closes and the game resumes, unlike the out-of-range button above.
  p.slots[3]->SelectWeapon(3);
  EXPECT_EQ(p.wc->CurrentWeapon(), p.Pistol());
  EXPECT_FALSE(p.panel->IsOpen());
  EXPECT_FALSE(GameplayUtils::OnPause());
}

// The hero at the wheel: only the seat matters here.
struct Driving : IPlayerInteractions {
  // Registration lasts as long as the object, so a test makes the hero drive simply by keeping one
  // of these in scope.
  Driving() { Register(this); }
  ~Driving() override { Unregister(this); }
  // This answer is what keeps the panel shut; the remaining overrides are neutral fillers for the
  // interface.
  bool IsInVehicle() const override { return true; }
  bool HasTargetVehicle() const override { return true; }
  vg::Vec3 TargetVehiclePosition() const override { return {}; }
  float TargetVehicleSpeed() const override { return 0.0f; }
  bool InteractionAllowed() const override { return false; }
  bool IsDoorBlocked(uint32_t) const override { return false; }
  void InteractionWithVehicle() override {}
  void RemoveObstacles() override {}
  HitEntity* DriverStatus() override { return nullptr; }
  void InstantExitVehicle(bool) override {}
};

TEST(HeroWeapons, ThePanelStaysShutWhileTheHeroDrives) {
  Panel p;
  {
    // The inner block ends the drive: its destructor unregisters the seat, and the same OpenPanel
    // call then succeeds.
    Driving seat;
    p.panel->OpenPanel();
    EXPECT_FALSE(p.panel->IsOpen());
    EXPECT_FALSE(GameplayUtils::OnPause());
  }
  p.panel->OpenPanel();
  EXPECT_TRUE(p.panel->IsOpen());
  // Closing through the manager reaches the panel by the chooseWeaponPanel link set in the fixture
  // and must lift the pause just as a click does.
  p.manager->CloseWeaponPanel();
  EXPECT_FALSE(p.panel->IsOpen());
  EXPECT_FALSE(GameplayUtils::OnPause());
}

}  // namespace
