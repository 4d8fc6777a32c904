/*
 * Turns each camera's view into batched draw items and hands them to a graphics backend. For each
 * valid camera drawFrame fills a pass, has prepare cull, collect and sort the renderers, and sends
 * both to the backend; the UI comes after the cameras. Opaque items are ordered by the rank of
 * their batch group and transparent ones by depth, and equal neighbours then merge into instanced
 * batches. The list, groups and scratch arrays are members that prepare reuses, so a returned list
 * lasts only until the next call. Statistics add up over the cameras and are published once the
 * frame is done.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/GlBackend.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullBackend.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderView.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderable.h"
#include "engine/render/Textures.h"
#include "engine/render/Window.h"

namespace vg {

namespace {

constexpr uint32_t kMaxInstances = 1024;
constexpr uint32_t kTransparentGroup = 0xFFFFFFFFu;
constexpr size_t kMaxGroups = 16384;
// The fewest frames between two reorderings of the render world.
constexpr int64_t kReorderFrames = 30;

// Camera::testPlanesAABB, here where the compiler can keep the planes at hand.
inline bool insideFrustum(const std::array<Plane, 6>& planes, const Bounds& box) {
  for (const Plane& p : planes) {
    const Vec3 n = p.normal;
    // This is the box's half-size measured along the plane normal. With extents of 1 and normal
    // (0.6, 0.8, 0) it is 1.4, so a centre 1.2 behind the plane keeps the box and one 1.5 behind
    // rejects it.
    const float reach = box.extents.x * std::fabs(n.x) + box.extents.y * std::fabs(n.y) +
                        box.extents.z * std::fabs(n.z);
    if (p.getDistanceToPoint(box.center) + reach < 0.0f) return false;
  }
  return true;
}

// Colour and uvST are left out of the comparison, so items that differ only in those still merge.
bool sameBatch(const DrawItem& a, const DrawItem& b) {
  return a.mesh == b.mesh && a.submesh == b.submesh && a.material == b.material && a.shader == b.shader &&
         a.block == b.block;
}

}  // namespace

// Starting on the null backend means backend_ always points at something, even before a window
// exists.
Renderer::Renderer(Engine& engine) : engine_(engine), backend_(std::make_unique<NullBackend>()) {}

Renderer::~Renderer() = default;

bool Renderer::isNull() const { return backend_->isNull(); }
bool Renderer::imageEffectsSupported() const { return backend_->imageEffectsSupported(); }
int Renderer::multisamples() const {
  return backend_->samples();
}

bool Renderer::supportsImageEffects() {
  if (!Engine::hasCurrent()) return false;
  Renderer* r = engine().findService<Renderer>();
  if (!r) return false;
  r->ensureBackend();
  return r->imageEffectsSupported();
}

// Runs before every frame and capture, so a window opened late is picked up then. A GL backend
// that fails to start is dropped and tried again on the next call; once one is in place it is
// kept.
void Renderer::ensureBackend() {
  if (!backend_->isNull()) return;
  Window* w = engine_.findService<Window>();
  if (!w || !w->isOpen()) return;
  auto gl = std::make_unique<GlBackend>(*w);
  if (gl->ok()) backend_ = std::move(gl);
}

int Renderer::outputWidth() const {
  Window* w = engine_.findService<Window>();
  return w && w->isOpen() ? w->drawableWidth() : platform().screenWidth();
}

int Renderer::outputHeight() const {
  Window* w = engine_.findService<Window>();
  return w && w->isOpen() ? w->drawableHeight() : platform().screenHeight();
}

void Renderer::submitUi(const UiDrawList& list) {
  ui_ = list;
  uiFrame_ = engine_.clock().frameCount;
}

RenderView Renderer::makeView(const Camera& camera, int w, int h) const {
  RenderView v;
  v.camera = &camera;
  v.view = camera.worldToCameraMatrix();
  const Rect px = camera.pixelRect(w, h);
  // A viewport with no height gets aspect 1 instead of a division by zero.
  const float aspect = px.height > 0 ? px.width / px.height : 1.0f;
  if (camera.orthographic) {
    const float oh = camera.orthographicSize, ow = oh * aspect;
    v.projection = Mat4::ortho(-ow, ow, -oh, oh, camera.nearClipPlane, camera.farClipPlane);
  } else {
    v.projection = Mat4::perspective(camera.fieldOfView, aspect, camera.nearClipPlane, camera.farClipPlane);
  }
  const Transform& t = camera.transform();
  v.position = t.position();
  v.forward = t.forward();
  v.up = t.up();
  v.right = t.right();
  // Planes taken from projection times view lie in world space, like the renderer boxes tested
  // against them.
  v.planes = Camera::frustumPlanes(v.projection * v.view);
  v.cullingMask = camera.cullingMask;
  v.pixelHeight = px.height;
  v.time = engine_.clock().unscaledTime;
  return v;
}

void Renderer::addDebugLines(const RenderView& view) {
  DebugDraw* dd = engine_.findService<DebugDraw>();
  if (!dd || !DebugDraw::enabled()) return;
  const auto& segs = dd->live();
  if (segs.empty()) return;
  // One mesh for all debug lines, rebuilt each time.
  if (!debugMesh_) {
    debugMesh_ = std::make_unique<Mesh>("DebugLines");
    debugMaterial_ = std::make_shared<Material>(Shader::find("Line"));
  }
  Mesh& m = *debugMesh_;
  // Clearing the arrays instead of making a new mesh lets them keep their storage, as this runs
  // once per prepared camera.
  m.vertices.clear();
  m.colors.clear();
  m.indices().clear();
  m.lines = true;
  for (const auto& s : segs) {
    const uint32_t i = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back(s.a);
    m.vertices.push_back(s.b);
    m.colors.push_back(s.color);
    m.colors.push_back(s.color);
    m.indices().push_back(i);
    m.indices().push_back(i + 1);
  }
  m.markChanged();
  DrawItem& item = list_.items.emplace_back();
  item.mesh = &m;
  item.material = debugMaterial_.get();
  item.shader = debugMaterial_->shader().get();
  item.queue = queue::kOverlay;
  item.distance = 0.0f;
  (void)view;
}

bool Renderer::BatchGroup::matches(const DrawItem& it) const {
  return mesh == it.mesh && submesh == it.submesh && material == it.material &&
         shader == it.shader && block == it.block && queue == it.queue;
}

// The rank is left out of both hash and equality, so a key built with rank 0 still finds its group
// after ranking. Submesh and queue share one mixed value; any collision is settled by GroupKeyEq,
// which compares each field.
size_t Renderer::GroupKeyHash::operator()(const BatchGroup& g) const {
  auto mix = [](size_t h, size_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
  };
  size_t h = reinterpret_cast<size_t>(g.mesh);
  h = mix(h, reinterpret_cast<size_t>(g.material));
  h = mix(h, reinterpret_cast<size_t>(g.shader));
  h = mix(h, reinterpret_cast<size_t>(g.block));
  h = mix(h, static_cast<size_t>(g.submesh) * 31u + static_cast<size_t>(g.queue));
  return h;
}

bool Renderer::GroupKeyEq::operator()(const BatchGroup& a, const BatchGroup& b) const {
  return a.mesh == b.mesh && a.submesh == b.submesh && a.material == b.material &&
         a.shader == b.shader && a.block == b.block && a.queue == b.queue;
}

uint32_t Renderer::groupOf(const DrawItem& it) {
  BatchGroup key{it.mesh, it.submesh, it.material, it.shader, it.block, it.queue, 0};
  // The index offered is the size before the push, which keeps the map and groups_ in step. A new
  // group has no proper rank yet, hence the dirty flag.
  auto [pos, added] = groupIndex_.try_emplace(key, static_cast<uint32_t>(groups_.size()));
  if (added) {
    groups_.push_back(key);
    ranksDirty_ = true;
  }
  return pos->second;
}

void Renderer::rankGroups() {
  // The draw order of opaque runs: by queue, then by state so switches are few.
  std::vector<uint32_t> byState(groups_.size());
  for (uint32_t i = 0; i < byState.size(); ++i) byState[i] = i;
  std::sort(byState.begin(), byState.end(), [&](uint32_t ia, uint32_t ib) {
    const BatchGroup& a = groups_[ia];
    const BatchGroup& b = groups_[ib];
    if (a.queue != b.queue) return a.queue < b.queue;
    // Pointers are compared by address. The order itself means nothing; it only brings groups with
    // the same shader, then the same material, next to each other.
    if (a.shader != b.shader) return a.shader < b.shader;
    if (a.material != b.material) return a.material < b.material;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.submesh != b.submesh) return a.submesh < b.submesh;
    return a.block < b.block;
  });
  // Inverts the sorted list: if byState is 2, 0, 1, then group 2 gets rank 0, group 0 rank 1 and
  // group 1 rank 2.
  for (uint32_t r = 0; r < byState.size(); ++r) groups_[byState[r]].rank = r;
  ranksDirty_ = false;
}

const DrawList& Renderer::prepare(const Camera& camera, int w, int h) {
  list_.clear();
  itemGroups_.clear();
  // Groups of things long gone pile up in a long session: start afresh now and then.
  if (groups_.size() > kMaxGroups) {
    // Renderers keep batch hints from before this reset. assignGroups therefore checks a hint's
    // range and compares the group's fields before using it.
    groups_.clear();
    groupIndex_.clear();
  }
  const RenderView view = makeView(camera, w, h);
  auto& items = list_.items;
  // Must run after each batch of appended items, before more are added, so that itemGroups_ stays
  // parallel to items.
  auto assignGroups = [&](size_t from, Renderable* r) {
    for (size_t k = from; k < items.size(); ++k) {
      const DrawItem& it = items[k];
      if (it.queue >= queue::kTransparent) {
        itemGroups_.push_back(kTransparentGroup);
        continue;
      }
      // A renderer's first item mostly lands where it did last frame.
      uint32_t g;
      const int hint = r && k == from ? r->batchHint_ : -1;
      if (hint >= 0 && static_cast<size_t>(hint) < groups_.size() && groups_[hint].matches(it))
        g = static_cast<uint32_t>(hint);
      else
        g = groupOf(it);
      if (r && k == from) r->batchHint_ = static_cast<int>(g);
      itemGroups_.push_back(g);
    }
  };
  RenderWorld* world = RenderWorld::find();
  if (world) {
    const int64_t frame = engine_.clock().frameCount;
    const auto& all = world->renderables();
    // Has to come before the loop below, which tests layerBit without asking the object.
    world->refreshLayers();
    auto& cull = world->cullEntries();
    const uint64_t now = Transform::currentStamp();
    const size_t n = all.size();
    // First the cull over the packed entries alone.
    visible_.clear();
    int culled = 0;
    for (size_t i = 0; i < n; ++i) {
      // The leaf transform is the one cold read of a renderer that stays culled, and only when
      // something moved since its box was taken (a box taken at this stamp needs no look).
      if (i + 8 < n && cull[i + 8].stamp != now) __builtin_prefetch(cull[i + 8].transform);
      CullEntry& e = cull[i];
      if (!(view.cullingMask & e.layerBit)) continue;
      Renderable* r = all[i];
      if (e.cullable) {
        // A kept box needs a bounds mesh, a nonzero stamp, an unchanged mesh version and an
        // unmoved transform. Entries without a mesh fail at once, so their box is asked for on
        // every pass.
        const bool fresh = e.mesh && e.stamp != 0 && e.meshVersion == e.mesh->version() &&
                           (e.stamp == now || !e.transform->changedSince(e.stamp));
        if (!fresh) {
          e.box = r->bounds();
          e.mesh = r->boundsMesh();
          e.meshVersion = e.mesh ? e.mesh->version() : 0;
          e.stamp = Transform::currentStamp();
        } else if (e.stamp != now) {
          // Restamping a box found still good lets the next camera skip the transform check, as
          // long as nothing moves in between.
          e.stamp = now;
        }
        if (!insideFrustum(view.planes, e.box)) {
          ++culled;
          continue;
        }
      }
      // These are positions in the world's list, so collect must not remove renderers or change
      // their order while the next loop runs.
      visible_.push_back(static_cast<uint32_t>(i));
    }
    building_.culled += culled;
    // Then the ones that may be drawn, in the same order; each renderer and its transform are
    // asked for a few renderers ahead, the cold reads of the collection.
    const size_t shown = visible_.size();
    for (size_t j = 0; j < shown; ++j) {
      if (j + 4 < shown) {
        const uint32_t ahead = visible_[j + 4];
        const char* p = reinterpret_cast<const char*>(all[ahead]);
        // A mesh renderer's fields reach to about 540 bytes.
        for (size_t at = 0; at < 576; at += 64) __builtin_prefetch(p + at);
        __builtin_prefetch(cull[ahead].transform);
      }
      Renderable* r = all[visible_[j]];
      r->visibleFrame_ = frame;
      const size_t from = items.size();
      r->collect(view, list_);
      assignGroups(from, r);
    }
  }
  const size_t beforeDebug = items.size();
  addDebugLines(view);
  assignGroups(beforeDebug, nullptr);
  if (ranksDirty_) rankGroups();

  // Opaque items go in runs by group (counting sort on the groups' ranks,
  // collection order within a run); transparent ones by queue and sorting
  // order, then back to front.
  rankCounts_.assign(groups_.size() + 1, 0);
  transparent_.clear();
  for (uint32_t i = 0; i < items.size(); ++i) {
    const uint32_t g = itemGroups_[i];
    if (g == kTransparentGroup)
      transparent_.push_back(i);
    else
      ++rankCounts_[groups_[g].rank + 1];
  }
  // Running sums turn counts into start positions. Runs of 3, 0 and 2 items are stored as 0, 3, 0,
  // 2 and become 0, 3, 3, 5: rank 2 starts at 3, and the last entry is the number of opaque items.
  for (size_t r = 1; r < rankCounts_.size(); ++r) rankCounts_[r] += rankCounts_[r - 1];
  const uint32_t opaqueCount = rankCounts_.back();
  order_.resize(items.size());
  for (uint32_t i = 0; i < items.size(); ++i) {
    const uint32_t g = itemGroups_[i];
    // The increment moves the run's start to its next free place.
    if (g != kTransparentGroup) order_[rankCounts_[groups_[g].rank]++] = i;
  }
  std::sort(transparent_.begin(), transparent_.end(), [&](uint32_t ia, uint32_t ib) {
    const DrawItem& a = items[ia];
    const DrawItem& b = items[ib];
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    // The greater distance comes first. Equal distances fall through to the item index, which
    // gives std::sort a fixed result for ties and so keeps them from swapping between frames.
    if (a.distance != b.distance) return a.distance > b.distance;
    return ia < ib;
  });
  std::copy(transparent_.begin(), transparent_.end(), order_.begin() + opaqueCount);
  // Items already in their place stay there: only the rest is moved (the render world is kept
  // in draw order, so mostly the transparent tail).
  const uint32_t count = static_cast<uint32_t>(items.size());
  uint32_t inPlace = 0;
  while (inPlace < count && order_[inPlace] == inPlace) ++inPlace;
  if (inPlace < count) {
    sorted_.clear();
    // Goes through a second array because writing straight into items would overwrite entries that
    // later positions still need. With order 0, 1, 2, 5, 3, 4 only the last three are copied.
    for (uint32_t i = inPlace; i < count; ++i) sorted_.push_back(items[order_[i]]);
    std::copy(sorted_.begin(), sorted_.end(), items.begin() + inPlace);
  }
  // Opaque items out of place: the renderers are put in draw order for the coming frames (by
  // each one's batch group), now and then; less often while that does not bring them in place
  // (renderers of several groups).
  const int64_t frameNow = engine_.clock().frameCount;
  // Judges the previous reordering, one prepare later. If the opaque items now come out in place
  // the wait returns to 30 frames; if not it doubles, 30 to 60 to 120, up to 3600.
  if (reorderChecked_) {
    reorderChecked_ = false;
    reorderInterval_ = inPlace >= opaqueCount ? kReorderFrames
                                              : std::min<int64_t>(reorderInterval_ * 2, 3600);
  }
  if (world && inPlace < opaqueCount && frameNow - lastReorderFrame_ >= reorderInterval_) {
    lastReorderFrame_ = frameNow;
    reorderChecked_ = true;
    const auto& all = world->renderables();
    worldKeys_.resize(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
      const int hint = all[i]->batchHint_;
      // Renderers without a usable opaque group get the largest key and gather at the end, where
      // equal keys keep their present order.
      worldKeys_[i] = hint >= 0 && static_cast<size_t>(hint) < groups_.size() &&
                              groups_[hint].queue < queue::kTransparent
                          ? groups_[hint].rank
                          : UINT32_MAX;
    }
    // Comes after the last use of visible_, whose positions no longer match the world once it is
    // reordered.
    world->reorder(worldKeys_);
  }

  for (uint32_t i = 0; i < items.size(); ++i) {
    const DrawItem& it = items[i];
    if (!list_.batches.empty()) {
      DrawBatch& last = list_.batches.back();
      // Only neighbours merge, so transparent items keep their back-to-front order. A full batch
      // starts another: 2500 equal items become batches of 1024, 1024 and 452.
      if (last.count < kMaxInstances && sameBatch(items[last.first], it)) {
        ++last.count;
        continue;
      }
    }
    list_.batches.push_back({i, 1});
  }
  for (const DrawBatch& b : list_.batches) {
    const DrawItem& it = items[b.first];
    building_.triangles +=
        static_cast<int64_t>(it.mesh->submeshes[it.submesh].size() / 3) * b.count;
  }
  building_.items += static_cast<int>(items.size());
  building_.batches += static_cast<int>(list_.batches.size());
  building_.drawCalls += static_cast<int>(list_.batches.size());
  return list_;
}

void Renderer::fillPass(CameraPass& pass, const Camera& camera, int w, int h) const {
  const Rect px = camera.pixelRect(w, h);
  pass.x = static_cast<int>(std::lround(px.x));
  pass.y = static_cast<int>(std::lround(px.y));
  pass.width = static_cast<int>(std::lround(px.width));
  pass.height = static_cast<int>(std::lround(px.height));
  // Skybox asks for a colour clear too, so a camera whose sky material is null still gets its
  // background colour.
  pass.clearColor = camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox;
  pass.clearDepth = camera.clearFlags != CameraClearFlags::Nothing;
  pass.background = camera.backgroundColor;
  const RenderSettings& rs = engine_.service<RenderSettings>();
  pass.drawSky = camera.clearFlags == CameraClearFlags::Skybox && rs.skybox;
  pass.sky = rs.skybox.get();
  pass.ambient = rs.ambientLight;
  pass.fog = rs.fog;
  pass.fogColor = rs.fogColor;
  pass.fogStart = rs.fogStartDistance;
  pass.fogEnd = rs.fogEndDistance;
  // With no sun the pass keeps its own default light values.
  if (Light* sun = Light::sun()) {
    pass.lightDirection = sun->direction();
    pass.lightColor = sun->color * sun->intensity;
  }
  pass.cameraPosition = camera.transform().position();
}

// The backend calls keep a fixed order: begin, each camera followed by its image effects, resolve,
// then UI and ImGui. Ending the frame is left to the caller, since renderFrame ends it while
// capture reads the pixels back.
void Renderer::drawFrame(int width, int height, bool offscreen, float sceneScale) {
  building_ = {};
  FrameTarget target{width, height, sceneScale, offscreen};
  backend_->beginFrame(target);
  // A null backend normally skips culling and collection altogether; the headless flag or a
  // capture turns them on.
  const bool collect = !backend_->isNull() || collectHeadless_ || offscreen;
  Camera::allCameras(cameras_);
  for (Camera* cam : cameras_) {
    const char* why = nullptr;
    if (!cam->valid(&why)) {
      // The flag limits the message to one per camera, instead of one every frame.
      if (!cam->reportedInvalid_) log::error(std::string("Camera not drawn: ") + why, &cam->object());
      cam->reportedInvalid_ = true;
      continue;
    }
    ++building_.cameras;
    CameraPass pass;
    fillPass(pass, *cam, width, height);
    pass.view = cam->worldToCameraMatrix();
    if (collect) {
      const DrawList& list = prepare(*cam, width, height);
      pass.projection = makeView(*cam, width, height).projection;
      if (pass.drawSky) ++building_.drawCalls;
      backend_->drawCamera(pass, list);
    } else {
      // Nothing was collected, so list_ is whatever the last prepare left in it.
      backend_->drawCamera(pass, list_);
    }
    if (backend_->imageEffectsSupported()) {
      for (const auto& c : cam->object().components()) {
        auto* fx = dynamic_cast<ImageEffect*>(c.get());
        if (!fx || !fx->isActiveAndEnabled() || !fx->material) continue;
        backend_->imageEffect(pass, *fx->material);
        ++building_.drawCalls;
      }
    }
  }
  backend_->resolveScene();
  const bool uiThisFrame = uiFrame_ == engine_.clock().frameCount;
  // On screen the UI is drawn only if it was submitted this frame. A capture uses the last
  // submitted list, however old.
  if (uiThisFrame || offscreen) {
    // The UI gets the plain output size even in an enlarged capture: at superSize 2, an 800 by 600
    // output has a 1600 by 1200 target but an 800 by 600 UI.
    backend_->drawUi(ui_, static_cast<float>(outputWidth()), static_cast<float>(outputHeight()));
    building_.drawCalls += static_cast<int>(ui_.commands.size());
  }
  if (imguiSource && !backend_->isNull())
    if (ImDrawData* data = imguiSource()) backend_->drawImGui(data);
  // Copied only now, so stats_ never shows a half-counted frame.
  stats_ = building_;
}

void Renderer::renderFrame() {
  ensureBackend();
  // Looks for the quality service first, so that drawing does not create it; without one the scale
  // is 1.
  const float scale = engine_.findService<QualitySettings>() ? engine_.service<QualitySettings>().current().resolutionScale : 1.0f;
  drawFrame(outputWidth(), outputHeight(), false, scale);
  backend_->endFrame();
}

bool Renderer::capture(Image& out, int superSize) {
  ensureBackend();
  superSize = std::max(1, superSize);
  // Drawing the capture overwrites the statistics, so the figures of the last normal frame are put
  // back afterwards.
  const RenderStats keep = stats_;
  drawFrame(outputWidth() * superSize, outputHeight() * superSize, true, 1.0f);
  stats_ = keep;
  return backend_->readPixels(out);
}

bool Renderer::captureScreenshot(const std::string& path, int superSize) {
  Image img;
  if (!capture(img, superSize)) {
    log::error("Screen capture failed: nothing to read back for " + path);
    return false;
  }
  if (!textures::writePng(img, path)) {
    log::error("Screen capture could not write " + path);
    return false;
  }
  return true;
}

}  // namespace vg
