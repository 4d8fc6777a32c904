/*
 * Carries the hero from death back to play in phases. OnPlayerDie() does the immediate work in one
 * call: it locks the flow, notes the kind of death, opens the panel, clears nearby enemies and
 * revives the hero. update() then moves the message through typing, waiting and erasing on
 * unscaled time, and EndFlow() unlocks everything and queues the report, which update() sends once
 * enough game time has passed. deadEventTriggered is the lock that keeps two flows from
 * overlapping.
 */
#include "player/PlayerDieManager.h"

#include <algorithm>
#include <limits>

#include "controls_camera/ControlsPanelManager.h"
#include "core/IInGameLog.h"
#include "core/IWalletStore.h"
#include "core/MenuPanelManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "ui/UniversalYesNoPanel.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "player/ICombatantRegistry.h"
#include "player/IFactionRelations.h"
#include "player/IPlayerInteractions.h"
#include "player/Player.h"
#include "player/PlayerManager.h"

namespace {
PlayerDieManager* gInstance = nullptr;
}

void PlayerDieManager::UILinks::describe(vg::TypeBuilder<UILinks>& b) {
  b.field("MenuManager", &UILinks::MenuManager)
      .field("DeadPanel", &UILinks::DeadPanel)
      .field("BlackScreen", &UILinks::BlackScreen)
      .field("DeadMessageText", &UILinks::DeadMessageText);
}
VG_REGISTER(PlayerDieManager::UILinks, "PlayerDieManager.UILinks")

void PlayerDieManager::RagdolChanger::describe(vg::TypeBuilder<RagdolChanger>& b) {
  b.field("LastHitDamageType", &RagdolChanger::LastHitDamageType)
      .field("ChangedRagdoll", &RagdolChanger::ChangedRagdoll);
}
VG_REGISTER(PlayerDieManager::RagdolChanger, "PlayerDieManager.RagdolChanger")

void PlayerDieManager::describe(vg::TypeBuilder<PlayerDieManager>& b) {
  b.field("Links", &PlayerDieManager::Links)
      .field("DeadMessage", &PlayerDieManager::DeadMessage)
      .field("TextTypingDelay", &PlayerDieManager::TextTypingDelay)
      .field("WaitingTime", &PlayerDieManager::WaitingTime)
      .field("LostWeaponAfterDead", &PlayerDieManager::LostWeaponAfterDead)
      .field("HospitalRessurectPoint", &PlayerDieManager::HospitalRessurectPoint)
      .field("PoliceRessurectPoint", &PlayerDieManager::PoliceRessurectPoint)
      .field("Ports", &PlayerDieManager::Ports)
      .field("RagdolChangers", &PlayerDieManager::RagdolChangers)
      .field("DeadCost", &PlayerDieManager::DeadCost)
      .field("BlackScreenLevel", &PlayerDieManager::BlackScreenLevel)
      .field("FadeSpeed", &PlayerDieManager::FadeSpeed)
      .field("HospitalRessurectCost", &PlayerDieManager::HospitalRessurectCost)
      .field("PoliceRessurectCost", &PlayerDieManager::PoliceRessurectCost)
      .field("ClearAroundRadius", &PlayerDieManager::ClearAroundRadius)
      .field("DeadEventDelay", &PlayerDieManager::DeadEventDelay)
      .method("OfferHelp", &PlayerDieManager::OfferHelp)
      .method("RessurectPlayer", &PlayerDieManager::RessurectPlayer);
}
VG_REGISTER(PlayerDieManager, "PlayerDieManager")

PlayerDieManager* PlayerDieManager::Instance() {
  if (gInstance) return gInstance;
  return vg::Engine::hasCurrent() ? vg::engine().findObjectOfType<PlayerDieManager>() : nullptr;
}

void PlayerDieManager::awake() {
  gInstance = this;
  IPlayerDieManager::Register(this);
  reports_.reserve(4);
  if (TextTypingDelay < 0.0f) {
    vg::log::warning("PlayerDieManager: TextTypingDelay below 0, using 0", &object());
    TextTypingDelay = 0.0f;
  }
  if (WaitingTime < 0.0f) {
    vg::log::warning("PlayerDieManager: WaitingTime below 0, using 0", &object());
    WaitingTime = 0.0f;
  }
}

void PlayerDieManager::start() {
  // Paths to the city's points resolve after awake.
  if (!HospitalRessurectPoint)
    vg::log::error("PlayerDieManager: no HospitalRessurectPoint; the hero comes back where he lies", &object());
}

void PlayerDieManager::onDestroy() {
  // A scene left during the flow must not keep the confirmation dialog waiting.
  if (deadEventTriggered) UniversalYesNoPanel::CanShow = true;
  if (gInstance == this) gInstance = nullptr;
  IPlayerDieManager::Unregister(this);
}

// The manager's current hero is preferred to the one remembered from PlayerDied(), and the scene
// search is the last resort. The result can be null, so callers check it.
Player* PlayerDieManager::Hero() const {
  if (PlayerManager* manager = PlayerManager::Instance())
    if (Player* hero = manager->Player()) return hero;
  if (Player* hero = hero_.get()) return hero;
  return vg::engine().findObjectOfType<Player>();
}

