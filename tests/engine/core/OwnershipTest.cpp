// Which scene owns an object: the scene of its root, whatever way the object got there.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"

namespace {

// ticks shows that a component still gets its updates after a load, and destroyed that onDestroy
// has run.
class Tracked : public vg::Component {
  VG_TYPE(Tracked)
 public:
  int ticks = 0;
  bool destroyed = false;
  void update() override { ++ticks; }
  void onDestroy() override { destroyed = true; }
};
void Tracked::describe(vg::TypeBuilder<Tracked>&) {}
VG_REGISTER(Tracked, "Test.OwnershipTracked")

bool owns(const vg::Scene& s, const vg::SceneObject* o) {
  // Searches the scene's full list of objects, which holds children too, whereas isRootOf below
  // looks at the roots alone.
  return std::any_of(s.objects().begin(), s.objects().end(),
                     [o](const auto& u) { return u.get() == o; });
}
bool isRootOf(const vg::Scene& s, const vg::SceneObject* o) {
  return std::find(s.rootObjects().begin(), s.rootObjects().end(), o) != s.rootObjects().end();
}

struct Ownership : ::testing::Test {
  // Must stay above sm, which is initialised from it; members are set up in the order of their
  // declaration.
  vg::TestWorld world;
  vg::SceneManager& sm = world.engine().scenes();
  vg::SceneObject* kept = nullptr;

