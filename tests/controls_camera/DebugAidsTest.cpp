// Development aids of the camera framework: the ring mesh, the edit widgets
// and the drop-down list of the debug windows.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "controls_camera/GUIUtils.h"
#include "controls_camera/Popup.h"
#include "controls_camera/RingPrimitive.h"
#include "engine/core/Reflect.h"
#include "engine/render/DebugGui.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestWorld.h"

using Game::Character::Utils::GUIUtils;
using Game::Character::Utils::Popup;
using Game::Character::Utils::RingPrimitive;

namespace debug_aids_test {
// Runs a body of widgets every frame in a fixed 400 x 400 window at the screen's corner.
class GuiProbe : public vg::Component {
  VG_TYPE(GuiProbe)
 public:
  std::function<void()> body;
  // ImGui calls are valid only inside a GUI frame, hence the early return. The position and size
  // are set anew each frame, so a widget's coordinates can be used directly as mouse positions.
  void update() override {
    if (!body || !vg::DebugGui::active()) return;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(400, 400));
    ImGui::Begin("Probe", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                     ImGuiWindowFlags_NoSavedSettings);
    body();
    ImGui::End();
  }
};
}  // namespace debug_aids_test
void debug_aids_test::GuiProbe::describe(vg::TypeBuilder<GuiProbe>&) {}
VG_REGISTER(debug_aids_test::GuiProbe, "Game.Tests.GuiProbe")

namespace {

using debug_aids_test::GuiProbe;

// ---- ring ------------------------------------------------------------------

TEST(RingPrimitive, MeshHasTwoVerticesAndTwoTrianglesPerSegmentOnTheEllipse) {
  // Vertices come in pairs, inner then outer, one pair per segment, and each segment adds two
  // triangles, or six indices: 50 segments give 100 vertices and 300 indices. The last case asks
  // for 1 segment and gets 3, the fewest that enclose an area.
  struct Case {
    float a, b, width;
    int segments, expectedSegments;
  } cases[] = {{3, 3, 0.1f, 50, 50}, {4, 2, 0.5f, 8, 8}, {1, 1, 0.2f, 1, 3}};
  for (const Case& c : cases) {
    auto mesh = RingPrimitive::BuildMesh(c.a, c.b, c.width, c.segments);
    const size_t n = static_cast<size_t>(c.expectedSegments);
    ASSERT_EQ(mesh->vertices.size(), 2 * n) << c.segments;
    ASSERT_EQ(mesh->indices().size(), 6 * n) << c.segments;
    for (size_t s = 0; s < n; ++s) {
      const vg::Vec3 in = mesh->vertices[2 * s], out = mesh->vertices[2 * s + 1];
      // Each vertex lies on its ellipse: (x / A)^2 + (z / B)^2 = 1.
      const float ai = c.a - c.width / 2, bi = c.b - c.width / 2;
      const float ao = c.a + c.width / 2, bo = c.b + c.width / 2;
      EXPECT_NEAR(in.x * in.x / (ai * ai) + in.z * in.z / (bi * bi), 1.0f, 1e-4f);
      EXPECT_NEAR(out.x * out.x / (ao * ao) + out.z * out.z / (bo * bo), 1.0f, 1e-4f);
      EXPECT_EQ(in.y, 0.0f);
    }
    // First segment starts on +x: the half-axes are along x and z.
    EXPECT_NEAR(mesh->vertices[1].x, c.a + c.width / 2, 1e-5f);
    const auto& idx = mesh->indices();
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
      ASSERT_LT(idx[t + 2], mesh->vertices.size());
      const vg::Vec3 p = mesh->vertices[idx[t]], q = mesh->vertices[idx[t + 1]],
                     r = mesh->vertices[idx[t + 2]];
      // A positive y in the cross product means that the winding makes the triangle face up, so
      // the ring is visible from above.
      EXPECT_GT(vg::cross(q - p, r - p).y, 0.0f) << "triangle " << t / 3 << " faces down";
    }
  }
  // The half-axes differ: a point a quarter round sits on z at B.
  auto oval = RingPrimitive::BuildMesh(4, 2, 0.0f, 8);
  // With 8 segments, pair 2 lies at 2 * 45 = 90 degrees. Zero width makes the inner and outer
  // vertex coincide, so z is exactly B.
  EXPECT_NEAR(oval->vertices[2 * 2].z, 2.0f, 1e-5f);
  EXPECT_NEAR(oval->vertices[2 * 2].x, 0.0f, 1e-5f);
}

TEST(RingPrimitive, CreateDrawsTheRingInItsColourAndGenerateRebuildsIt) {
  vg::TestWorld world;
  vg::SceneObject* ring = RingPrimitive::Create(3, 3, 0.1f, 50, vg::Color::red());
  ASSERT_NE(ring, nullptr);
  auto* renderer = ring->getComponent<vg::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_NE(renderer->mesh(), nullptr);
  EXPECT_EQ(renderer->mesh()->vertices.size(), 100u);
  ASSERT_NE(renderer->sharedMaterial(), nullptr);
  EXPECT_EQ(renderer->sharedMaterial()->color(), vg::Color::red());

  // Regenerating must work on the renderer already there: still one component, now with 2 * 12 =
  // 24 vertices, an outer edge at 5 + 0.2 / 2 = 5.1 and the old material.
  RingPrimitive::Generate(*ring, 5, 1, 0.2f, 12);
  EXPECT_EQ(ring->getComponents<vg::MeshRenderer>().size(), 1u);
  EXPECT_EQ(renderer->mesh()->vertices.size(), 24u);
  EXPECT_NEAR(renderer->mesh()->vertices[1].x, 5.1f, 1e-5f);
  EXPECT_EQ(renderer->sharedMaterial()->color(), vg::Color::red());
  world.frames(1);
  EXPECT_EQ(world.log().count(vg::LogLevel::Error), 0);
}

