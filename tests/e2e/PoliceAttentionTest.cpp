// Police attention in the real game loop: a new game starts without stars, a
// crime against a civilian and the kill show one star on the HUD, and 25 s
// later the police have cooled down to none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BaseProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptRunner.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Slider.h"
#include "npc/FactionsManager.h"
#include "player/HitEntity.h"
#include "player/Player.h"
#include "tests/e2e/NewGame.h"

namespace {

using Game::Factions::Faction;
using Game::Factions::FactionsManager;

TEST(PoliceAttention, ACivilianKilledByTheHeroShowsOneStarThatCoolsAway) {
  vg::TestWorld world;
  vg::log::setLevel(vg::LogLevel::Warning);
  BaseProfile::StoreValue(true, "PerformanceDetected");
  // A stored police standing from an earlier run never carries over.
  BaseProfile::StoreArray(std::vector<int>{static_cast<int>(Faction::Police)},
                          FactionsManager::PlayerRelationsFactionsArrayName);
  BaseProfile::StoreArray(std::vector<float>{-9.0f},
                          FactionsManager::PlayerRelationsValuesArrayName);
  Player* hero = nullptr;
  e2e::StartNewGame(world, hero, 0.0f);
  if (HasFatalFailure()) return;

  ASSERT_TRUE(FactionsManager::Exists());
  FactionsManager& factions = FactionsManager::Instance();
  vg::SceneObject* starsObject = world.engine().find("HUD/HudPanel/PoliceStars/Stars");
  ASSERT_NE(starsObject, nullptr);
  auto* stars = starsObject->getComponent<vg::Slider>();
  ASSERT_NE(stars, nullptr);
  EXPECT_FLOAT_EQ(factions.GetPlayerRelationsValue(Faction::Police), 0.0f);
  EXPECT_FLOAT_EQ(stars->value(), 0.0f);

  // A civilian at the hero's side, hit and killed by the hero; the NPC status
  // reports the hit and the kill as it will once the bodies are in.
  vg::SceneObject* person = world.engine().scenes().activeScene()->createObject("Civilian");
  auto* civilian = person->addComponent<HitEntity>();
  civilian->Faction = Faction::Civilian;
  civilian->Initialization();
  civilian->OnHit(DamageType::MeleeHit, hero, 10.0f, {}, {}, 0.0f);
  factions.PlayerAttackHuman(*civilian);
  civilian->Die(hero);
  factions.CommitedACrime();
  world.frames(1);
  EXPECT_FLOAT_EQ(factions.GetPlayerRelationsValue(Faction::Police), -2.0f);
  EXPECT_EQ(factions.PoliceStars(), 1);
  EXPECT_FLOAT_EQ(stars->value(), 1.0f);

  world.seconds(15.0f);
  EXPECT_FLOAT_EQ(stars->value(), 1.0f);  // the police still remember
  world.seconds(10.0f);
  EXPECT_FLOAT_EQ(factions.GetPlayerRelationsValue(Faction::Police), 0.0f);
  EXPECT_FLOAT_EQ(stars->value(), 0.0f);
}

}  // namespace
