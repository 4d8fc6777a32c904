// The screens' small widgets: the UI shader effects, the pulsing ring and the
// tall health gauge.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "ui/CircleHighlight.h"
#include "ui/HealthBar.h"
#include "ui/UIColorShine.h"

namespace {

// The object stays inactive while its parts are added, so m_Shader is already set when activation
// starts the effect. The material is there right after activation, before a frame has run.
TEST(UIColorShineTest, WritesItsShineIntoAMaterialOfItsOwnEveryFrame) {
  vg::TestWorld world;
  vg::SceneObject* o = world.create("Button");
  o->setActive(false);
  o->addComponent<vg::RectTransform>();
  o->addComponent<vg::UiImage>();
  auto* shine = o->addComponent<UIColorShine>();
  shine->m_Shader = "Sprites/Default";
  o->setActive(true);
  ASSERT_NE(shine->Material(), nullptr);
  EXPECT_EQ(shine->Material()->name, "UISprite/UIColorShine");
  EXPECT_EQ(shine->Material()->color(), vg::Color::white());
  // Changing the field alone is not checked. The value is read from the material after a frame,
  // because that is when the effect copies its fields over.
  shine->shinePositon = 0.4f;
  world.frames(1);
  EXPECT_FLOAT_EQ(shine->Material()->getFloat("_ShineLocation"), 0.4f);
  EXPECT_FLOAT_EQ(shine->Material()->getFloat("_ShineWidth"), 0.01f);
  EXPECT_FLOAT_EQ(shine->Material()->getFloat("_EmissionGain"), 0.3f);
  shine->setEnabled(false);
  EXPECT_EQ(shine->Material(), nullptr) << "its own material goes when disabled";
}

// Each row breaks one requirement. The row without a graphic names a shader that works in the test
// above, so its warning can only come from the missing image. A shader that cannot be found and
// one that is found but unsuitable give different warnings. In each case the component switches
// itself off and holds no material.
TEST(UIColorShineTest, WithoutAGraphicOrAUsableShaderItWarnsAndDisablesItself) {
  struct Case {
    bool graphic;
    const char* shader;
    const char* warning;
  } cases[] = {
      {false, "Sprites/Default", "'UIColorShine' without UISpriteRenderer, disabled."},
      {true, "", "Failed to load 'Shader', UIColorShine disabled."},
      {true, "No/SuchShader", "Failed to load 'Shader', UIColorShine disabled."},
      {true, "Skybox/Procedural", "Shader 'Shader' not supported, UIColorShine disabled."},
  };
  for (const Case& c : cases) {
    vg::TestWorld world;
    vg::SceneObject* o = world.create("Button");
    o->setActive(false);
    o->addComponent<vg::RectTransform>();
    if (c.graphic) o->addComponent<vg::UiImage>();
    auto* shine = o->addComponent<UIColorShine>();
    shine->m_Shader = c.shader;
    o->setActive(true);
    world.frames(1);
    EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Warning, c.warning)) << c.warning;
    EXPECT_FALSE(shine->enabled()) << c.warning;
    EXPECT_EQ(shine->Material(), nullptr);
  }
}

TEST(CircleHighlightTest, ProgressIsTheFractionOfRealTimeTimesSpeed) {
  struct Case {
    float time, speed, expected;
  } cases[] = {{0.25f, 1, 0.25f}, {2.75f, 1, 0.75f}, {1.5f, 2, 0.0f}, {0.3f, 0.5f, 0.15f}};
  for (const Case& c : cases)
    EXPECT_NEAR(CircleHighlight::Progress(c.time, c.speed), c.expected, 1e-5f)
        << c.time << " x " << c.speed;
}

TEST(CircleHighlightTest, TheRingTakesTheControlSpritesColour) {
  vg::TestWorld world;
  auto* ring = world.add<vg::MeshRenderer>("Ring");
  auto* control = world.add<vg::SpriteRenderer>("Control");
  control->color = vg::Color{1, 0, 0, 1};
  auto* highlight = world.add<CircleHighlight>("Highlight");
  highlight->m_Renderer = ring;
  highlight->m_ControlSpriteRender = control;
  world.frames(10);
  const vg::MaterialPtr m = ring->material();
  const float p = m->getFloat("_Progress");
  // Real time drives the pulse, so its exact value cannot be predicted here. Only the range is
  // checked, with 1 excluded because the fraction wraps to 0.
  EXPECT_GE(p, 0.0f);
  EXPECT_LT(p, 1.0f);
  EXPECT_EQ(m->getColor("_Color"), (vg::Color{1, 0, 0, 1}));
}

// The empty box spans y 100 to 300 at any health. The full box starts at 100 + 200 x (1 - health /
// 100), so health 50 gives 200 and health 0 gives 300, where nothing is left to draw. Between the
// extremes its height also loses a small inset: 97.5 instead of 100 at health 50.
TEST(HealthBarTest, TheFullBarShortensFromTheTopAsHealthFalls) {
  struct Case {
    float health, fullY, fullHeight;
  } cases[] = {
      {100, 100, 200},       // whole
      {50, 200, 97.5f},      // 100 lower, 100 - 2.5 high
      {0.1f, 299.8f, 0.2f},  // at 0.1 no further inset
      {0, 300, 0},
  };
  for (const Case& c : cases) {
    const HealthBar::Boxes b = HealthBar::Layout(c.health, 1000, 500, 0.1f, 0.2f);
    EXPECT_FLOAT_EQ(b.empty.x, 100);
    EXPECT_FLOAT_EQ(b.empty.y, 100);
    EXPECT_FLOAT_EQ(b.empty.width, 50);
    EXPECT_FLOAT_EQ(b.empty.height, 200);
    EXPECT_FLOAT_EQ(b.full.x, 100);
    EXPECT_NEAR(b.full.y, c.fullY, 1e-3f) << c.health;
    EXPECT_FLOAT_EQ(b.full.width, 50);
    EXPECT_NEAR(b.full.height, c.fullHeight, 1e-3f) << c.health;
  }
}

// A negative value becomes 0.1, while 40 is stored unchanged. Instance() already returns the bar
// once it is added, with no frame run.
TEST(HealthBarTest, NegativeHealthIsStoredAsATenth) {
  vg::TestWorld world;
  auto* bar = world.add<HealthBar>("HealthBar");
  EXPECT_EQ(HealthBar::Instance(), bar);
  bar->SetHealth(-20);
  EXPECT_FLOAT_EQ(bar->health, 0.1f);
  bar->SetHealth(40);
  EXPECT_FLOAT_EQ(bar->health, 40);
}

}  // namespace
