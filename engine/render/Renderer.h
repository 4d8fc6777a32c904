#pragma once
// The renderer service: each frame (module render phase, after lateUpdate)
// it draws every enabled camera by depth — clear or sky, culled and batched
// renderers, the camera's image effects — then the UI draw list and the
// debug windows, and presents. With an open Window it draws through OpenGL;
// otherwise it is the null renderer: same interfaces, nothing drawn.
//
// The app:   auto& r = engine.service<vg::Renderer>();   // after Window::open
//            r.captureScreenshot("shot.png", 1);
// UI layer:  r.submitUi(list);   // once per frame, drawn over the 3D scene
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/ui/UiDrawList.h"

struct ImDrawData;

namespace vg {

class Camera;
class Material;
class MaterialPropertyBlock;
class Mesh;
class RenderBackend;
class Shader;
struct CameraPass;
struct RenderView;

struct RenderStats {
  int cameras = 0;
  int items = 0;      // draw items after culling
  int culled = 0;     // renderers outside every frustum they were tested against
  int batches = 0;    // instanced draws of items
  int drawCalls = 0;  // batches + sky + image effects + UI commands
  int64_t triangles = 0;
};

class Renderer : public EngineModule {
 public:
  explicit Renderer(Engine& engine);
  ~Renderer() override;

  // Late in the render phase, so UI modules may submit from their own render().
  int order() const override { return 1000; }
  void render() override { renderFrame(); }

  // Draws and presents one frame (called by the module's render phase).
  void renderFrame();
  // Renders the current scene offscreen at superSize times the screen size
  // (values below 1 count as 1) and writes a PNG. Headless it writes the
  // background colour at that size. False (with an error) if writing fails.
  bool captureScreenshot(const std::string& path, int superSize = 1);
  bool capture(Image& out, int superSize = 1);

  // The UI's screen-space list for this frame; drawn once, over the cameras.
  // Its textures must live until the frame is drawn.
  void submitUi(const UiDrawList& list);
  // Set by the debug-window layer: gives the finished ImGui draw data.
  std::function<ImDrawData*()> imguiSource;

  bool isNull() const;
  bool imageEffectsSupported() const;
  // Samples per pixel of the 3D picture: the driver's multisampling, up to 4; 1 headless.
  int multisamples() const;
  // For image-effect components: false headless or with no renderer.
  static bool supportsImageEffects();

  // Stats of the last frame drawn.
  const RenderStats& stats() const { return stats_; }
  // The null renderer skips culling and sorting unless asked (tests, benchmarks).
  void setCollectHeadless(bool on) { collectHeadless_ = on; }
  // Culls, collects, sorts and batches one camera for a target of the given
  // size, exactly as a frame does; the list stays valid until the next call.
  const DrawList& prepare(const Camera& camera, int targetWidth, int targetHeight);

  // Output size: the window's drawable size, else the platform screen size.
  int outputWidth() const;
  int outputHeight() const;

 private:
  void ensureBackend();
  void drawFrame(int width, int height, bool offscreen, float sceneScale);
  RenderView makeView(const Camera& camera, int w, int h) const;
  void fillPass(CameraPass& pass, const Camera& camera, int w, int h) const;
  void addDebugLines(const RenderView& view);

  // Opaque items that may share a draw: same mesh, sub-mesh, material,
  // shader, block and queue. Kept across frames, ranked in draw order.
  struct BatchGroup {
    const Mesh* mesh = nullptr;
    int submesh = 0;
    const Material* material = nullptr;
    const Shader* shader = nullptr;
    const MaterialPropertyBlock* block = nullptr;
    int queue = 0;
    uint32_t rank = 0;
    bool matches(const DrawItem& item) const;
  };
  struct GroupKeyHash {
    size_t operator()(const BatchGroup& g) const;
  };
  struct GroupKeyEq {
    bool operator()(const BatchGroup& a, const BatchGroup& b) const;
  };
  uint32_t groupOf(const DrawItem& item);
  void rankGroups();

  Engine& engine_;
  std::unique_ptr<RenderBackend> backend_;
  DrawList list_;
  std::vector<uint32_t> order_;
  std::vector<DrawItem> sorted_;
  std::vector<BatchGroup> groups_;
  std::unordered_map<BatchGroup, uint32_t, GroupKeyHash, GroupKeyEq> groupIndex_;
  bool ranksDirty_ = false;
  std::vector<uint32_t> itemGroups_;  // per collected item; transparent ones have none
  std::vector<uint32_t> rankCounts_;
  std::vector<uint32_t> transparent_;
  std::vector<uint32_t> visible_;    // render world indices that passed the cull this frame
  std::vector<uint32_t> worldKeys_;  // per renderer of the render world, its draw-order key
  int64_t lastReorderFrame_ = -1000000;
  int64_t reorderInterval_ = 30;  // frames
  bool reorderChecked_ = false;    // the next frame tells whether the last reordering helped
  std::vector<Camera*> cameras_;
  RenderStats stats_;
  RenderStats building_;
  UiDrawList ui_;
  int64_t uiFrame_ = -1;
  bool collectHeadless_ = false;
  std::unique_ptr<Mesh> debugMesh_;
  std::shared_ptr<Material> debugMaterial_;
};

}  // namespace vg
