/*
 * Runs an NPC body that is pooled and driven by one exchangeable brain. Init starts the slow ticks
 * and takes the quiet brain, alarms switch to the Smart one through BecomeSmart, and DeInit gives
 * the brain back. ChangeController and DeInitController keep currentNpcController and
 * currentControllerType in step. update watches the hero's distance for a one-time alarm, and the
 * slow ticks from fixedUpdate return the body to the pool once it is outside the active sectors.
 */
#include "npc/BaseNPC.h"

#include <stdexcept>

#include "core/PoolManager.h"
#include "core/SectorManager.h"
#include "core/SlowUpdateProc.h"
#include "engine/anim/Animator.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "npc/BaseControllerNPC.h"
#include "npc/BaseStatusNPC.h"
#include "npc/HumanoidStatusNPC.h"
#include "npc/ISmartNpcBrain.h"
#include "npc/SpecificNPCLinks.h"
#include "npc/WeaponForSmartHumanoidNPC.h"
#include "player/CharacterWaterSensor.h"
#include "player/IFactionRelations.h"
#include "player/PlayerManager.h"

void BaseNPC::NPCControllerLink::describe(vg::TypeBuilder<NPCControllerLink>& b) {
  b.field("ControllerType", &NPCControllerLink::ControllerType)
      .field("Controller", &NPCControllerLink::Controller);
}
VG_REGISTER(BaseNPC::NPCControllerLink, "BaseNPC.NPCControllerLink")

void BaseNPC::describe(vg::TypeBuilder<BaseNPC>& b) {
  b.field("Controllers", &BaseNPC::Controllers)
      .field("QuietControllerType", &BaseNPC::QuietControllerType)
      .field("NPCRigidbody", &BaseNPC::NPCRigidbody)
      .field("NPCAnimator", &BaseNPC::NPCAnimator)
      .field("RootModel", &BaseNPC::RootModel)
      .field("SpecificNpcLinks", &BaseNPC::SpecificNpcLinks)
      .field("StatusNpc", &BaseNPC::StatusNpc)
      .field("NPCPhrases", &BaseNPC::NPCPhrases)
      .field("WaterSensor", &BaseNPC::WaterSensor);
}
VG_REGISTER(BaseNPC, "BaseNPC")

BaseNPC::BaseNPC() = default;
BaseNPC::~BaseNPC() = default;

void BaseNPC::awake() {
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, SlowUpdatePeriod);
  // References that were assigned beforehand are kept; the searches only fill the empty ones.
  if (!WaterSensor) WaterSensor = object().getComponentInChildren<CharacterWaterSensor>(true);
  if (!StatusNpc) StatusNpc = getComponent<BaseStatusNPC>();
  // Null for a body whose status is not humanoid, and update then never raises its distance alarm.
  humanoidStatus = dynamic_cast<HumanoidStatusNPC*>(StatusNpc.get());
  if (!NPCRigidbody) NPCRigidbody = getComponent<vg::Rigidbody>();
  if (!NPCAnimator) NPCAnimator = object().getComponentInChildren<vg::Animator>(true);
  if (!NPCPhrases) NPCPhrases = object().getComponentInChildren<TalkingObject>(true);
}

