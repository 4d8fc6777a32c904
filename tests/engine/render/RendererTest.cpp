/*
 * Checks what the renderer would draw, without a graphics device. prepare() builds the draw list
 * for a camera, and the tests read its items, one for each visible renderer, and its batches,
 * which are runs of items drawn together. They cover culling, sorting and batching, and then the
 * values kept between frames: matrices, bounds and colours have to follow each later change. Other
 * tests let whole frames run and read the statistics, or check screenshots, debug lines and
 * missing textures.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SharedMaterials.h"
#include "engine/render/Textures.h"
#include "engine/testing/TestWorld.h"

namespace {

struct NullRendererFixture : ::testing::Test {
  vg::TestWorld world;
  vg::Camera* cam = nullptr;
  vg::Renderer* renderer = nullptr;
  // Members are built in the order they are declared, so the world already exists when this looks
  // up its shader.
  vg::MaterialPtr grey = std::make_shared<vg::Material>(vg::Shader::find("Standard"));
  void SetUp() override {
    world.engine().platform().setScreenSize(640, 480);
    cam = world.add<vg::Camera>("Cam");
    cam->object().setTag("MainCamera");
    // The camera looks along +z from here: a box at the origin is ten units ahead, and one at z =
    // -50 is behind it.
    cam->transform().setPosition({0, 0, -10});
    renderer = &world.engine().service<vg::Renderer>();
  }
  // Adds a unit box to the world. Without a material it uses the common grey one, so boxes made
  // this way can share a batch unless a test gives them something different.
  vg::MeshRenderer* box(vg::Vec3 at, vg::MaterialPtr m = nullptr) {
    auto* r = world.add<vg::MeshRenderer>("Box");
    r->setMesh(vg::Mesh::primitive(vg::PrimitiveType::Box));
    r->setSharedMaterial(m ? m : grey);
    r->transform().setPosition(at);
    return r;
  }
};

TEST_F(NullRendererFixture, IsNullHeadlessAndRefusesImageEffects) {
  EXPECT_TRUE(renderer->isNull());
  EXPECT_FALSE(vg::ImageEffect::supported());
}

TEST_F(NullRendererFixture, BoxesSharingMeshAndMaterialMergeIntoOneBatch) {
  // A grid 20 wide and 15 high, from (-10, -7) to (9, 7), 30 units ahead of the camera. It has to
  // fit inside the view, or culling would bring the item count below 300.
  for (int i = 0; i < 300; ++i) box({static_cast<float>(i % 20) - 10, static_cast<float>(i / 20) - 7, 20});
  const vg::DrawList& list = renderer->prepare(*cam, 640, 480);
  EXPECT_EQ(list.items.size(), 300u);
  EXPECT_EQ(list.batches.size(), 1u);
}

TEST_F(NullRendererFixture, ColourOnlyPropertyBlocksStillBatchOtherBlocksDoNot) {
  auto* a = box({0, 0, 0});
  auto* b = box({1, 0, 0});
  auto* c = box({2, 0, 0});
  vg::MaterialPropertyBlock tint;
  tint.setColor("_ColorTint", vg::Color::red());
  a->setPropertyBlock(tint);
  vg::MaterialPropertyBlock other;
  other.setFloat("_Progress", 0.5f);
  c->setPropertyBlock(other);
  const vg::DrawList& list = renderer->prepare(*cam, 640, 480);
  // The tinted box and the plain one stay in one batch; the block with a float puts the third box
  // in its own.
  EXPECT_EQ(list.batches.size(), 2u);
  (void)b;
  bool sawRed = false;
  // Batched boxes share a material, so the tint has to travel with the item itself.
  for (const auto& it : list.items) sawRed |= it.color == vg::Color::red();
  EXPECT_TRUE(sawRed);
}

TEST_F(NullRendererFixture, CullsOutsideTheFrustumAndByLayer) {
  box({0, 0, 0});
  box({0, 0, -50});  // behind the camera
  auto* hidden = box({1, 0, 0});
  hidden->object().setLayer(5);
  // The mask has one bit for each layer. Clearing bit 5 hides layer 5 and leaves the others
  // visible.
  cam->cullingMask = ~(1u << 5);
  const vg::DrawList& list = renderer->prepare(*cam, 640, 480);
  EXPECT_EQ(list.items.size(), 1u);
}

// The culler keeps a culled renderer's box between frames; each way the box can
// change after a culled frame must show on the next one.
TEST_F(NullRendererFixture, ACulledRendererShowsOnceItsBoxOrLayerChanges) {
  auto* moved = box({0, 0, -50});
  auto* parented = box({0, 0, 0});
  auto* root = world.create("Root");
  parented->transform().setParent(&root->transform(), false);
  root->transform().setPosition({0, 0, -50});
  // The unit box ends at z = -12.5, behind the camera at -10. Scaled by 20 below, it reaches from
  // -23 to -3 and comes into view without moving.
  auto* grown = box({0, 0, -13});  // just behind the camera
  auto* layered = box({2, 0, 0});
  layered->object().setLayer(5);
  cam->cullingMask = ~(1u << 5);
  ASSERT_TRUE(renderer->prepare(*cam, 640, 480).items.empty());
  ASSERT_TRUE(renderer->prepare(*cam, 640, 480).items.empty());  // boxes now cached

  // One renderer is changed at a time, so the count must go up by exactly one at each step and a
  // failure names the change that was missed.
  moved->transform().setPosition({0, 0, 0});
  EXPECT_EQ(renderer->prepare(*cam, 640, 480).items.size(), 1u) << "moved";
  root->transform().setPosition({0, 0, 0});
  EXPECT_EQ(renderer->prepare(*cam, 640, 480).items.size(), 2u) << "parent moved";
  // The built-in box mesh is shared by the other renderers, so a copy is scaled; scaling the
  // original would make all of them grow.
  auto big = std::make_shared<vg::Mesh>(*vg::Mesh::primitive(vg::PrimitiveType::Box));
  for (auto& v : big->vertices) v = v * 20.0f;
  // The vertices were written directly, so the mesh has to be told before anything uses its
  // bounds.
  big->markChanged();
  grown->setMesh(big);
  EXPECT_EQ(renderer->prepare(*cam, 640, 480).items.size(), 3u) << "mesh replaced";
  layered->object().setLayer(0);
  EXPECT_EQ(renderer->prepare(*cam, 640, 480).items.size(), 4u) << "layer changed";
}

TEST_F(NullRendererFixture, DisabledRenderersAndObjectsDoNotDraw) {
  auto* a = box({0, 0, 0});
  auto* b = box({1, 0, 0});
  a->setEnabled(false);
  b->object().setActive(false);
  EXPECT_TRUE(renderer->prepare(*cam, 640, 480).items.empty());
  // Only the first box comes back, since the second one's object is still inactive.
  a->setEnabled(true);
  EXPECT_EQ(renderer->prepare(*cam, 640, 480).items.size(), 1u);
}

TEST_F(NullRendererFixture, ChildRenderersFollowTheirParents) {
  auto* root = world.create("Root");
  auto* limb = box({0, 0, 0});
  limb->transform().setParent(&root->transform(), false);
  limb->transform().setLocalPosition({0, 1, 0});
  // The root moves after the child is attached, so the drawn position must combine both: (0, 1, 0)
  // + (5, 0, 0).
  root->transform().setPosition({5, 0, 0});
  const vg::DrawList& list = renderer->prepare(*cam, 640, 480);
  ASSERT_EQ(list.items.size(), 1u);
  EXPECT_TRUE(vg::approxEqual(list.items[0].model.getPosition(), {5, 1, 0}));
}

TEST_F(NullRendererFixture, TransparentItemsSortByOrderThenBackToFront) {
  auto glass = std::make_shared<vg::Material>(vg::Shader::find("Unlit/Transparent"));
  auto* near = box({0, 0, 0}, glass);
  auto* far = box({0, 0, 20}, glass);
  auto* top = box({0, 0, 40}, glass);
  // This box is the farthest, so by distance alone it would be the first of the transparent ones.
  // The higher sorting order puts it last.
  top->sortingOrder = 1;
  box({0, 0, 10});  // opaque: first
  const vg::DrawList& list = renderer->prepare(*cam, 640, 480);
  ASSERT_EQ(list.items.size(), 4u);
  EXPECT_EQ(list.items[0].material, grey.get());
  // The farther box is drawn before the nearer one, so that the nearer one blends over it.
  EXPECT_NEAR(list.items[1].model.getPosition().z, far->transform().position().z, 1e-4f);
  EXPECT_NEAR(list.items[2].model.getPosition().z, near->transform().position().z, 1e-4f);
  EXPECT_NEAR(list.items[3].model.getPosition().z, top->transform().position().z, 1e-4f);
}

TEST_F(NullRendererFixture, BadCamerasAreSkippedWithOneError) {
  // Needed because the test reads stats() after ordinary frames and makes no prepare() call of its
  // own.
  renderer->setCollectHeadless(true);
  box({0, 0, 0});
  // Written straight to the fields, since setClipPlanes() would refuse a near plane beyond the far
  // one.
  cam->nearClipPlane = 5.0f;
  cam->farClipPlane = 1.0f;
  world.frames(3);
  // Three frames with the same bad camera log one error, not three.
  EXPECT_EQ(world.log().count(vg::LogLevel::Error), 1);
  EXPECT_EQ(renderer->stats().cameras, 0);
  cam->farClipPlane = 100.0f;
  // A valid range is enough to bring the camera back. The box is ten units ahead, between the
  // planes at 5 and 100, and makes the one batch.
  world.frames(1);
  EXPECT_EQ(renderer->stats().cameras, 1);
  EXPECT_EQ(renderer->stats().batches, 1);
}

TEST_F(NullRendererFixture, HeadlessCaptureWritesTheBackgroundAtTheMultipliedSize) {
  cam->clearFlags = vg::CameraClearFlags::SolidColor;
  cam->backgroundColor = vg::Color{0, 0, 1, 1};
  // The process id keeps test processes running at the same time from writing to the same file.
  const std::string path = (std::filesystem::temp_directory_path() / ("vg_null_capture-" + std::to_string(::getpid()) + ".png")).string();
  // The second argument multiplies the screen size: 640 by 480 becomes 1280 by 960.
  ASSERT_TRUE(renderer->captureScreenshot(path, 2));
  auto bytes = vg::Resources::readFile(path);
  ASSERT_TRUE(bytes);
  vg::Image img;
  ASSERT_TRUE(vg::textures::decode(*bytes, img));
  EXPECT_EQ(img.width, 1280);
  EXPECT_EQ(img.height, 960);
  // Byte 2 is the blue of the first pixel; the background's blue of 1 is stored as 255.
  EXPECT_EQ(img.rgba[2], 255);
  std::filesystem::remove(path);
}

TEST_F(NullRendererFixture, DebugLinesLastTheirDuration) {
  vg::DebugDraw::setEnabled(true);
  vg::DebugDraw::line({0, 0, 0}, {1, 0, 0}, vg::Color::red(), 0.5f);
  vg::DebugDraw::box(vg::Bounds({0, 0, 0}, {1, 1, 1}));
  auto& dd = world.engine().service<vg::DebugDraw>();
  // One line and the twelve edges of the box.
  EXPECT_EQ(dd.live().size(), 13u);
  world.frames(1, 0.1f);
  // The line has used 0.1 of its 0.5 seconds.
  EXPECT_EQ(dd.live().size(), 1u);  // the box was for one frame
  // Six more frames bring the total to 0.7 s, past the line's duration.
  world.frames(6, 0.1f);
  EXPECT_EQ(dd.live().size(), 0u);
}

TEST_F(NullRendererFixture, MissingTexturesFallBackToMagentaWithOneError) {
  auto t1 = vg::textures::load("Textures/NoSuchTexture");
  auto t2 = vg::textures::load("Textures/NoSuchTexture");
  EXPECT_EQ(t1, vg::textures::magenta());
  EXPECT_EQ(t2, t1);
  // Two loads of the same missing name log one error between them, so asking again does not fill
  // the log.
  EXPECT_EQ(world.log().count(vg::LogLevel::Error), 1);
}

// Renderers made from the same data share one material and one batch; the
// one whose material() is changed gets its own copy, the others keep theirs.
TEST_F(NullRendererFixture, DataMadeRenderersShareAMaterialUntilOneChangesItsOwn) {
  // A and B have the same fields and differ only in name and position, while C has another colour.
  // That is what makes the first two share a material and leaves the third with its own.
  world.engine().scenes().registerScene("Boxes", R"({"objects": [
    {"name": "A", "position": [-1, 0, 0], "components": [{"type": "MeshRenderer", "fields": {"primitive": "Box", "color": [1, 0, 0, 1]}}]},
    {"name": "B", "position": [0, 0, 0], "components": [{"type": "MeshRenderer", "fields": {"primitive": "Box", "color": [1, 0, 0, 1]}}]},
    {"name": "C", "position": [1, 0, 0], "components": [{"type": "MeshRenderer", "fields": {"primitive": "Box", "color": [0, 0, 1, 1]}}]},
    {"name": "Cam", "position": [0, 0, -10], "tag": "MainCamera", "components": [{"type": "Camera"}]}]})");
  world.engine().scenes().loadScene("Boxes");
  world.frames(1);
  auto* a = world.engine().find("A")->getComponent<vg::MeshRenderer>();
  auto* b = world.engine().find("B")->getComponent<vg::MeshRenderer>();
  auto* c = world.engine().find("C")->getComponent<vg::MeshRenderer>();
  // The scene brings its own camera, which is used from here on instead of the fixture's.
  vg::Camera* view = world.engine().find("Cam")->getComponent<vg::Camera>();
  EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
  EXPECT_NE(a->sharedMaterial(), c->sharedMaterial());
  EXPECT_EQ(b->sharedMaterial()->color(), vg::Color::red());
  EXPECT_EQ(c->sharedMaterial()->color(), vg::Color::blue());
  EXPECT_EQ(renderer->prepare(*view, 640, 480).batches.size(), 2u);

  // Keeps hold of the common material, so that it can be compared after A has been given its copy.
  const vg::MaterialPtr before = b->sharedMaterial();
  a->material()->setColor(vg::Color::green());
  EXPECT_NE(a->sharedMaterial(), before);
  EXPECT_EQ(b->sharedMaterial(), before);
  EXPECT_EQ(before->color(), vg::Color::red());
  EXPECT_EQ(c->sharedMaterial()->color(), vg::Color::blue());
  const vg::DrawList& list = renderer->prepare(*view, 640, 480);
  // A has left the batch it shared with B, so three materials now make three batches.
  EXPECT_EQ(list.batches.size(), 3u);
  int green = 0, red = 0, blue = 0;
  for (const auto& it : list.items) {
    // A comparison adds 0 or 1, so these sums count the items of each colour.
    green += it.color == vg::Color::green();
    red += it.color == vg::Color::red();
    blue += it.color == vg::Color::blue();
  }
  EXPECT_EQ(green, 1);
  EXPECT_EQ(red, 1);
  EXPECT_EQ(blue, 1);
}

// World matrices and bounds are cached; every move of the object or of an
// ancestor (position, rotation, scale, parent) shows, and culling follows.
TEST_F(NullRendererFixture, CachedMatricesAndBoundsFollowTheObjectAndItsParents) {
  // Two levels of parents, so that a change to the grandparent must also reach the box.
  auto* root = world.create("Root");
  auto* mid = world.create("Mid", root);
  auto* limb = box({0, 0, 0});
  limb->transform().setParent(&mid->transform(), false);
  limb->transform().setLocalPosition({0, 1, 0});
  auto drawnAt = [&]() -> vg::Vec3 {
    const vg::DrawList& list = renderer->prepare(*cam, 640, 480);
    // If the box is culled, a position far from any expected one is returned, so the comparison
    // fails instead of reading an item that is not there.
    return list.items.size() == 1 ? list.items[0].model.getPosition() : vg::Vec3{-999, -999, -999};
  };
  // Compares the object's matrix, the renderer's bounds and the drawn item, since one of them
  // could be stale while the others are right.
  auto expectAt = [&](vg::Vec3 at, vg::Vec3 extents, const char* after) {
    EXPECT_TRUE(vg::approxEqual(limb->transform().localToWorldMatrix().getPosition(), at, 1e-4f))
        << after;
    EXPECT_TRUE(vg::approxEqual(limb->bounds().center, at, 1e-4f)) << after;
    EXPECT_TRUE(vg::approxEqual(limb->bounds().extents, extents, 1e-4f)) << after;
    EXPECT_TRUE(vg::approxEqual(drawnAt(), at, 1e-4f)) << after;
  };
  expectAt({0, 1, 0}, {0.5f, 0.5f, 0.5f}, "first draw");
  // Nothing changed in between, so this goes over values that may already be cached.
  expectAt({0, 1, 0}, {0.5f, 0.5f, 0.5f}, "no change");
  root->transform().setPosition({3, 0, 0});
  expectAt({3, 1, 0}, {0.5f, 0.5f, 0.5f}, "the root moved");
  mid->transform().setLocalScale({2, 2, 2});
  // The local offset (0, 1, 0) doubles to 2 and the root adds 3 in x; the half size goes from 0.5
  // to 1.
  expectAt({3, 2, 0}, {1, 1, 1}, "the parent grew");
  limb->transform().setLocalScale({1, 3, 1});
  // Only the height changes: 0.5 * 3 * 2 = 3. The object's own scale does not move it.
  expectAt({3, 2, 0}, {1, 3, 1}, "the object grew");
  mid->transform().setLocalRotation(vg::Quat::euler(0, 0, 90));
  // A quarter turn about z takes up to -x, so the offset (0, 2, 0) becomes (-2, 0, 0), and with
  // the root's 3 that gives x = 1. The tall box now lies on its side, so its x and y extents swap.
  expectAt({1, 0, 0}, {3, 1, 1}, "the parent turned");
  auto* other = world.create("Other");
  other->transform().setPosition({0, -2, 0});
  // With false the local pose is kept and the world position changes: the offset (-2, 0, 0) now
  // counts from (0, -2, 0).
  mid->transform().setParent(&other->transform(), false);
  expectAt({-2, -2, 0}, {3, 1, 1}, "the parent changed parents");
  // Moved out of view, it is culled by its new bounds; back in, drawn again.
  other->transform().setPosition({0, 500, 0});
  EXPECT_TRUE(renderer->prepare(*cam, 640, 480).items.empty());
  other->transform().setPosition({0, 0, 0});
  EXPECT_TRUE(vg::approxEqual(drawnAt(), {-2, 0, 0}, 1e-4f));
}

// The items' colours are kept between frames: changes to the shared
// material or to the property block still show at once.
TEST_F(NullRendererFixture, MaterialAndBlockChangesShowInTheNextDraw) {
  auto* a = box({0, 0, 0});
  // Prepares a new list on each call and returns the colour by value. at(0) throws if the box was
  // not drawn at all.
  auto colour = [&] { return renderer->prepare(*cam, 640, 480).items.at(0).color; };
  EXPECT_EQ(colour(), vg::Color::white());
  grey->setColor(vg::Color::red());
  EXPECT_EQ(colour(), vg::Color::red());
  vg::MaterialPropertyBlock first, second;
  first.setColor("_Color", vg::Color::green());
  second.setColor("_Color", vg::Color::blue());  // same version as the first
  a->setPropertyBlock(first);
  EXPECT_EQ(colour(), vg::Color::green());
  // A cache that compared version numbers alone would take this block for the first one and still
  // show green.
  a->setPropertyBlock(second);
  EXPECT_EQ(colour(), vg::Color::blue());
  // An empty block removes the override, so the material's red shows again.
  a->setPropertyBlock({});
  EXPECT_EQ(colour(), vg::Color::red());
  a->setSharedMaterial(std::make_shared<vg::Material>(vg::Shader::find("Standard")));
  EXPECT_EQ(colour(), vg::Color::white());
}

// Tiled boxes of any size keep the one shared box mesh and batch; each
// instance carries its own repeats.
TEST_F(NullRendererFixture, TiledBoxesOfDifferentSizesShareTheMeshAndOneBatch) {
  // With a tile of 7 by 3.5 these give different repeats on each box, so a value shared by the
  // whole batch would be wrong for some of them.
  const vg::Vec3 sizes[] = {{14, 7, 3.5f}, {20, 10.5f, 9}, {6, 3.5f, 30}};
  for (int i = 0; i < 3; ++i) {
    auto* r = box({static_cast<float>(i) * 2 - 2, 0, 40});
    r->textureTile = {7, 3.5f};
    r->transform().setLocalScale(sizes[i]);
  }
  const vg::DrawList& list = renderer->prepare(*cam, 640, 480);
  ASSERT_EQ(list.items.size(), 3u);
  EXPECT_EQ(list.batches.size(), 1u);
  for (const auto& it : list.items) {
    // The same mesh pointer on all three shows that the repeats are not written into copies of the
    // mesh.
    EXPECT_EQ(it.mesh, vg::Mesh::primitive(vg::PrimitiveType::Box).get());
    // The boxes are not rotated, so transforming (1, 1, 1) gives back the scale. The expected
    // repeats are thus worked out from the item itself.
    const vg::Vec3 s = it.model.multiplyVector(vg::Vec3::one());
    const vg::Vec4 k = vg::MeshRenderer::tileFactors(s, {7, 3.5f});
    EXPECT_NEAR(it.tile.x, k.x, 1e-4f);
    EXPECT_NEAR(it.tile.y, k.y, 1e-4f);
    EXPECT_NEAR(it.tile.z, k.z, 1e-4f);
    EXPECT_NEAR(it.tile.w, k.w, 1e-4f);
  }
  // The heights 7, 10.5 and 3.5 give 2, 3 and 1 storeys, so this also expects the first box to be
  // the first item.
  EXPECT_NEAR(list.items[0].tile.y, 2.0f, 1e-4f) << "two storeys of 3.5 m in 7 m";
}

}  // namespace

namespace {

// The draw list as (material, count) runs, and each item's renderer by its position.
std::vector<std::pair<const vg::Material*, uint32_t>> runsOf(const vg::DrawList& list) {
  std::vector<std::pair<const vg::Material*, uint32_t>> runs;
  // A batch is a start index and a count into the items, so its first item supplies the material.
  // The result is a copy that can be compared after the list has been rebuilt.
  for (const vg::DrawBatch& b : list.batches) runs.emplace_back(list.items[b.first].material, b.count);
  return runs;
}

}  // namespace

// Renderers of three materials made interleaved: the runs come out the same on every frame, as
// the renderer puts its world in draw order, and as renderers come, go and change material.
TEST_F(NullRendererFixture, RunsStayTheSameAsTheRenderWorldIsPutInDrawOrder) {
  // Three separate materials from the same shader with the same look: runs are split by material
  // object, not by appearance.
  vg::MaterialPtr mats[3] = {grey, std::make_shared<vg::Material>(vg::Shader::find("Standard")),
                             std::make_shared<vg::Material>(vg::Shader::find("Standard"))};
  std::vector<vg::MeshRenderer*> boxes;
  // The materials alternate from box to box, twenty boxes each, so a list in creation order would
  // break into 60 runs instead of three.
  for (int i = 0; i < 60; ++i)
    boxes.push_back(box({static_cast<float>(i % 10) - 5, static_cast<float>(i / 10) - 3, 20}, mats[i % 3]));
  auto countOf = [](const vg::DrawList& list, const vg::Material* m) {
    uint32_t n = 0;
    for (const auto& it : list.items) n += it.material == m ? 1u : 0u;
    return n;
  };
  const auto first = runsOf(renderer->prepare(*cam, 640, 480));
  ASSERT_EQ(first.size(), 3u);
  for (int frame = 0; frame < 3; ++frame) {
    world.frames(1);
    // Materials are compared by pointer, so the order of the runs has to stay the same as well as
    // their lengths.
    EXPECT_EQ(runsOf(renderer->prepare(*cam, 640, 480)), first) << frame;
  }
  // Indexes 4 and 7 both leave a remainder of 1 when divided by 3, so both boxes belong to
  // mats[1].
  boxes[4]->object().setActive(false);                        // one of mats[1] goes
  boxes[7]->setSharedMaterial(mats[0]);                         // one of mats[1] changes
  box({0, 5, 20}, mats[2]);                                     // one of mats[2] comes
  // Many frames are run because the reordering may come some time after the changes; the counts
  // have to hold throughout.
  for (int frame = 0; frame < 40; ++frame) {
    world.frames(1);
    const vg::DrawList& list = renderer->prepare(*cam, 640, 480);
    ASSERT_EQ(list.batches.size(), 3u) << frame;
    // From twenty each: mats[0] gains the box that changed, mats[1] loses two, and mats[2] gains
    // the new one.
    EXPECT_EQ(countOf(list, mats[0].get()), 21u) << frame;
    EXPECT_EQ(countOf(list, mats[1].get()), 18u) << frame;
    EXPECT_EQ(countOf(list, mats[2].get()), 21u) << frame;
    // Each run is one material throughout.
    for (const vg::DrawBatch& b : list.batches)
      for (uint32_t k = 0; k < b.count; ++k)
        EXPECT_EQ(list.items[b.first + k].material, list.items[b.first].material);
  }
}