// The first entry for the damage type decides, even when it has no template: later entries for the
// same type are not reached.
vg::SceneObject* PlayerDieManager::GetSpecificRagdoll(DamageType lastDamageType) {
  for (const RagdolChanger& c : RagdolChangers)
    if (c.LastHitDamageType == lastDamageType) {
      vg::SceneObject* t = c.ChangedRagdoll.get();
      if (!t && !c.ChangedRagdoll.empty())
        vg::log::error("PlayerDieManager: no ragdoll template \"" + c.ChangedRagdoll.name + "\"", &object());
      return t;  // null: the body's own
    }
  return nullptr;
}

void PlayerDieManager::PlayerDied(Player& player, bool inVehicle) {
  hero_ = &player;
  // Raised but not lowered here. If a flow is already running, OnPlayerDie() returns early and the
  // flag stays up for the flow that starts next.
  if (inVehicle) dieInCar = true;
  OnPlayerDie();
}

// The car flag outranks the damage type: a hero shot dead at the wheel is reported as CarAccident,
// not Shooting. Damage types without a case give None.
DethType PlayerDieManager::DeathKind(const Player& hero) const {
  if (dieInCar) return DethType::CarAccident;
  switch (hero.LastDamageType) {
    case DamageType::Water: return DethType::Drowing;
    case DamageType::Explosion: return DethType::Explosion;
    case DamageType::Collision: return DethType::Falling;
    case DamageType::Bullet: return DethType::Shooting;
    default: return DethType::None;
  }
}

void PlayerDieManager::OnPlayerDie() {
  // A death during a running flow is not queued here; EndFlow() looks for a dead hero and starts
  // again.
  if (deadEventTriggered) return;
  Player* hero = Hero();
  deadEventTriggered = true;
  // Offers made during the flow (help offers) wait for its end.
  UniversalYesNoPanel::CanShow = false;
  // The level-select mode fails its level here once it exists.
  PlayerDiedEvent(vg::Time::time());
  if (auto* interactions = IPlayerInteractions::Current()) interactions->SwitchInOutVehicleButtons(false, false, false);
  if (auto* factions = Game::Factions::IFactionRelations::Current()) {
    using Game::Factions::Faction;
    factions->ChangePlayerRelations(Faction::Police, Game::Factions::Relations::Neutral);
    factions->SetDefalutFriendlyFactionsRelation(Faction::Police);
  }
  // Fixed now, because the report goes out much later and the hero may have taken other damage by
  // then. The car flag is used up with it, so the next death starts without it.
  pendingKind_ = hero ? DeathKind(*hero) : DethType::None;
  dieInCar = false;
  OpenDeadPanel();
  // Uses the place of death, so it has to run before RessurectPlayer() moves the hero away.
  if (hero)
    if (auto* registry = ICombatantRegistry::Current())
      registry->ReturnToPoolAllEnemiesAroundPoint(hero->transform().position(), ClearAroundRadius);
  RessurectPlayer();
  phase_ = Phase::Typing;
  phaseStart_ = vg::Time::unscaledTime();
  SetMessage(0);
}

void PlayerDieManager::OpenDeadPanel() {
  MenuPanelManager* menu = Links.MenuManager.get();
  previousPanel_ = menu ? menu->GetCurrentPanel() : nullptr;
  if (vg::Animator* panel = Links.DeadPanel.get()) {
    if (menu)
      menu->OpenPanel(panel);
    else
      panel->object().setActive(true);
  }
}

// Drowning looks at the ports alone and, if none is usable, falls through to the hospital point;
// the killer's faction is not considered then. police becomes true just when the police point is
// the one returned. The result may be null.
vg::SceneObject* PlayerDieManager::ChooseRessurectPoint(const Player& hero, bool* police) const {
  if (police) *police = false;
  const vg::Vec3 at = hero.transform().position();
  if (hero.LastDamageType == DamageType::Water) {
    vg::SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& port : Ports) {
      vg::SceneObject* p = port.get();
      if (!p) continue;  // a hole in the list
      // For ports at distances 30, 12 and 12 the best becomes the first, then the second, and
      // stays there.
      const float d = vg::distance(at, p->transform().position());
      if (d < bestDistance) {  // strict: the first listed wins ties
        bestDistance = d;
        best = p;
      }
    }
    if (best) return best;
  } else if (const HitEntity* killer = hero.LastHitOwner.get();
             killer && killer->Faction == Game::Factions::Faction::Police && PoliceRessurectPoint) {
    if (police) *police = true;
    return PoliceRessurectPoint.get();
  }
  return HospitalRessurectPoint.get();
}

