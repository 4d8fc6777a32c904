/*
 * Checks how CameraInstance finds or creates the GameCamera root and the single components that
 * live beneath it. Each test builds its own TestWorld, so a root or component made in one cannot
 * satisfy another. A lookup comes before any creation, and the name passed to CreateInstance
 * matters only when something new is made.
 */
#include <gtest/gtest.h>

#include "controls_camera/CameraInstance.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/testing/TestWorld.h"

using Game::Character::Utils::CameraInstance;

namespace CameraInstanceTest {
class Singleton : public vg::Component {
  VG_TYPE(Singleton)
};
}  // namespace CameraInstanceTest
void CameraInstanceTest::Singleton::describe(vg::TypeBuilder<Singleton>&) {}
VG_REGISTER(CameraInstanceTest::Singleton, "CameraInstanceTest.Singleton")

using CameraInstanceTest::Singleton;

namespace {
int countNamed(vg::Scene& scene, const std::string& name) {
  int n = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (const auto& o : scene.objects()) n += o->name() == name;
  return n;
}
}  // namespace

TEST(CameraInstance, RootIsCreatedOnceAndReused) {
  vg::TestWorld world;
  vg::SceneObject* root = CameraInstance::GetCameraRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "GameCamera");
  EXPECT_EQ(CameraInstance::GetCameraRoot(), root);
  EXPECT_EQ(countNamed(world.scene(), "GameCamera"), 1);
}

TEST(CameraInstance, RootFromTheSceneIsUsed) {
  vg::TestWorld world;
  vg::SceneObject* placed = world.create("GameCamera");
  EXPECT_EQ(CameraInstance::GetCameraRoot(), placed);
}

TEST(CameraInstance, CreatesANamedChildCarryingTheComponent) {
  vg::TestWorld world;
  auto* s = CameraInstance::CreateInstance<Singleton>("Thing");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->object().name(), "Thing");
  EXPECT_EQ(s->transform().parent(), &CameraInstance::GetCameraRoot()->transform());
  // The second call asks for another name but gets the first component back, and no object called
  // Other appears.
  EXPECT_EQ(CameraInstance::CreateInstance<Singleton>("Other"), s);
  EXPECT_EQ(countNamed(world.scene(), "Other"), 0);
}

TEST(CameraInstance, FindsAnExistingComponentAnywhereUnderTheRoot) {
  vg::TestWorld world;
  vg::SceneObject* root = world.create("GameCamera");
  vg::SceneObject* mid = world.create("Rig", root);
  auto* deep = world.add<Singleton>("Deep", mid);
  // The search has to go below direct children and into inactive branches; otherwise a second
  // singleton would be made next to the hidden one.
  mid->setActive(false);  // a hidden singleton is still the singleton
  EXPECT_EQ(CameraInstance::CreateInstance<Singleton>("Thing"), deep);
  EXPECT_EQ(countNamed(world.scene(), "Thing"), 0);
}

// Only the part of the scene under the root is searched, so a component elsewhere does not stop a
// new one being created.
TEST(CameraInstance, ComponentOutsideTheRootDoesNotCount) {
  vg::TestWorld world;
  auto* elsewhere = world.add<Singleton>("Elsewhere");
  auto* made = CameraInstance::CreateInstance<Singleton>("Thing");
  EXPECT_NE(made, elsewhere);
  EXPECT_EQ(made->object().name(), "Thing");
}