// ---- widgets ---------------------------------------------------------------

struct GuiFixture {
  vg::TestWorld world;
  GuiProbe* probe = nullptr;
  GuiFixture() {
    // Comes first because ImGui::GetIO() below needs a live ImGui context.
    world.engine().service<vg::DebugGui>();
    probe = world.add<GuiProbe>("Probe");
    ImGui::GetIO().MousePos = ImVec2(390, 390);  // inside the window, over nothing
  }
  void frame() { world.frames(1); }
  // The extra frame lets ImGui work out what the mouse hovers before a click follows.
  void moveTo(ImVec2 p) {
    ImGui::GetIO().MousePos = p;
    frame();
  }
  // ImGui samples the button once per frame, so a press and release without a frame between them
  // would go unnoticed.
  void click() {
    ImGui::GetIO().MouseDown[0] = true;
    frame();
    ImGui::GetIO().MouseDown[0] = false;
    frame();
  }
};

ImVec2 centre(ImVec2 min, ImVec2 max) {
  return ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2);
}

TEST(GUIUtils, ValuesFoundOutsideTheirRangeAreClampedAsAChange) {
  GuiFixture g;
  float f = 15.0f, inside = 0.25f;
  int i = -4;
  int choice = 7;
  const std::vector<std::string> choices{"Simple", "Spherical", "Volumetric"};
  std::vector<bool> changed;
  // The list is rebuilt on each frame, so it holds the results of the latest frame only.
  g.probe->body = [&] {
    changed = {GUIUtils::SliderEdit("Distance", 0.0f, 10.0f, f),
               GUIUtils::SliderEdit("Inside", 0.0f, 1.0f, inside),
               GUIUtils::SliderEdit("Segments", 3, 10, i),
               GUIUtils::Selection("Algorithm", choices, choice)};
  };
  g.frame();
  // Each value goes to the nearest limit: 15 to 10, -4 to 3, and choice 7 to 2, the last index of
  // three. The value already in range is untouched and reports no change.
  EXPECT_EQ(f, 10.0f);
  EXPECT_EQ(inside, 0.25f);
  EXPECT_EQ(i, 3);
  EXPECT_EQ(choice, 2);
  EXPECT_EQ(changed, (std::vector<bool>{true, false, true, true}));
  // The clamped values are now in range, so a second frame must stay quiet; otherwise callers
  // would see a change on every frame.
  g.frame();
  EXPECT_EQ(changed, (std::vector<bool>{false, false, false, false}));
}

TEST(GUIUtils, ClickingAToggleFlipsItAndSaysSo) {
  GuiFixture g;
  bool flag = false;
  int reported = 0;
  ImVec2 min, max;
  g.probe->body = [&] {
    if (GUIUtils::Toggle("Orthographic", flag)) ++reported;
    // Reads the rectangle of the last item drawn, so it has to follow Toggle() directly, and
    // Toggle() must draw its control last.
    min = ImGui::GetItemRectMin();
    max = ImGui::GetItemRectMax();
  };
  // The first frame only lays the widget out; before it, min and max are unset and there is
  // nothing to aim at.
  g.frame();
  EXPECT_GE(min.x, GUIUtils::LabelWidth);  // the control starts after the label
  g.moveTo(centre(min, max));
  g.click();
  EXPECT_TRUE(flag);
  // The click spans several frames, yet the change is reported in just one of them.
  EXPECT_EQ(reported, 1);
}

TEST(Popup, TheButtonOpensTheListAndTheReleaseOverAnEntryPicksIt) {
  GuiFixture g;
  bool show = false;
  int entry = 0, callbacks = 0, closedBy = 0;
  const std::vector<std::string> list{"Default", "Aim", "Sprint"};
  const vg::Rect button{10, 10, 100, 20};
  g.probe->body = [&] {
    // List() returns true on the frame in which the list closes, which closedBy counts.
    if (Popup::List(button, show, entry, "Show modes", list, [&] { ++callbacks; })) ++closedBy;
  };
  g.frame();
  g.moveTo(ImVec2(60, 20));  // on the button
  // The release that ends this click lies on the button. It must open the list without also
  // counting as a pick, so no callback is due yet.
  g.click();
  EXPECT_TRUE(show);
  EXPECT_EQ(callbacks, 0);

  // Entries sit below the button, 20 units each: "Sprint" spans y 70 to 90.
  g.moveTo(ImVec2(60, 80));
  // The list starts at the button's lower edge, y 30, so entry 2 begins at 30 + 2 * 20 = 70.
  g.click();
  EXPECT_FALSE(show);
  EXPECT_EQ(entry, 2);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(closedBy, 1);

  // Released away from the entries: closed, entry kept, still a callback.
  g.moveTo(ImVec2(60, 20));
  g.click();
  ASSERT_TRUE(show);
  g.moveTo(ImVec2(300, 300));
  g.click();
  EXPECT_FALSE(show);
  EXPECT_EQ(entry, 2);
  // The callback reports that the list has closed, not that the entry differs: it fires here
  // although entry is still 2.
  EXPECT_EQ(callbacks, 2);
}

}  // namespace