void PlayerDieManager::RessurectPlayer() {
  Player* hero = Hero();
  if (!hero) return;
  bool police = false;
  vg::SceneObject* place = ChooseRessurectPoint(*hero, &police);
  // Read before Resurrect(), so the weapon rule below does not depend on what reviving does to the
  // hero's damage record.
  const bool water = hero->LastDamageType == DamageType::Water;
  // Placed while still switched off, so the body wakes at the place and never
  // touches what lay around the spot of death (the water it drowned in).
  if (place) hero->transform().setPositionAndRotation(place->transform().position(), place->transform().rotation());
  hero->Resurrect();
  if ((water || police) && LostWeaponAfterDead) hero->LostCurrentWeapon();
  if (!place && !warnedNoPlace_) {
    warnedNoPlace_ = true;
    vg::log::warning("PlayerDieManager: no resurrection point; the hero stands where he lies", &object());
  }
  PlayerResurrectEvent(vg::Time::time());
}

void PlayerDieManager::SetMessage(size_t letters) {
  // Counted even without a text object, so the phases in update() still advance and the flow ends.
  letters_ = letters;
  if (vg::Text* text = Links.DeadMessageText.get()) text->text.assign(DeadMessage, 0, letters);
}

void PlayerDieManager::update() {
  const double now = vg::Time::unscaledTime();
  switch (phase_) {
    case Phase::Idle:
      break;
    case Phase::Typing: {
      // One letter per delay, counted from the flow's start so frame times do not drift it.
      const size_t due = TextTypingDelay > 0.0f
                             ? static_cast<size_t>((now - phaseStart_) / TextTypingDelay)
                             : DeadMessage.size();
      // At 0.2 s per letter, 0.5 s gives due = 2. After a long frame due can exceed the message
      // length, hence the cap.
      if (due > letters_) SetMessage(std::min(due, DeadMessage.size()));
      if (letters_ >= DeadMessage.size() && now - phaseStart_ >= TextTypingDelay * DeadMessage.size()) {
        phase_ = Phase::Waiting;
        phaseStart_ = now;
      }
      break;
    }
    case Phase::Waiting:
      if (now - phaseStart_ >= WaitingTime) {
        phase_ = Phase::Erasing;
        phaseStart_ = now;
      }
      break;
    case Phase::Erasing: {
      // Erasing takes half the delay per letter: at 0.1 s a step, 0.35 s removes 3 of 9 letters
      // and leaves 6. An empty message has nothing to remove and ends the flow on the first pass.
      const double step = TextTypingDelay * 0.5;
      const size_t gone = step > 0.0 ? static_cast<size_t>((now - phaseStart_) / step) : DeadMessage.size();
      const size_t left = gone >= DeadMessage.size() ? 0 : DeadMessage.size() - gone;
      if (left < letters_) SetMessage(left);
      if (letters_ == 0) EndFlow();
      break;
    }
  }
  // Reports run on game time while the flow runs on real time, so in slowed game time several may
  // be waiting.
  const double game = vg::Time::timeAsDouble();
  for (size_t i = 0; i < reports_.size();) {
    if (reports_[i].due > game) {
      ++i;
      continue;
    }
    // Copied and erased before the call, so a listener finds the report already gone. The index
    // stays put, because the next report has moved into this slot. Without a hub the report is
    // dropped.
    const DethType kind = reports_[i].kind;
    reports_.erase(reports_.begin() + static_cast<long>(i));
    if (IPlayerDeadEvents* hub = IPlayerDeadEvents::Current()) hub->PlayerDead(kind);
  }
}

void PlayerDieManager::EndFlow() {
  phase_ = Phase::Idle;
  // Must be cleared before the check at the end, or OnPlayerDie() would return at once for a hero
  // who died again.
  deadEventTriggered = false;
  UniversalYesNoPanel::CanShow = true;
  MenuPanelManager* menu = Links.MenuManager.get();
  if (vg::Animator* previous = previousPanel_.get(); previous && menu)
    menu->OpenPanel(previous);
  else if (vg::Animator* panel = Links.DeadPanel.get(); panel && !menu)
    panel->object().setActive(false);
  previousPanel_ = nullptr;
  if (auto* controls = Game::GlobalComponent::ControlsPanelManager::Instance())
    controls->SwitchSubPanel(Game::GlobalComponent::ControlsType::Character, 0);
  // Queued with this death's kind before a follow-up flow can overwrite pendingKind_.
  reports_.push_back({vg::Time::timeAsDouble() + DeadEventDelay, pendingKind_});
  // A hero who died again while the message ran was not taken by this flow.
  if (Player* hero = Hero(); hero && hero->Dead) OnPlayerDie();
}

// Only a refusal costs money. With 1500 in the wallet and a DeadCost of 2000 it takes 1500 and
// leaves 0; with 5000 it takes 2000. A negative DeadCost counts as 0, so it cannot add money.
void PlayerDieManager::OfferHelp(bool answer) {
  if (answer) return;
  IWalletStore* wallet = IWalletStore::Current();
  if (!wallet) return;
  const int money = wallet->Money();
  if (money <= 0) return;
  const int taken = std::min(money, std::max(0, DeadCost));
  wallet->SetMoney(money - taken);
  if (IInGameLog* feed = IInGameLog::Current())
    feed->RegisterNewMessage(MessageType::NegativeMoney, "-" + std::to_string(taken));
}
