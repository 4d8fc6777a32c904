#pragma once
// A headless world with the game's resources, a pool, a ground box and the
// shipped NPC kinds, plus a stand-in combat brain that records what it is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PoolManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/TestWorld.h"
#include "npc/BaseControllerNPC.h"
#include "npc/HumanoidNPC.h"
#include "npc/HumanoidStatusNPC.h"
#include "npc/ISmartNpcBrain.h"

namespace npc_test {

class TestSmartBrain : public BaseControllerNPC, public ISmartNpcBrain {
  VG_TYPE(TestSmartBrain)
 public:
  std::vector<vg::Ref<HitEntity>> personal;
  std::vector<vg::Ref<HitEntity>> seen;
  int backToDummyCalls = 0;
  // What came first: a personal target (1) or the countdown back to quiet (2).
  std::vector<int> order;

  void DeInit() override {
    personal.clear();
    seen.clear();
    order.clear();
    backToDummyCalls = 0;
    BaseControllerNPC::DeInit();
  }
  void AddPersonalTarget(HitEntity& target) override {
    personal.emplace_back(&target);
    order.push_back(1);
  }
  void InitBackToDummyLogic() override {
    ++backToDummyCalls;
    order.push_back(2);
  }
  void AddTarget(HitEntity& target, bool personalTarget) override {
    (personalTarget ? personal : seen).emplace_back(&target);
  }
  void RemoveTarget(HitEntity& target, bool) override {
    std::erase(seen, vg::Ref<HitEntity>(&target));
  }
  bool VehiclesAsTargets() const override { return false; }
  void Smash(HitEntity&, vg::SceneObject&) override {}
};

struct NpcWorld {
  NpcWorld() : world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR)) {
    pool = world.add<PoolManager>("PoolManager");
    auto* box = world.add<vg::BoxCollider>("Ground");
    box->setSize({400, 1, 400});
    box->transform().setPosition({0, -0.5f, 0});
    world.engine().templates().create("TestSmart")->addComponent<TestSmartBrain>();
  }

  vg::SceneObject* kind(const char* name) { return world.engine().templates().get(name); }

  // Gives a kind the stand-in combat brain in place of its own (before its pool is made).
  void withSmartBrain(const char* name) {
    auto* npc = kind(name)->getComponent<HumanoidNPC>();
    std::erase_if(npc->Controllers, [](const BaseNPC::NPCControllerLink& link) {
      return link.ControllerType == BaseNPC::NPCControllerType::Smart;
    });
    npc->Controllers.push_back({BaseNPC::NPCControllerType::Smart, vg::TemplateRef("TestSmart")});
  }

  HumanoidNPC* spawn(const char* name, vg::Vec3 at, float yaw = 0.0f) {
    vg::SceneObject* o = pool->GetFromPool(*kind(name), at, vg::Quat::euler(0, yaw, 0));
    return o ? o->getComponent<HumanoidNPC>() : nullptr;
  }

  static HumanoidStatusNPC* status(HumanoidNPC& npc) {
    return npc.getComponent<HumanoidStatusNPC>();
  }

  // Runs until pred holds or limit seconds pass; the time it took, or -1.
  template <class Pred>
  float runUntil(Pred pred, float limit) {
    const float start = vg::Time::time();
    while (vg::Time::time() - start < limit) {
      if (pred()) return vg::Time::time() - start;
      world.frames(1);
    }
    return pred() ? vg::Time::time() - start : -1.0f;
  }

  vg::TestWorld world;
  PoolManager* pool = nullptr;
};

}  // namespace npc_test
