/*
 * Exercises the Singleton base through small component types that one macro declares and
 * registers. Each test builds its own TestWorld, asks its type for the instance, and changes the
 * world around it with a scene load, a second copy or a destroy. The answers show three sources of
 * an instance: one already in the loaded scenes, a template with the type's name, or a new object.
 */
#include <gtest/gtest.h>

#include "core/Singleton.h"
#include "engine/core/Reflect.h"
#include "engine/testing/TestWorld.h"

// One type per test: the quitting flag of a singleton lasts for the process.
#define SINGLETON_KIND(Name)                                    \
  namespace SingletonTest {                                     \
  class Name : public Singleton<Name> {                         \
    VG_TYPE(Name)                                               \
  };                                                            \
  }                                                             \
  void SingletonTest::Name::describe(vg::TypeBuilder<Name>&) {} \
  VG_REGISTER(SingletonTest::Name, "Game.Tests." #Name)

SINGLETON_KIND(Made)
SINGLETON_KIND(Placed)
SINGLETON_KIND(Jukebox)
SINGLETON_KIND(Twin)
SINGLETON_KIND(Quitter)

namespace {
using namespace SingletonTest;

TEST(Singleton, WithNoneAroundMakesOneKeptAcrossLoads) {
  vg::TestWorld world;
  world.engine().scenes().registerScene("Next", R"({"objects": []})");
  Made* made = Made::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->object().name(), "(singleton) Made");
  EXPECT_EQ(Made::Instance(), made);
  // "Next" has no objects, so getting the same pointer back afterwards means the instance outlived
  // the scene change.
  ASSERT_TRUE(world.engine().scenes().loadScene("Next"));
  EXPECT_EQ(Made::Instance(), made);
  EXPECT_TRUE(Made::InstanceExists());
}

TEST(Singleton, TakesTheOneInTheLoadedScenes) {
  vg::TestWorld world;
  auto* placed = world.add<Placed>("Placed here");
  EXPECT_EQ(Placed::Instance(), placed);
  EXPECT_EQ(placed->object().name(), "Placed here");
}

TEST(Singleton, InstantiatesTheTemplateNamedAfterTheShortTypeName) {
  vg::TestWorld world;
  vg::SceneObject* prototype = world.engine().templates().create("Jukebox");
  prototype->addComponent<Jukebox>();
  // The child sits in template storage, so finding "Speaker" under the instance below proves that
  // it was copied from the template and not built bare.
  world.engine().templates().storage().createObject("Speaker")->transform().setParent(
      &prototype->transform(), false);
  Jukebox* box = Jukebox::Instance();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->object().name(), "(singleton) Jukebox");
  EXPECT_NE(box->object().transform().find("Speaker"), nullptr);
}

TEST(Singleton, ASecondCopyGoesAndTheFirstStaysReachable) {
  vg::TestWorld world;
  Twin* first = Twin::Instance();
  world.add<Twin>("Copy");
  world.frames(2);
  EXPECT_EQ(world.engine().find("Copy"), nullptr);
  EXPECT_EQ(Twin::Instance(), first);
}

TEST(Singleton, NothingOnceTheInstanceIsDestroyed) {
  vg::TestWorld world;
  Quitter* q = Quitter::Instance();
  world.frames(1);
  world.engine().destroy(&q->object());
  // No frame runs between the destroy and this query, and no replacement is made: a destroyed
  // instance is treated differently from one not made yet.
  EXPECT_EQ(Quitter::Instance(), nullptr);
  EXPECT_FALSE(Quitter::InstanceExists());
}

}  // namespace
