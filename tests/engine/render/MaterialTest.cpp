/*
 * Checks which renderers see a change to a material. The fixture gives two renderers one common
 * material: writing through sharedMaterial() reaches both, while material() and materials() first
 * swap in copies that belong to the renderer asked. Property blocks override values on one
 * renderer and leave the material alone. The shader tests cover lookup by name and the fallback
 * when the detail limit is lowered.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/testing/TestWorld.h"

namespace {

struct MaterialFixture : ::testing::Test {
  vg::TestWorld world;
  vg::MaterialPtr shared = std::make_shared<vg::Material>(vg::Shader::find("Standard"));
  vg::MeshRenderer* a = nullptr;
  vg::MeshRenderer* b = nullptr;
  void SetUp() override {
    a = world.add<vg::MeshRenderer>("A");
    b = world.add<vg::MeshRenderer>("B");
    a->setSharedMaterial(shared);
    b->setSharedMaterial(shared);
  }
};

TEST_F(MaterialFixture, ChangingASharedMaterialShowsOnEveryRenderer) {
  shared->setColor(vg::Color::red());
  EXPECT_EQ(b->sharedMaterial()->color(), vg::Color::red());
  // Written through one renderer and read through the other, which shows that both hold the same
  // object.
  a->sharedMaterial()->setFloat("_Progress", 0.5f);
  EXPECT_FLOAT_EQ(b->sharedMaterial()->getFloat("_Progress"), 0.5f);
}

TEST_F(MaterialFixture, MaterialMakesOnePrivateCopyThatKeepsChangesToItself) {
  shared->setColor(vg::Color::green());
  // This getter changes the renderer: it puts the copy in the slot, so sharedMaterial() returns
  // the copy from then on as well.
  vg::MaterialPtr mine = a->material();
  EXPECT_NE(mine, shared);
  EXPECT_EQ(mine->color(), vg::Color::green());  // starts as a copy
  EXPECT_EQ(mine->name, "Material (Instance)");
  mine->setColor(vg::Color::blue());
  EXPECT_EQ(shared->color(), vg::Color::green());
  EXPECT_EQ(b->sharedMaterial()->color(), vg::Color::green());
  EXPECT_EQ(a->material(), mine);  // once only
  EXPECT_EQ(a->sharedMaterial(), mine);
  // Later changes to the shared one no longer reach the copy.
  shared->setColor(vg::Color::yellow());
  EXPECT_EQ(a->material()->color(), vg::Color::blue());
}

TEST_F(MaterialFixture, MaterialsCopiesEverySlot) {
  auto second = std::make_shared<vg::Material>(vg::Shader::find("Unlit/Color"));
  a->setSharedMaterials({shared, second});
  const auto& list = a->materials();
  // Both slots are replaced by copies in one call, and each copy keeps the shader of its original.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_NE(list[0], shared);
  EXPECT_NE(list[1], second);
  EXPECT_EQ(list[1]->shader()->name, "Unlit/Color");
}

TEST_F(MaterialFixture, PropertyBlocksOverrideWithoutTouchingTheMaterial) {
  vg::MaterialPropertyBlock block;
  block.setColor("_ColorTint", vg::Color::red());
  a->setPropertyBlock(block);
  // The override is stored with the renderer, so the material does not even gain the property.
  EXPECT_FALSE(shared->hasProperty("_ColorTint"));
  vg::MaterialPropertyBlock back;
  a->getPropertyBlock(back);
  EXPECT_EQ(back.getColor("_ColorTint"), vg::Color::red());
  EXPECT_FALSE(b->hasPropertyBlock());
}

TEST_F(MaterialFixture, TextureOffsetAndScaleAreKeptPerTexture) {
  shared->setTextureOffset("_MainTex", {0.25f, 0});
  shared->setTextureOffset("_BumpMap", {0.5f, 0});
  shared->setTextureScale("_MainTex", {2, 3});
  EXPECT_EQ(shared->getTextureOffset("_MainTex").x, 0.25f);
  EXPECT_EQ(shared->getTextureOffset("_BumpMap").x, 0.5f);
  EXPECT_EQ(shared->getTextureScale("_MainTex").y, 3.0f);
  // A texture whose scale was never set reads as 1, whatever was set for the other texture.
  EXPECT_EQ(shared->getTextureScale("_BumpMap").x, 1.0f);
}

TEST(Shader, UnknownNamesGiveTheErrorShaderWithOneErrorEach) {
  // The capture has to exist before the first lookup, since that is where the error is logged.
  vg::LogCapture log;
  auto s1 = vg::Shader::find("Custom/DoesNotExist");
  auto s2 = vg::Shader::find("Custom/DoesNotExist");
  EXPECT_EQ(s1->kind, vg::ShaderKind::Error);
  EXPECT_EQ(s1, s2);
  // The second lookup of the same name returns the same shader and adds no error.
  EXPECT_EQ(log.count(vg::LogLevel::Error), 1);
  vg::Material m("Custom/AlsoMissing");
  EXPECT_EQ(m.shader()->kind, vg::ShaderKind::Error);
}

TEST(Shader, DetailLimitFallsBackAlongTheChain) {
  // The limit is global to the process, so the old value is put back at the end for the tests that
  // follow.
  const int keep = vg::Shader::globalMaximumLOD();
  auto standard = vg::Shader::find("Standard");
  struct Case {
    // Standard is drawn at 300 but not at 250, so its own level lies above 250 and at most at 300.
    // At 150 the next shader in the chain is too detailed as well.
    int limit;
    const char* drawn;
  } cases[] = {{900, "Standard"}, {300, "Standard"}, {250, "Legacy Shaders/Diffuse"}, {150, "Unlit/Texture"}};
  for (const auto& c : cases) {
    vg::Shader::setGlobalMaximumLOD(c.limit);
    EXPECT_EQ(standard->effective().name, c.drawn) << c.limit;
  }
  vg::Shader::setGlobalMaximumLOD(keep);
}

}  // namespace
