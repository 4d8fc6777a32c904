#pragma once
// The hero's death flow. On a death it opens the dead panel, brings the hero
// back at once (the nearest port after drowning, the police point after a
// police hit, else the hospital), types the death message letter by letter in
// real time and erases it, gives the screen back, and two game seconds later
// reports how the hero died. It also supplies the ragdoll for a kind of last
// damage. One flow runs at a time; a hero found dead when a flow ends (he died
// again while the message ran) starts the next one.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "engine/math/Vec3.h"
#include "player/DamageType.h"
#include "player/IPlayerDeadEvents.h"
#include "player/IPlayerDieManager.h"

namespace vg {
class Animator;
class SceneObject;
class Text;
class UiImage;
}  // namespace vg
class MenuPanelManager;
class Player;

class PlayerDieManager : public vg::Component, public IPlayerDieManager {
  VG_TYPE(PlayerDieManager)
 public:
  struct UILinks {
    VG_TYPE(UILinks)
   public:
    vg::Ref<MenuPanelManager> MenuManager;
    vg::Ref<vg::Animator> DeadPanel;
    vg::Ref<vg::UiImage> BlackScreen;
    vg::Ref<vg::Text> DeadMessageText;
  };
  struct RagdolChanger {
    VG_TYPE(RagdolChanger)
   public:
    DamageType LastHitDamageType = DamageType::Instant;
    vg::TemplateRef ChangedRagdoll;
  };

  UILinks Links;
  std::string DeadMessage = "WASTED...";
  float TextTypingDelay = 0.2f;  // real seconds per typed letter
  float WaitingTime = 1.0f;      // real seconds the whole message stays
  bool LostWeaponAfterDead = true;
  vg::Ref<vg::SceneObject> HospitalRessurectPoint;
  vg::Ref<vg::SceneObject> PoliceRessurectPoint;
  std::vector<vg::Ref<vg::SceneObject>> Ports;
  std::vector<RagdolChanger> RagdolChangers;
  int DeadCost = 2000;  // most money OfferHelp takes
  // Carried for the death screen; the flow does not read them.
  float BlackScreenLevel = 0.0f;
  float FadeSpeed = 0.1f;
  int HospitalRessurectCost = 500;
  int PoliceRessurectCost = 1000;
  float ClearAroundRadius = 160.0f;  // enemies this near the body go back to their pools
  float DeadEventDelay = 2.0f;       // game seconds from the panel closing to the report

  void awake() override;
  void start() override;
  void onDestroy() override;
  void update() override;

  static PlayerDieManager* Instance();

  // Argument: the game time of death, of resurrection.
  vg::Event<float> PlayerDiedEvent;
  vg::Event<float> PlayerResurrectEvent;

  void OnPlayerDie();
  void RessurectPlayer();
  // answer false with money: takes min(money, DeadCost) (a public call for the death screen).
  void OfferHelp(bool answer);

  // IPlayerDieManager
  vg::SceneObject* GetSpecificRagdoll(DamageType lastDamageType) override;
  void PlayerDied(Player& player, bool inVehicle) override;

  // Where the hero would be brought back now, and whether it is the police point.
  vg::SceneObject* ChooseRessurectPoint(const Player& hero, bool* police = nullptr) const;
  bool FlowRunning() const { return deadEventTriggered; }
  // The kind the next report will carry, from the car flag and the hero's last damage.
  DethType DeathKind(const Player& hero) const;
  int ReportsPending() const { return static_cast<int>(reports_.size()); }

 private:
  enum class Phase { Idle, Typing, Waiting, Erasing };
  struct Report {
    double due;  // game time
    DethType kind;
  };
  Player* Hero() const;
  void OpenDeadPanel();
  void EndFlow();
  void SetMessage(size_t letters);

  vg::Ref<Player> hero_;  // the one who died last (found dead, he is hidden from searches)
  bool dieInCar = false;
  bool deadEventTriggered = false;
  vg::Ref<vg::Animator> previousPanel_;
  Phase phase_ = Phase::Idle;
  double phaseStart_ = 0.0;  // real time
  size_t letters_ = 0;       // shown now
  std::vector<Report> reports_;
  DethType pendingKind_ = DethType::None;
  bool warnedNoPlace_ = false;
};
