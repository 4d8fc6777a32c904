#pragma once
// The body of every person in the city: a pooled object with a status and one
// swappable brain taken from the pool. The quiet brain runs while nothing
// happens; alarms and hits switch to the combat brain. A body that finds
// itself outside the active sectors goes back to its pool.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/IInitable.h"
#include "core/IRespawnedNpc.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "npc/TalkingObject.h"

namespace vg {
class Animator;
class Rigidbody;
class SceneObject;
}  // namespace vg
class BaseControllerNPC;
class BaseStatusNPC;
class CharacterWaterSensor;
class HitEntity;
class HumanoidStatusNPC;
class SlowUpdateProc;
class SpecificNPCLinks;

class BaseNPC : public vg::Component, public IRespawnedNpc, public IInitable {
  VG_TYPE(BaseNPC)
 public:
  enum class NPCControllerType : int32_t { None = -1, Simple = 0, Smart = 1, Pedestrian = 2 };

  struct NPCControllerLink {
    VG_TYPE(NPCControllerLink)
   public:
    NPCControllerType ControllerType = NPCControllerType::Simple;
    vg::TemplateRef Controller;  // a BaseControllerNPC template
  };

  // Designer fields.
  std::vector<NPCControllerLink> Controllers;
  NPCControllerType QuietControllerType = NPCControllerType::Simple;
  vg::Ref<vg::Rigidbody> NPCRigidbody;
  vg::Ref<vg::Animator> NPCAnimator;
  vg::Ref<vg::SceneObject> RootModel;          // the visible model
  vg::Ref<SpecificNPCLinks> SpecificNpcLinks;  // found on the model when empty
  vg::Ref<BaseStatusNPC> StatusNpc;            // found on the body when empty
  vg::Ref<TalkingObject> NPCPhrases;
  vg::Ref<CharacterWaterSensor> WaterSensor;  // found among the children when empty

  static constexpr float SlowUpdatePeriod = 1.0f;  // seconds of the sector check
  static constexpr float SectorCheckDelay = 1.0f;  // after being taken from the pool
  static constexpr float CustomAlarmDistance = 15.0f;

  BaseNPC();
  ~BaseNPC() override;

  void awake() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;

  // The pool's take and return.
  void Init() override;
  void DeInit() override;
  void SetupRespawned(bool spawnGuardNpc, bool spawnManiacNpc) override;

  virtual void OnAlarm(HitEntity& disturber);
  void CustomAlarm(HitEntity& disturber);
  // Switches brain; throws std::runtime_error when the type has no template.
  BaseControllerNPC* ChangeController(NPCControllerType type);
  virtual void ChangeController(NPCControllerType type, BaseControllerNPC*& controller);
  void TryTalk(TalkingObject::PhraseType type);
  bool HasControllerOfType(NPCControllerType type) const;

  BaseControllerNPC* CurrentController() const { return currentNpcController.get(); }
  NPCControllerType CurrentControllerType() const { return currentControllerType; }
  // False when the model lacks its links or hands: the NPC fights unarmed.
  bool CanHoldWeapons() const { return canHoldWeapons; }
  // The combat brain, when the body has one, told about disturber (may be null).
  void BecomeSmart(HitEntity* disturber, bool targetFirst);

 protected:
  void DeInitController();
  void SlowUpdate();

  vg::Ref<vg::SceneObject> player;
  bool once = false;
  NPCControllerType currentControllerType = NPCControllerType::None;
  vg::Ref<BaseControllerNPC> currentNpcController;
  std::unique_ptr<SlowUpdateProc> slowUpdateProc;
  float toCheckSectorTimer = 0.0f;
  bool canHoldWeapons = true;
  vg::Ref<HumanoidStatusNPC> humanoidStatus;
};

VG_ENUM(BaseNPC::NPCControllerType, {"None", BaseNPC::NPCControllerType::None},
        {"Simple", BaseNPC::NPCControllerType::Simple},
        {"Smart", BaseNPC::NPCControllerType::Smart},
        {"Pedestrian", BaseNPC::NPCControllerType::Pedestrian})