void BaseNPC::start() {
  vg::SceneObject* model = RootModel ? RootModel.get() : &object();
  if (!SpecificNpcLinks) SpecificNpcLinks = model->getComponentInChildren<SpecificNPCLinks>(true);
  // Checked once the model's links found their bones. A model without its links or hands cannot
  // hold a weapon: said once, then it fights bare-handed.
  const SpecificNPCLinks* links = SpecificNpcLinks.get();
  // The checks go in order, each relying on the one before: links present, both hands present,
  // then the named weapon case found with its component. A model that names no weapon case passes
  // without an error.
  if (!links) {
    canHoldWeapons = false;
    vg::log::error(
        "BaseNPC: model '" + model->name() + "' has no SpecificNPCLinks; the NPC stays unarmed",
        &object());
  } else if (!links->UsingWeapons.empty() && (!links->LeftHand || !links->RightHand)) {
    canHoldWeapons = false;
    vg::log::error("BaseNPC: model '" + model->name() +
                       "' lacks a hand for its weapons; the NPC stays unarmed",
                   &object());
  } else if (const vg::SceneObject* weaponCase = links->UsingWeapons.get();
             !links->UsingWeapons.empty() &&
             (!weaponCase || !weaponCase->getComponent<WeaponForSmartHumanoidNPC>())) {
    canHoldWeapons = false;
    vg::log::error("BaseNPC: model '" + model->name() + "' names '" + links->UsingWeapons.name +
                       "' as its weapon case, which is no weapon case; the NPC stays unarmed",
                   &object());
  }
  // Without a player manager the hero stays unset and update simply returns.
  if (PlayerManager* players = PlayerManager::Instance()) player = players->CurrentInstance();
}

void BaseNPC::Init() {
  // Lets the distance alarm fire again in the body's next life.
  once = false;
  // With a delay of 1 and a period of 0.4, three ticks bring the timer to -0.2 and the fourth is
  // the first to check the sector.
  toCheckSectorTimer = SectorCheckDelay;
  // The sector ticks count from the take: the first only counts the delay down.
  SlowUpdateProc::Start(
      slowUpdateProc, [this] { SlowUpdate(); }, SlowUpdatePeriod);
  // Takes a new brain only if DeInit cleared the previous type; a body still on its quiet type
  // would keep the brain it has.
  ChangeController(QuietControllerType);
}

void BaseNPC::DeInit() {
  DeInitController();
}

void BaseNPC::SetupRespawned(bool spawnGuardNpc, bool spawnManiacNpc) {
  // A guard fights from the start; without a combat brain it keeps its quiet one.
  if (spawnGuardNpc && HasControllerOfType(NPCControllerType::Smart))
    ChangeController(NPCControllerType::Smart);
  auto* smart = currentControllerType == NPCControllerType::Smart
                    ? dynamic_cast<ISmartNpcBrain*>(currentNpcController.get())
                    : nullptr;
  // Only a running Smart brain is configured here; a body on another brain ignores both flags.
  if (!smart) return;
  if (!spawnGuardNpc) smart->InitBackToDummyLogic();
  // A guard is also made a maniac but skips InitBackToDummyLogic, while a plain maniac gets both
  // calls.
  if (spawnManiacNpc || spawnGuardNpc) smart->SetManiac(true);
}

bool BaseNPC::HasControllerOfType(NPCControllerType type) const {
  for (const NPCControllerLink& link : Controllers)
    if (link.ControllerType == type) return true;
  return false;
}

BaseControllerNPC* BaseNPC::ChangeController(NPCControllerType type) {
  BaseControllerNPC* controller = nullptr;
  ChangeController(type, controller);
  return controller;
}

void BaseNPC::ChangeController(NPCControllerType type, BaseControllerNPC*& controller) {
  // Asking for the current type hands back the running brain without a second Init, so repeated
  // alarms don't restart it.
  if (type == currentControllerType) {
    controller = currentNpcController.get();
    return;
  }
  // The old brain goes back before the new one is looked up, so a throw or a failed take below
  // leaves the body with no brain and type None.
  DeInitController();
  controller = nullptr;
  vg::SceneObject* prefab = nullptr;
  // The first link of the type wins; later duplicates are ignored.
  for (const NPCControllerLink& link : Controllers)
    if (link.ControllerType == type) {
      prefab = link.Controller.get();
      break;
    }
  if (!prefab || !prefab->getComponent<BaseControllerNPC>())
    throw std::runtime_error("Controller type '" + std::string(vg::enumName(type).value_or("?")) +
                             "' for NPC '" + object().name() + "' not assigned!");
  auto* brain = PoolManager::Instance().GetFromPool<BaseControllerNPC>(
      *prefab, transform().position(), transform().rotation());
  if (!brain) return;
  brain->transform().setParent(&transform(), true);
  // Stored before Init so the brain can already be reached through the body; the type still reads
  // None until Init returns.
  currentNpcController = brain;
  brain->Init(*this);
  currentControllerType = type;
  controller = brain;
}

