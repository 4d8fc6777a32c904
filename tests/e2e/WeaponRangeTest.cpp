// The weapon range beside the hero's spawn, in the real loop: a new game, then
// shots from the hero's hand at the dummies, the steel targets and the friend.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "combat/BloodHitEffect.h"
#include "combat/SparksHitEffect.h"
#include "combat/TargetManager.h"
#include "core/BaseProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptRunner.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Textures.h"
#include "engine/testing/TestWorld.h"
#include "player/CastResult.h"
#include "player/HitEntity.h"
#include "player/Player.h"
#include "tools/HitDummyReviver.h"

namespace {

struct WeaponRangePlay : ::testing::Test {
  vg::TestWorld world;
  Player* hero = nullptr;

  void StartNewGame() {
    vg::log::setLevel(vg::LogLevel::Warning);
    BaseProfile::StoreValue(true, "PerformanceDetected");
    auto& scenes = world.engine().scenes();
    ASSERT_TRUE(scenes.loadScene(scenes.firstScene()));
    std::string error;
    auto script = vg::InputScript::parse(
        "0.5 press UI/AcceptButton\n"
        "+0.5s press UI/MainPanel/NewGameButton\n"
        "+0.2s press UniversalYesNoPanel/Content/Box/YesButton\n",
        error);
    ASSERT_TRUE(script) << error;
    auto& runner = world.engine().service<vg::InputScriptRunner>();
    runner.start(std::move(*script));
    world.seconds(2.7f);
    ASSERT_FALSE(runner.failed()) << runner.failure();
    ASSERT_EQ(scenes.activeScene()->name(), "Game");
    hero = world.engine().findObjectOfType<Player>();
    ASSERT_NE(hero, nullptr);
    world.seconds(1.0f);
  }
  HitEntity* Named(const char* name) {
    vg::SceneObject* o = world.engine().find(name);
    return o ? o->getComponentInParent<HitEntity>() : nullptr;
  }
  // A shot from the hero's hand at the target's aim point, as the hero's gun casts it.
  const CastResult& ShootAt(HitEntity& target) {
    const vg::Vec3 hand = hero->transform().position() + vg::Vec3(0, 1.3f, 0);
    const vg::Vec3 aim = target.transform().position() + target.NPCShootVectorOffset();
    return TargetManager::Instance()->ShootFromAt(hero, hand, (aim - hand).normalized(), 0);
  }
};

int Particles(const BaseHitEffect* effect) {
  int n = 0;
  if (effect)
    for (const auto& ps : effect->Emmiters()) n += ps ? ps->particleCount() : 0;
  return n;
}

TEST_F(WeaponRangePlay, TheRangeStandsBesideTheSpawnAndAnswersShotsByKind) {
  StartNewGame();
  ASSERT_NE(TargetManager::Instance(), nullptr);
  const std::vector<HitDummyReviver*> dummies =
      world.engine().findObjectsOfType<HitDummyReviver>();
  EXPECT_EQ(dummies.size(), 6u);
  HitEntity* dummy = Named("HitDummy2");
  HitEntity* steel = Named("SteelTarget1");
  HitEntity* mate = Named("FriendDummy1");
  ASSERT_TRUE(dummy && steel && mate);
  for (HitEntity* e : {dummy, steel, mate}) {
    const float d = vg::distance(e->transform().position(), hero->transform().position());
    EXPECT_GE(d, 9.0f) << e->object().name();
    EXPECT_LE(d, 31.0f) << e->object().name();
  }

  struct Case {
    HitEntity* target;
    TargetType type;
  };
  for (const Case& c : {Case{dummy, TargetType::Enemy}, Case{steel, TargetType::Enemy},
                        Case{mate, TargetType::Default}}) {
    SCOPED_TRACE(c.target->object().name());
    const CastResult& hit = ShootAt(*c.target);
    EXPECT_EQ(hit.TargetType, c.type);
    EXPECT_EQ(hit.HitEntity.get(), c.target);
  }
  EXPECT_TRUE(hero->IsDead() == false);

  // Blood from the dummy, sparks from the steel, through the hit core.
  auto* blood = world.engine().findObjectOfType<BloodHitEffect>();
  auto* sparks = world.engine().findObjectOfType<SparksHitEffect>();
  ASSERT_TRUE(blood && sparks);
  const CastResult& onDummy = ShootAt(*dummy);
  dummy->OnHit(DamageType::Bullet, hero, 30.0f, onDummy.HitPosition, onDummy.HitVector, 0.0f);
  EXPECT_GT(Particles(blood), 0);
  EXPECT_FLOAT_EQ(dummy->Health.Current, 70.0f);
  const CastResult& onSteel = ShootAt(*steel);
  steel->OnHit(DamageType::Bullet, hero, 30.0f, onSteel.HitPosition, onSteel.HitVector, 0.0f);
  EXPECT_GT(Particles(sparks), 0);
  EXPECT_FLOAT_EQ(steel->Health.Current, steel->Health.Max);  // steel does not die

  // Killed, the dummy lies down and is up again, whole, five seconds later.
  dummy->OnHit(DamageType::Bullet, hero, 100.0f, onDummy.HitPosition, onDummy.HitVector, 0.0f);
  ASSERT_TRUE(dummy->Dead);
  EXPECT_EQ(ShootAt(*dummy).TargetType, TargetType::Default);
  world.seconds(5.2f);
  EXPECT_FALSE(dummy->Dead);
  EXPECT_FLOAT_EQ(dummy->Health.Current, 100.0f);
  EXPECT_EQ(ShootAt(*dummy).TargetType, TargetType::Enemy);
}

TEST(WindowSmokeWeaponRange, TheStartFrameShowsTheDummiesBesideTheHero) {
  const std::string dir = (std::filesystem::temp_directory_path() /
                           ("vigil-range-window-" + std::to_string(::getpid())))
                              .string();
  std::filesystem::create_directories(dir);
  const std::string shot = dir + "/range.png";
  const std::string cmd = std::string(VIGIL_BINARY) + " --scene Game --frames 60 --screenshot " +
                          shot + " --data-dir " + dir + " 2>&1";
  std::string output;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::array<char, 4096> buf{};
  while (fgets(buf.data(), buf.size(), p)) output += buf.data();
  const int status = pclose(p);
  if (output.find("could not open a window") != std::string::npos)
    GTEST_SKIP() << "no window here: " << output;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  std::ifstream in(shot, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  vg::Image img;
  ASSERT_TRUE(vg::textures::decode(bytes.str(), img)) << output;
  // The straw dummies stand right of the hero, in the middle band of the frame.
  int straw = 0;
  for (int y = img.height / 4; y < img.height * 3 / 4; ++y)
    for (int x = img.width / 2; x < img.width; ++x) {
      const uint8_t* px = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      straw += px[0] > 150 && px[0] > px[2] + 60 && px[1] > px[2] + 30 && px[1] < px[0];
    }
  EXPECT_GT(straw, 150) << "no dummies right of the hero in " << shot;
  if (const char* keep = std::getenv("VIGIL_KEEP_SCREENSHOTS"))
    std::filesystem::copy_file(shot, std::string(keep) + "/range.png",
                               std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove_all(dir);
}

}  // namespace