  void SetUp() override {
    sm.registerScene("One", R"({"objects": [ {"name": "Plain"} ]})");
    sm.registerScene("Two", R"({"objects": [ {"name": "Other"} ]})");
    ASSERT_TRUE(sm.loadScene("One"));
    kept = sm.activeScene()->createObject("Kept");
    kept->addComponent<Tracked>();
    // From here on kept belongs to the persistent scene, while "One" remains the active scene in
    // which the tests create their objects.
    sm.dontDestroyOnLoad(kept);
  }
  // Follows kept wherever it goes, so it means the persistent scene just as long as kept stays
  // there.
  vg::Scene& keep() { return *kept->scene(); }
  // A small tree made in the active scene: Child with a Grandchild under it.
  vg::SceneObject* makeTree(Tracked** grandchild) {
    vg::SceneObject* child = sm.activeScene()->createObject("Child");
    child->addComponent<Tracked>();
    vg::SceneObject* g = sm.activeScene()->createObject("Grandchild");
    *grandchild = g->addComponent<Tracked>();
    // Both objects start as roots of the active scene; this makes Grandchild part of Child's tree,
    // so that a later move of Child has to take it along.
    g->transform().setParent(&child->transform(), false);
    return child;
  }
};

TEST_F(Ownership, ATreeParentedUnderAKeptObjectMovesWithItAndSurvivesTheLoad) {
  // Remembered before the load, which replaces the active scene, and used just for the checks
  // ahead of it.
  vg::Scene* from = sm.activeScene();
  Tracked* grand = nullptr;
  vg::SceneObject* child = makeTree(&grand);
  child->transform().setParent(&kept->transform(), false);
  EXPECT_EQ(child->scene(), &keep());
  EXPECT_TRUE(owns(keep(), child));
  EXPECT_TRUE(owns(keep(), &grand->object()));
  EXPECT_FALSE(owns(*from, child));
  EXPECT_FALSE(isRootOf(*from, child));  // no stale root left behind
  EXPECT_FALSE(isRootOf(keep(), child));

  // The raw pointer can't tell whether the component still exists. The reference goes empty when
  // it dies, so it is tested first, before grand is read.
  vg::Ref<Tracked> grandRef = grand;
  ASSERT_TRUE(sm.loadScene("Two"));
  world.frames(2);
  ASSERT_NE(grandRef.get(), nullptr);
  EXPECT_FALSE(grand->destroyed);
  // Surviving isn't enough: the component must also still be called each frame after changing
  // scenes.
  EXPECT_GT(grand->ticks, 0);
  EXPECT_EQ(world.engine().find("Kept/Child/Grandchild"), &grand->object());
}

TEST_F(Ownership, ASingleObjectParentedUnderAKeptObjectKeepsItsComponentsAcrossTheLoad) {
  vg::SceneObject* lamp = sm.activeScene()->createObject("Lamp");
  vg::Ref<Tracked> tracked = lamp->addComponent<Tracked>();
  lamp->transform().setParent(&kept->transform(), false);
  EXPECT_EQ(lamp->scene(), &keep());
  ASSERT_TRUE(sm.loadScene("Two"));
  world.frames(2);
  ASSERT_NE(tracked.get(), nullptr);
  EXPECT_FALSE(tracked->destroyed);
  EXPECT_EQ(world.engine().find("Kept/Lamp"), lamp);
}

TEST_F(Ownership, AnInstanceUnderAKeptParentSurvivesTheLoad) {
  vg::SceneObject* original = sm.activeScene()->createObject("Shell");
  original->addComponent<Tracked>();
  // The original lives in "One" while the parent is kept, so this shows that the copy takes its
  // parent's scene and not that of its original. After the load the copy lives on and the original
  // is gone.
  vg::SceneObject* copy = world.engine().instantiate(*original, &kept->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->scene(), &keep());
  vg::Ref<vg::SceneObject> copyRef = copy, originalRef = original;
  ASSERT_TRUE(sm.loadScene("Two"));
  world.frames(1);
  ASSERT_NE(copyRef.get(), nullptr);
  EXPECT_FALSE(copy->getComponent<Tracked>()->destroyed);
  EXPECT_EQ(originalRef.get(), nullptr);
}

TEST_F(Ownership, UnparentedFromAKeptObjectItStaysARootOfTheKeptScene) {
  vg::Scene* from = sm.activeScene();
  Tracked* grand = nullptr;
  vg::SceneObject* child = makeTree(&grand);
  child->transform().setParent(&kept->transform(), false);
  // Losing its parent doesn't send the tree back to the scene it was made in: it becomes a root
  // where it is, and so still outlives the load.
  child->transform().setParent(nullptr, true);
  EXPECT_EQ(child->scene(), &keep());
  EXPECT_TRUE(isRootOf(keep(), child));
  EXPECT_FALSE(isRootOf(*from, child));
  vg::Ref<Tracked> grandRef = grand;
  ASSERT_TRUE(sm.loadScene("Two"));
  world.frames(1);
  ASSERT_NE(grandRef.get(), nullptr);
  EXPECT_FALSE(grand->destroyed);
}

TEST_F(Ownership, AKeptChildParentedIntoALoadedSceneDiesWithThatScene) {
  Tracked* grand = nullptr;
  vg::SceneObject* child = makeTree(&grand);
  child->transform().setParent(&kept->transform(), false);
  vg::SceneObject* plain = world.engine().find("Plain");
  ASSERT_NE(plain, nullptr);
  // The reverse move, straight from the kept tree into a loaded scene. Ownership passes back for
  // the whole tree, which therefore ends with "One".
  child->transform().setParent(&plain->transform(), false);
  EXPECT_EQ(child->scene(), plain->scene());
  EXPECT_EQ(grand->object().scene(), plain->scene());
  EXPECT_FALSE(owns(keep(), child));
  ASSERT_TRUE(sm.loadScene("Two"));
  EXPECT_TRUE(grand->destroyed);
  EXPECT_TRUE(kept->alive());
  // The move must also have taken the child off its former parent's list, or kept would hold on to
  // a destroyed object.
  EXPECT_TRUE(kept->transform().children().empty());
}

TEST_F(Ownership, MovingAKeptRootUnderAnotherSceneTakesItOutOfTheKeptRoots) {
  vg::SceneObject* plain = world.engine().find("Plain");
  ASSERT_NE(plain, nullptr);
  Tracked* tracked = kept->getComponent<Tracked>();
  kept->transform().setParent(&plain->transform(), false);
  EXPECT_EQ(kept->scene(), plain->scene());
  // Asks the manager for the persistent scene, since keep() would now return the scene of Plain,
  // to which kept has moved.
  EXPECT_TRUE(std::none_of(sm.persistentScene().rootObjects().begin(),
                           sm.persistentScene().rootObjects().end(),
                           [&](vg::SceneObject* r) { return r == kept; }));
  ASSERT_TRUE(sm.loadScene("Two"));
  EXPECT_TRUE(tracked->destroyed);
  // kept was the sole root there, so nothing may remain after the move and the load.
  EXPECT_TRUE(sm.persistentScene().rootObjects().empty());
}

}  // namespace