void BaseNPC::DeInitController() {
  if (BaseControllerNPC* brain = currentNpcController.get()) {
    brain->DeInit();
    // The pool is asked for only while it exists, so a body that outlives it can still be shut
    // down.
    if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&brain->object());
  }
  // Cleared even if the brain was already gone, or the next ChangeController to the same type
  // would return early with nothing.
  currentNpcController = nullptr;
  currentControllerType = NPCControllerType::None;
}

void BaseNPC::BecomeSmart(HitEntity* disturber, bool targetFirst) {
  // No combat brain on this body (or none built yet): it keeps to its quiet one.
  if (!HasControllerOfType(NPCControllerType::Smart)) return;
  BaseControllerNPC* brain = nullptr;
  try {
    ChangeController(NPCControllerType::Smart, brain);
  } catch (const std::exception& e) {
    // ChangeController throws when the link has no usable prefab; catching it here keeps a badly
    // set up body from breaking the code that raised the alarm.
    vg::log::error(e.what(), &object());
    return;
  }
  // A failed pool take leaves brain null, and the cast then gives null as well.
  auto* smart = dynamic_cast<ISmartNpcBrain*>(brain);
  if (!smart) return;
  // The disturber is added exactly once, before or after InitBackToDummyLogic depending on
  // targetFirst; OnAlarm asks for before.
  if (targetFirst && disturber) smart->AddPersonalTarget(*disturber);
  smart->InitBackToDummyLogic();
  if (!targetFirst && disturber) smart->AddPersonalTarget(*disturber);
}

void BaseNPC::OnAlarm(HitEntity& disturber) {
  const BaseStatusNPC* status = StatusNpc.get();
  // A body without a status counts as NoneFaction when the relation is resolved.
  const auto own = status ? status->Faction : Game::Factions::Faction::NoneFaction;
  if (Game::Factions::IFactionRelations::Resolve(disturber.Faction, own) ==
      Game::Factions::Relations::Friendly)
    return;
  BecomeSmart(&disturber, true);
}

void BaseNPC::CustomAlarm(HitEntity& disturber) {
  OnAlarm(disturber);
}

void BaseNPC::TryTalk(TalkingObject::PhraseType type) {
  if (TalkingObject* phrases = NPCPhrases.get()) phrases->TalkPhraseOfType(type);
}

void BaseNPC::update() {
  // After the alarm was raised once, the remaining frames cost only this test.
  if (once) return;
  const HumanoidStatusNPC* status = humanoidStatus.get();
  if (!status || !status->CustomDeath) return;
  vg::SceneObject* hero = player.get();
  if (!hero) return;
  if ((hero->transform().position() - transform().position()).length() >= CustomAlarmDistance)
    return;
  if (auto* heroEntity = hero->getComponent<HitEntity>()) {
    // Set only when the hero has a HitEntity, so until then the check repeats each frame. It is
    // spent even if OnAlarm finds the hero friendly.
    once = true;
    CustomAlarm(*heroEntity);
  }
}

void BaseNPC::fixedUpdate() {
  slowUpdateProc->ProceedOnFixedUpdate();
}

void BaseNPC::SlowUpdate() {
  if (toCheckSectorTimer > 0.0f) {
    toCheckSectorTimer -= SlowUpdatePeriod;
    return;
  }
  // Without a sector manager the body is never returned for its position.
  if (!SectorManager::Exists()) return;
  if (SectorManager::Instance().IsInActiveSector(transform().position())) return;
  // The body returns itself here, so nothing that uses it should follow this call.
  if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&object());
}
