/*
 * Draws whole frames with OpenGL 3.3 or OpenGL ES 3.0. beginFrame sizes and clears an internal
 * scene target, drawCamera adds one camera's sky and instanced batches, and imageEffect bounces
 * the picture between two scene textures. resolveScene then scales the result to the window or a
 * capture texture; drawUi and drawImGui must follow it, since its blit would cover them, and
 * readPixels or endFrame comes last. Meshes, textures and shader programs are uploaded on first
 * use and cached; GL names of dead objects are freed at the next beginFrame. sceneIndex_ and
 * msaaLive_ say which framebuffer holds the current picture.
 */
#include "engine/render/GlBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/GpuRelease.h"
#include "engine/render/ImGuiGl.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Textures.h"
#include "engine/render/Window.h"
#include "engine/ui/UiDrawList.h"

namespace vg {

namespace {

// Bit flags that key the program cache. kLit, kFog and kError only switch on parts of the mesh
// shader, while kSky, kCrosshatch, kTint and kUi make program() choose other sources. Zero is a
// valid variant: the mesh shader showing plain texture times colour.
enum Variant : int {
  kLit = 1,
  kFog = 2,
  kSky = 4,
  kCrosshatch = 8,
  kTint = 16,
  kUi = 32,
  kError = 64,
};

// 16 + 4 + 4 + 4 floats. The order must match the fill loop in drawCamera and the i_ inputs of the
// mesh vertex shader.
constexpr int kInstanceFloats = 28;  // model matrix, colour, uv scale/offset, box tiling
// 28 / 4 = 7 vec4 attributes, at locations 4 to 10; the matrix takes the first four of them.
constexpr int kInstanceVec4s = kInstanceFloats / 4;

// Places one instance of a mesh. With i_tile.x above zero the uv comes from the position in mesh
// space, projected along the largest axis of the normal, and ties go to y first. For example, a
// vertex 4 units along x from the lower corner with i_tile.x = 0.5 gets u = 2 before i_uvST is
// applied.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in mat4 i_model;
layout(location = 8) in vec4 i_color;
layout(location = 9) in vec4 i_uvST;
layout(location = 10) in vec4 i_tile;
uniform mat4 u_viewProj;
uniform vec3 u_meshMin;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
  vec4 w = i_model * vec4(a_pos, 1.0);
  v_world = w.xyz;
  v_normal = mat3(i_model) * a_normal;
  vec2 uv = a_uv;
  if (i_tile.x > 0.0) {
    // Box-projected from the mesh's lower corner (MeshRenderer::boxUv).
    vec3 p = a_pos - u_meshMin;
    vec3 n = abs(a_normal);
    if (n.y >= n.x && n.y >= n.z)
      uv = vec2(p.x * i_tile.x, p.z * i_tile.w);
    else if (n.x >= n.z)
      uv = vec2(p.z * i_tile.z, p.y * i_tile.y);
    else
      uv = vec2(p.x * i_tile.x, p.y * i_tile.y);
  }
  v_uv = uv * i_uvST.xy + i_uvST.zw;
  v_color = a_color * i_color;
  gl_Position = u_viewProj * w;
}
)";

// Texture times vertex and instance colour, then the parts its defines switch on. Fog is linear by
// distance from the camera: with start 10 and end 50, a point at 30 gives f = 20 / 40 = 0.5, half
// fog colour. The 0.0001 floor avoids a division by zero when start equals end.
const char* kMeshFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_cameraPos;
uniform vec3 u_fog;
uniform vec3 u_fogColor;
layout(location = 0) out vec4 fragColor;
void main() {
  // uv v runs up; image rows are stored top first.
  vec4 c = texture(_MainTex, vec2(v_uv.x, 1.0 - v_uv.y)) * v_color;
#ifdef LIT
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;  // two-sided surfaces are lit on the side seen
  float d = max(dot(n, -u_lightDir), 0.0);
  c.rgb *= u_ambient + u_lightColor * d;
#endif
#ifdef FOG
  if (u_fog.x > 0.5) {
    float dist = length(v_world - u_cameraPos);
    float f = clamp((u_fog.z - dist) / max(u_fog.z - u_fog.y, 0.0001), 0.0, 1.0);
    c.rgb = mix(u_fogColor, c.rgb, f);
  }
#endif
#ifdef ERROR_SHADER
  c = vec4(1.0, 0.0, 1.0, 1.0);
#endif
  fragColor = c;
}
)";

// Builds one triangle larger than the screen from gl_VertexID alone: ids 0, 1 and 2 give (-1, -1),
// (3, -1) and (-1, 3). No vertex buffer is needed, and there is no diagonal seam as with two
// triangles.
const char* kFullScreenVertex = R"(
out vec2 v_ndc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  v_ndc = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Turns each pixel back into a world direction by unprojecting a point on the far plane, then
// rotates it about y. With a texture, the direction is looked up as longitude and latitude:
// straight up gives v = 0, the first image row, and +z gives u = 0.5. Without one, the colour
// blends from the horizon to the sky tint above or the ground colour below.
const char* kSkyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_invViewProj;
uniform vec3 u_cameraPos;
uniform vec3 u_lightDir;
uniform sampler2D _MainTex;
uniform float u_hasTexture;
uniform float _Rotation;
uniform vec4 _SkyTint;
uniform vec4 _GroundColor;
uniform vec4 _HorizonColor;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 p = u_invViewProj * vec4(v_ndc, 1.0, 1.0);
  vec3 dir = normalize(p.xyz / p.w - u_cameraPos);
  float a = radians(_Rotation);
  dir = vec3(cos(a) * dir.x - sin(a) * dir.z, dir.y, sin(a) * dir.x + cos(a) * dir.z);
  vec3 c;
  if (u_hasTexture > 0.5) {
    vec2 uv = vec2(atan(dir.x, dir.z) / 6.2831853 + 0.5, 0.5 - asin(clamp(dir.y, -1.0, 1.0)) / 3.1415927);
    c = texture(_MainTex, uv).rgb;
  } else if (dir.y > 0.0) {
    c = mix(_HorizonColor.rgb, _SkyTint.rgb, pow(dir.y, 0.5));
  } else {
    c = mix(_HorizonColor.rgb, _GroundColor.rgb, pow(-dir.y, 0.3));
  }
  fragColor = vec4(c, 1.0);
}
)";

// Reads the scene at the same pixel it writes, so uv is gl_FragCoord over the size of the whole
// target, not of the camera's rectangle. Hatch lines repeat every 10 units and are 1.2 wide; a
// luminance of 0.5 passes the 0.85 and 0.65 tests and so gets two stroke directions. Without a
// usable _ScreenResolution the target size is the unit.
const char* kPostFragment = R"(
uniform sampler2D u_source;
uniform vec2 u_targetSize;
uniform float _TimeX;
uniform float _Distortion;
uniform vec4 _ScreenResolution;
uniform vec4 _Color;
uniform float _Progress;
layout(location = 0) out vec4 fragColor;
void main() {
  vec2 uv = gl_FragCoord.xy / u_targetSize;
  vec3 c = texture(u_source, uv).rgb;
#ifdef CROSSHATCH
  // Pencil hatching: darker areas collect more stroke directions.
  float lum = dot(c, vec3(0.299, 0.587, 0.114));
  vec2 res = _ScreenResolution.x > 0.0 ? _ScreenResolution.xy : u_targetSize;
  vec2 q = uv * res;
  q += sin(q.yx * 0.05 + _TimeX) * _Distortion * 4.0;
  float hatch = 1.0;
  if (lum < 0.85 && mod(q.x + q.y, 10.0) < 1.2) hatch = 0.0;
  if (lum < 0.65 && mod(q.x - q.y, 10.0) < 1.2) hatch = 0.0;
  if (lum < 0.45 && mod(q.x + q.y - 5.0, 10.0) < 1.2) hatch = 0.0;
  if (lum < 0.25 && mod(q.x - q.y - 5.0, 10.0) < 1.2) hatch = 0.0;
  vec3 paper = vec3(1.0, 0.98, 0.93) * mix(vec3(1.0), c * 1.4, 0.35);
  c = mix(vec3(0.12), paper, hatch);
#endif
#ifdef TINT
  c = mix(c, _Color.rgb, clamp(_Progress, 0.0, 1.0));
#endif
  fragColor = vec4(c, 1.0);
}
)";

// Maps top-left based screen units to clip space: y = 0 lands at +1, the top edge, and y =
// u_screen.y at -1.
const char* kUiVertex = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_pos.x / u_screen.x * 2.0 - 1.0, 1.0 - a_pos.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// Unlike the mesh shader this does not flip v, so v = 0 reads the first stored image row.
const char* kUiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_uv) * v_color; }
)";

// Logs a failure but still returns the shader name, so program() carries on to the link step,
// where the failure shows up again.
unsigned compile(GLenum type, const std::string& src) {
  const GLuint s = glCreateShader(type);
  const char* text = src.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint okFlag = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &okFlag);
  if (!okFlag) {
    char buf[2048];
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    log::error(std::string("GL shader compile failed: ") + buf);
  }
  return s;
}

// Maps a shader to its program variant. Sprites and lines take variant 0, without light or fog.
// Among post effects only the exact name "PostEffect/Tint" selects the tint; any other one is
// drawn as crosshatch.
int variantFor(const Shader& s) {
  switch (s.kind) {
    case ShaderKind::Lit:
      return kLit | kFog;
    case ShaderKind::Unlit:
      return kFog;
    case ShaderKind::Sprite:
    case ShaderKind::Line:
      return 0;
    case ShaderKind::Sky:
      return kSky;
    case ShaderKind::PostEffect:
      return s.name == "PostEffect/Tint" ? kTint : kCrosshatch;
    case ShaderKind::Error:
      return kError;
  }
  return 0;
}

}  // namespace

// A linked program with its uniform locations cached by name. Misses are cached too, as -1, which
// glUniform calls ignore, so callers may set uniforms that a variant does not have, such as the
// light in an unlit one.
struct GlBackend::Program {
  GLuint id = 0;
  std::unordered_map<std::string, GLint> locations;
  GLint loc(const std::string& name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    const GLint l = glGetUniformLocation(id, name.c_str());
    locations.emplace(name, l);
    return l;
  }
};

// GPU copy of a mesh. gpuMesh uploads again when version differs from the mesh's own, and a new
// entry starts at 0.
struct GlBackend::GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  uint64_t version = 0;
  // All sub-meshes share one index buffer; sub-meshes of 6 and 3 indices give the ranges {0, 6}
  // and {6, 3}.
  std::vector<std::pair<uint32_t, uint32_t>> ranges;  // first index, count per sub-mesh
};

// A framebuffer and its attachments. color names a texture in the scene and capture targets but a
// renderbuffer in msaa_, so the two kinds are deleted with different calls.
struct GlBackend::Target {
  GLuint fbo = 0, color = 0, depth = 0;
  int w = 0, h = 0;
  // Set when resizeTarget made the depth buffer itself. The second scene target borrows the first
  // one's and leaves this false, so the destructor deletes the shared buffer once.
  bool ownsDepth = false;
};

// Creates the objects that do not depend on the frame size; framebuffers get their storage in
// beginFrame. If the context is too old it returns early, with ok_ never set here and the backend
// not reported active.
GlBackend::GlBackend(Window& window) : window_(window) {
  gles_ = window.gles();
  // GLSL wants #version before anything else, so program() puts this header ahead of the defines.
  // ES also needs a default float precision in fragment shaders.
  glslHeader_ = gles_ ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                      : "#version 330 core\n";
  const int version = epoxy_gl_version();
  // epoxy packs the version as major * 10 + minor, so 33 means 3.3 and 30 means ES 3.0.
  if (version < (gles_ ? 30 : 33)) {
    log::error("OpenGL " + std::to_string(version / 10) + "." + std::to_string(version % 10) +
               " is below what the renderer needs");
    return;
  }
  glGenBuffers(1, &instanceBuffer_);
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVbo_);
  glGenBuffers(1, &uiIbo_);
  // The vertex array records the index buffer binding and, for each attribute, the vertex buffer
  // bound when its pointer is set. drawUi therefore only binds uiVao_ and refills the two buffers.
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  // GL_TRUE normalises the four colour bytes, so 255 arrives in the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, rgba)));
  glBindVertexArray(0);
  for (auto& t : scene_) t = std::make_unique<Target>();
  capture_ = std::make_unique<Target>();
  // Multisampling lives on the scene framebuffer, not the window's: the
  // picture is resolved before image effects and the scale to the output
  // (ES cannot blit into a multisampled window buffer anyway).
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // At most 4 samples: a limit of 8 gives 4, a limit of 2 gives 2. Below 2 msaa_ stays null and
  // cameras draw straight into the scene texture.
  samples_ = maxSamples >= 2 ? std::min(4, static_cast<int>(maxSamples)) : 1;
  if (samples_ > 1) msaa_ = std::make_unique<Target>();
  if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
    GLfloat maxAniso = 1.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAniso);
    // Capped at 8 even when the driver offers more. textureHandle applies it to linearly filtered
    // textures only.
    anisotropy_ = std::min(8.0f, static_cast<float>(maxAniso));
  }
  startTime_ = SDL_GetTicks() / 1000.0;
  gpu::setBackendActive(true);
  ok_ = true;
}

GlBackend::~GlBackend() {
  // Textures outlive the context (shared defaults, caches): forget their GL
  // names, or the next context (a second window, a phone's context loss)
  // would draw with or delete names that are not theirs there. Those that died
  // since the last frame posted their names; the rest are alive.
  const std::vector<uint32_t> dead = gpu::takeReleasedTextures();
  // uploaded_ holds raw pointers, and those of dead textures dangle. Their entries must go before
  // the next loop writes through the pointers that remain.
  for (uint32_t h : dead) uploaded_.erase(h);
  for (const auto& [h, t] : uploaded_) {
    t->gpuHandle = 0;
    t->gpuVersion = 0;
  }
  gpu::setBackendActive(false);
  // Everything above touches only CPU state and must run even when the window is closed;
  // everything below needs a live context.
  if (!window_.isOpen()) return;  // the context went with the window
  for (uint32_t h : dead) glDeleteTextures(1, &h);
  // The handles in the textures are already zero, but the map keys still hold the GL names.
  for (const auto& [h, t] : uploaded_) glDeleteTextures(1, &h);
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m->vao);
    glDeleteBuffers(1, &m->vbo);
    glDeleteBuffers(1, &m->ibo);
  }
  for (auto& [v, p] : programs_) glDeleteProgram(p->id);
  for (Target* t : {scene_[0].get(), scene_[1].get(), capture_.get()}) {
    // The targets are null when the constructor returned early.
    if (!t) continue;
    glDeleteFramebuffers(1, &t->fbo);
    glDeleteTextures(1, &t->color);
    if (t->ownsDepth) glDeleteRenderbuffers(1, &t->depth);
  }
  if (msaa_) {
    glDeleteFramebuffers(1, &msaa_->fbo);
    glDeleteRenderbuffers(1, &msaa_->color);
    glDeleteRenderbuffers(1, &msaa_->depth);
  }
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &uiVao_);
  glDeleteBuffers(1, &uiVbo_);
  glDeleteBuffers(1, &uiIbo_);
}

// Returns the program for a variant, building it on first use. The slot is filled before
// compiling, so a variant that fails is logged once and not rebuilt on every draw.
GlBackend::Program& GlBackend::program(int variant) {
  auto& slot = programs_[variant];
  if (slot) return *slot;
  slot = std::make_unique<Program>();
  std::string defines;
  // These defines matter to the mesh and post sources; the sky and UI sources test none of them.
  if (variant & kLit) defines += "#define LIT\n";
  if (variant & kFog) defines += "#define FOG\n";
  if (variant & kCrosshatch) defines += "#define CROSSHATCH\n";
  if (variant & kTint) defines += "#define TINT\n";
  if (variant & kError) defines += "#define ERROR_SHADER\n";
  const char* vs = kMeshVertex;
  const char* fs = kMeshFragment;
  if (variant & kSky) {
    vs = kFullScreenVertex;
    fs = kSkyFragment;
  } else if (variant & (kCrosshatch | kTint)) {
    vs = kFullScreenVertex;
    fs = kPostFragment;
  } else if (variant & kUi) {
    vs = kUiVertex;
    fs = kUiFragment;
  }
  const GLuint v = compile(GL_VERTEX_SHADER, glslHeader_ + defines + vs);
  const GLuint f = compile(GL_FRAGMENT_SHADER, glslHeader_ + defines + fs);
  slot->id = glCreateProgram();
  glAttachShader(slot->id, v);
  glAttachShader(slot->id, f);
  glLinkProgram(slot->id);
  // Deleting an attached shader only marks it; GL frees it together with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint linked = 0;
  glGetProgramiv(slot->id, GL_LINK_STATUS, &linked);
  if (!linked) {
    char buf[2048];
    glGetProgramInfoLog(slot->id, sizeof buf, nullptr, buf);
    log::error(std::string("GL program link failed: ") + buf);
  }
  return *slot;
}

// Finds or creates the GPU copy of a mesh by its id and refreshes it when the version changed.
// Changing a mesh's arrays without a new version leaves the old data on the GPU. Creating or
// uploading ends with no vertex array bound, so callers must bind the result afterwards.
GlBackend::GpuMesh& GlBackend::gpuMesh(const Mesh& mesh) {
  auto& slot = meshes_[mesh.id()];
  if (!slot) {
    slot = std::make_unique<GpuMesh>();
    glGenVertexArrays(1, &slot->vao);
    glGenBuffers(1, &slot->vbo);
    glGenBuffers(1, &slot->ibo);
    glBindVertexArray(slot->vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
    // Interleaved vertex: position at 0 (12 bytes), normal at 12 (12 bytes), uv at 24 (8 bytes),
    // colour at 32 (4 bytes). The packing loop below must keep the same layout.
    constexpr GLsizei stride = 36;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(32));
    // Instance attributes advance once per instance. Their pointers are not set here because they
    // depend on the batch; drawCamera sets them before each draw.
    for (int i = 4; i < 4 + kInstanceVec4s; ++i) {
      glEnableVertexAttribArray(i);
      glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
  }
  GpuMesh& g = *slot;
  if (g.version != mesh.version()) {
    g.version = mesh.version();
    const size_t n = mesh.vertices.size();
    std::vector<uint8_t> data(n * 36);
    for (size_t i = 0; i < n; ++i) {
      uint8_t* d = &data[i * 36];
      const Vec3 p = mesh.vertices[i];
      // Shorter or missing arrays are filled in per vertex: normals point up, uv is zero and
      // colour is white, so a mesh with positions alone can still be drawn.
      const Vec3 nn = i < mesh.normals.size() ? mesh.normals[i] : Vec3::up();
      const Vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vec2{};
      const Color32 c = i < mesh.colors.size() ? mesh.colors[i] : Color32{255, 255, 255, 255};
      const float f[8] = {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y};
      std::memcpy(d, f, sizeof f);
      const uint8_t cb[4] = {c.r, c.g, c.b, c.a};
      std::memcpy(d + 32, cb, 4);
    }
    std::vector<uint32_t> idx;
    g.ranges.clear();
    for (const auto& list : mesh.submeshes) {
      // The range start is the number of indices gathered so far, so this must come before the
      // insert.
      g.ranges.emplace_back(static_cast<uint32_t>(idx.size()), static_cast<uint32_t>(list.size()));
      idx.insert(idx.end(), list.begin(), list.end());
    }
    // Binding the vertex array also brings back this mesh's index buffer, which the
    // GL_ELEMENT_ARRAY_BUFFER upload below relies on.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size()), data.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
  }
  return g;
}

// Returns the GL name for a texture, uploading it when it is new or its version changed. A null
// texture, one without width or one with too few bytes (a 4 x 4 image needs 64) is replaced by
// plain white, which leaves the colour it is multiplied with unchanged. An upload changes the
// binding on the active texture unit, so callers bind the result themselves.
unsigned GlBackend::textureHandle(const Texture* t) {
  if (!t || t->image.width <= 0 ||
      t->image.rgba.size() < static_cast<size_t>(t->image.width) * t->image.height * 4)
    t = textures::white().get();
  // Filter and wrap settings are applied on upload only, so a change to filterLinear or repeat
  // also needs a new version to show.
  if (t->gpuHandle && t->gpuVersion == t->version) return t->gpuHandle;
  if (!t->gpuHandle) {
    glGenTextures(1, &t->gpuHandle);
    // Lets the destructor reset the handle of every texture that is still alive.
    uploaded_[t->gpuHandle] = t;
  }
  glBindTexture(GL_TEXTURE_2D, t->gpuHandle);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->image.width, t->image.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, t->image.rgba.data());
  if (t->filterLinear) {
    // Mipmaps are built from the level just uploaded, so this has to follow glTexImage2D.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Facades and roads are mostly seen at a slant.
    if (anisotropy_ > 1.0f)
      glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy_);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  const GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  t->gpuVersion = t->version;
  return t->gpuHandle;
}

// Gives a target a colour texture of w x h and, on request, a depth buffer, either its own or one
// borrowed through sharedDepth. Returns early if nothing changed: an own depth buffer is compared
// with itself and always matches, while a borrowed one must have the same name. After a rebuild
// the target stays bound and its contents are undefined until cleared or drawn.
void GlBackend::resizeTarget(Target& t, int w, int h, bool depth, unsigned sharedDepth) {
  if (t.fbo && t.w == w && t.h == h && (!depth || t.depth == (sharedDepth ? sharedDepth : t.depth)))
    return;
  if (!t.fbo) glGenFramebuffers(1, &t.fbo);
  if (!t.color) glGenTextures(1, &t.color);
  t.w = w;
  t.h = h;
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // GL's default minifying filter expects mipmaps. This texture has none and would count as
  // incomplete without the change.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  if (depth) {
    if (sharedDepth) {
      t.depth = sharedDepth;
    } else {
      if (!t.depth) glGenRenderbuffers(1, &t.depth);
      t.ownsDepth = true;
      glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    log::error("GL framebuffer of " + std::to_string(w) + " x " + std::to_string(h) +
               " is incomplete");
}

// Sizes the multisampled framebuffer; msaa_ must not be null. If the driver rejects the
// combination, msaa_ is dropped for good, so later frames draw without multisampling and do not
// try again.
bool GlBackend::resizeMsaa(int w, int h) {
  Target& t = *msaa_;
  if (t.fbo && t.w == w && t.h == h) return true;
  if (!t.fbo) glGenFramebuffers(1, &t.fbo);
  if (!t.color) glGenRenderbuffers(1, &t.color);
  if (!t.depth) glGenRenderbuffers(1, &t.depth);
  t.w = w;
  t.h = h;
  glBindRenderbuffer(GL_RENDERBUFFER, t.color);
  // The colour and depth formats match those of the scene targets, because a multisample resolve
  // by blit needs matching formats.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
  log::warning("GL multisampled framebuffer of " + std::to_string(w) + " x " + std::to_string(h) +
               " is incomplete; drawing without multisampling");
  glDeleteFramebuffers(1, &t.fbo);
  glDeleteRenderbuffers(1, &t.color);
  glDeleteRenderbuffers(1, &t.depth);
  msaa_.reset();
  samples_ = 1;
  return false;
}

// Copies the multisampled picture into the current scene target, at most once per frame. After
// that msaaLive_ is false, so cameras drawn later in the frame go straight to the scene target
// without multisampling. The scissor test has to be off or it would clip the blit.
void GlBackend::resolveMsaa() {
  if (!msaaLive_) return;
  msaaLive_ = false;
  // Depth too: a later camera that keeps the depth buffer sees the earlier ones.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa_->fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene_[sceneIndex_]->fbo);
  // Both rectangles are the same size: a multisampled blit cannot scale, so scaling is left to
  // resolveScene.
  glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, sceneW_, sceneH_,
                    GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
}

// Frees the GL objects of meshes and textures that died since the last call. It runs at the start
// of a frame, before anything new is uploaded.
void GlBackend::releaseDead() {
  for (uint64_t id : gpu::takeReleasedMeshes()) {
    auto it = meshes_.find(id);
    // A mesh that was never drawn has no entry here.
    if (it == meshes_.end()) continue;
    glDeleteVertexArrays(1, &it->second->vao);
    glDeleteBuffers(1, &it->second->vbo);
    glDeleteBuffers(1, &it->second->ibo);
    meshes_.erase(it);
  }
  for (uint32_t h : gpu::takeReleasedTextures()) {
    // GL may hand a deleted name out again, so the old entry must be gone before a new texture can
    // take its place in the map.
    uploaded_.erase(h);
    glDeleteTextures(1, &h);
  }
}

// Prepares all targets for the frame and clears the one that cameras draw into. The scene can
// differ in size from the output: 1920 x 1080 at a sceneScale of 0.5 is drawn at 960 x 540.
void GlBackend::beginFrame(const FrameTarget& target) {
  releaseDead();
  frame_ = target;
  // Sizes are kept at 1 or more, so a zero-sized window gives neither an empty framebuffer nor a
  // division by zero in drawCamera.
  frame_.width = std::max(1, target.width);
  frame_.height = std::max(1, target.height);
  sceneW_ = std::max(1, static_cast<int>(std::lround(frame_.width * target.sceneScale)));
  sceneH_ = std::max(1, static_cast<int>(std::lround(frame_.height * target.sceneScale)));
  // Renderbuffers are re-made on resize, so size the owner before the sharer.
  const bool resized = scene_[0]->w != sceneW_ || scene_[0]->h != sceneH_;
  resizeTarget(*scene_[0], sceneW_, sceneH_, true, 0);
  if (resized || !scene_[1]->fbo) {
    // A width of zero defeats the early return in resizeTarget, so the second target is rebuilt
    // against the first one's depth buffer.
    scene_[1]->w = 0;
    resizeTarget(*scene_[1], sceneW_, sceneH_, true, scene_[0]->depth);
  }
  if (target.offscreen) resizeTarget(*capture_, frame_.width, frame_.height, false, 0);
  sceneIndex_ = 0;
  // resizeMsaa may reset msaa_, but it then returns false, so msaaLive_ is true only while msaa_
  // exists.
  msaaLive_ = msaa_ && resizeMsaa(sceneW_, sceneH_);
  glBindFramebuffer(GL_FRAMEBUFFER, msaaLive_ ? msaa_->fbo : scene_[0]->fbo);
  glViewport(0, 0, sceneW_, sceneH_);
  // glClear obeys the scissor rectangle and the depth mask, so both are reset before clearing.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlBackend::fullScreenTriangle() {
  // A core profile refuses to draw without a bound vertex array, even when the shader reads no
  // attributes.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Sends a material's values and its main texture to program p, which must already be in use. The
// block is applied second, so its values win. An item's final colour and uv scale do not come this
// way; they travel in the instance data.
void GlBackend::setMaterialUniforms(Program& p, const Material& m,
                                    const MaterialPropertyBlock* block) {
  // Every float and vector reaches the shader under its own name.
  for (const auto& v : m.properties().values())
    if (GLint l = p.loc(v.name); l >= 0) glUniform4f(l, v.value.x, v.value.y, v.value.z, v.value.w);
  if (block)
    for (const auto& v : block->values())
      if (GLint l = p.loc(v.name); l >= 0)
        glUniform4f(l, v.value.x, v.value.y, v.value.z, v.value.w);
  // The block's texture comes first, then the material's; with neither, textureHandle supplies
  // white.
  const MaterialPropertyBlock::TextureSlot* tex = block ? block->findTexture("_MainTex") : nullptr;
  if (!tex) tex = m.properties().findTexture("_MainTex");
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textureHandle(tex ? tex->texture.get() : nullptr));
  glUniform1i(p.loc("_MainTex"), 0);
}

// Fills the camera's rectangle with the sky, relying on the framebuffer, viewport and scissor set
// by drawCamera; pass.sky must not be null. It leaves the depth test and depth writes off, and
// drawCamera turns them back on for its batches.
void GlBackend::drawSky(const CameraPass& pass) {
  Program& p = program(kSky);
  glUseProgram(p.id);
  const Mat4 inv = (pass.projection * pass.view).inverse();
  glUniformMatrix4fv(p.loc("u_invViewProj"), 1, GL_FALSE, inv.data());
  glUniform3f(p.loc("u_cameraPos"), pass.cameraPosition.x, pass.cameraPosition.y,
              pass.cameraPosition.z);
  // A float uniform set through glUniform4f fails on GL; set the known scalars explicitly.
  const Material& m = *pass.sky;
  for (const auto& v : m.properties().values()) {
    const GLint l = p.loc(v.name);
    if (l < 0) continue;
    if (v.name == "_Rotation")
      glUniform1f(l, v.value.x);
    else
      glUniform4f(l, v.value.x, v.value.y, v.value.z, v.value.w);
  }
  const TexturePtr tex = m.mainTexture();
  // With no texture, white is still bound below, but this flag makes the shader use the colour
  // gradient instead.
  glUniform1f(p.loc("u_hasTexture"), tex ? 1.0f : 0.0f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textureHandle(tex.get()));
  glUniform1i(p.loc("_MainTex"), 0);
  // The sky goes in before the batches and writes no depth, so whatever is drawn later covers it.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  fullScreenTriangle();
}

// Draws one camera into the current scene framebuffer: clear, sky, then one instanced call per
// batch in list order. pass gives its rectangle in output pixels, which are scaled to the scene:
// with a 1920 wide output and a 960 wide scene, x = 960 becomes 480.
void GlBackend::drawCamera(const CameraPass& pass, const DrawList& list) {
  const float sx = static_cast<float>(sceneW_) / frame_.width,
              sy = static_cast<float>(sceneH_) / frame_.height;
  const int vx = static_cast<int>(std::lround(pass.x * sx)),
            vy = static_cast<int>(std::lround(pass.y * sy));
  const int vw = std::max(1, static_cast<int>(std::lround(pass.width * sx)));
  const int vh = std::max(1, static_cast<int>(std::lround(pass.height * sy)));
  glBindFramebuffer(GL_FRAMEBUFFER, msaaLive_ ? msaa_->fbo : scene_[sceneIndex_]->fbo);
  glViewport(vx, vy, vw, vh);
  // The viewport does not limit glClear; the scissor keeps the clear from wiping what other
  // cameras drew outside this rectangle.
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);
  GLbitfield clear = 0;
  if (pass.clearColor) {
    glClearColor(pass.background.r, pass.background.g, pass.background.b, 1.0f);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  if (pass.clearDepth) {
    // A depth clear does nothing while depth writes are masked off.
    glDepthMask(GL_TRUE);
    clear |= GL_DEPTH_BUFFER_BIT;
  }
  if (clear) glClear(clear);
  if (pass.drawSky && pass.sky) drawSky(pass);

  // All instances of this camera go up in one buffer; batches point into it.
  instanceData_.resize(list.items.size() * kInstanceFloats);
  for (size_t i = 0; i < list.items.size(); ++i) {
    const DrawItem& it = list.items[i];
    float* d = &instanceData_[i * kInstanceFloats];
    // 64 bytes are the 16 floats of the matrix, read by the shader as four column attributes.
    std::memcpy(d, it.model.m, 64);
    d[16] = it.color.r;
    d[17] = it.color.g;
    d[18] = it.color.b;
    d[19] = it.color.a;
    d[20] = it.uvST.x;
    d[21] = it.uvST.y;
    d[22] = it.uvST.z;
    d[23] = it.uvST.w;
    d[24] = it.tile.x;
    d[25] = it.tile.y;
    d[26] = it.tile.z;
    d[27] = it.tile.w;
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
               instanceData_.data(), GL_STREAM_DRAW);

  const Mat4 viewProj = pass.projection * pass.view;
  const Vec3 ld = pass.lightDirection.normalized();
  glEnable(GL_DEPTH_TEST);
  // Less-or-equal lets a later surface at exactly the same depth draw over an earlier one.
  glDepthFunc(GL_LEQUAL);
  // Front faces wind clockwise on screen (left-handed world, see Mesh).
  glFrontFace(GL_CW);
  // Variant 0 is real, so -1 stands for no program yet and makes the first drawn batch set the
  // per-camera uniforms.
  int lastVariant = -1;
  Program* prog = nullptr;
  for (const DrawBatch& b : list.batches) {
    // The items of a batch share mesh, material and shader, and one with a property block stands
    // alone, so the first item speaks for the whole batch.
    const DrawItem& it = list.items[b.first];
    const Shader& sh = *it.shader;
    const int variant = variantFor(sh);
    if (variant & (kSky | kCrosshatch | kTint)) continue;  // not mesh shaders
    // Per-camera uniforms are stored in the program, so they are sent again only when the program
    // changes.
    if (variant != lastVariant) {
      prog = &program(variant);
      glUseProgram(prog->id);
      glUniformMatrix4fv(prog->loc("u_viewProj"), 1, GL_FALSE, viewProj.data());
      glUniform3f(prog->loc("u_lightDir"), ld.x, ld.y, ld.z);
      glUniform3f(prog->loc("u_lightColor"), pass.lightColor.r, pass.lightColor.g,
                  pass.lightColor.b);
      glUniform3f(prog->loc("u_ambient"), pass.ambient.r, pass.ambient.g, pass.ambient.b);
      glUniform3f(prog->loc("u_cameraPos"), pass.cameraPosition.x, pass.cameraPosition.y,
                  pass.cameraPosition.z);
      glUniform3f(prog->loc("u_fog"), pass.fog ? 1.0f : 0.0f, pass.fogStart, pass.fogEnd);
      glUniform3f(prog->loc("u_fogColor"), pass.fogColor.r, pass.fogColor.g, pass.fogColor.b);
      lastVariant = variant;
    }
    setMaterialUniforms(*prog, *it.material, it.block);
    if (sh.blend == BlendMode::Opaque) {
      glDisable(GL_BLEND);
    } else {
      // Additive adds the source, weighted by its alpha, to what is there. Normal blending treats
      // alpha separately so that an opaque target stays opaque: source alpha 0.5 over 1 gives 0.5
      // + 1 * 0.5 = 1, where the plain factors would give 0.75.
      glEnable(GL_BLEND);
      if (sh.blend == BlendMode::Additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glDepthMask(sh.depthWrite ? GL_TRUE : GL_FALSE);
    // Sprites and lines are drawn from both sides, whatever their shader's cullBack says.
    const bool cull = sh.cullBack && sh.kind != ShaderKind::Sprite && sh.kind != ShaderKind::Line;
    if (cull)
      glEnable(GL_CULL_FACE);
    else
      glDisable(GL_CULL_FACE);

    // Must come before the vertex array is bound, since an upload unbinds it.
    GpuMesh& g = gpuMesh(*it.mesh);
    // Skips a sub-mesh the mesh does not have, or one without indices.
    if (it.submesh >= static_cast<int>(g.ranges.size()) || g.ranges[it.submesh].second == 0)
      continue;
    glBindVertexArray(g.vao);
    // glVertexAttribPointer records the buffer bound at that moment, and gpuMesh may have left the
    // mesh's own vertex buffer bound.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Neither GL 3.3 nor ES 3.0 can start at a given instance, so the attribute pointers are moved
    // instead. A batch with first = 10 starts at 10 * 28 * 4 = 1120 bytes.
    const size_t base = static_cast<size_t>(b.first) * kInstanceFloats * sizeof(float);
    constexpr GLsizei stride = kInstanceFloats * sizeof(float);
    for (int c = 0; c < kInstanceVec4s; ++c)
      glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(base + c * 16));
    // The corner from which box-projected uv is measured. It belongs to the mesh, so it is set per
    // batch.
    const Vec3 lo = it.mesh->bounds().min();
    glUniform3f(prog->loc("u_meshMin"), lo.x, lo.y, lo.z);
    const auto [first, count] = g.ranges[it.submesh];
    glDrawElementsInstanced(
        it.mesh->lines ? GL_LINES : GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<size_t>(first) * 4), static_cast<GLsizei>(b.count));
  }
  // Later passes count on this state. Above all the scissor must be off, because it would clip the
  // blits in imageEffect and resolveScene.
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
}

// Runs one post effect over the camera's rectangle, reading the current scene texture and writing
// the other one. Two textures are needed because GL does not allow sampling a texture while
// drawing into it. Materials whose effective shader is not a post effect are ignored.
void GlBackend::imageEffect(const CameraPass& pass, const Material& material) {
  const Shader& sh = material.shader()->effective();
  if (sh.kind != ShaderKind::PostEffect) return;
  // The effect samples a plain texture, so the multisampled picture has to be resolved into it
  // first.
  resolveMsaa();
  Target& src = *scene_[sceneIndex_];
  Target& dst = *scene_[1 - sceneIndex_];
  // Outside the camera's rectangle the picture carries over unchanged.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, src.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dst.fbo);
  glBlitFramebuffer(0, 0, src.w, src.h, 0, 0, dst.w, dst.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
  const float sx = static_cast<float>(sceneW_) / frame_.width,
              sy = static_cast<float>(sceneH_) / frame_.height;
  glViewport(static_cast<int>(pass.x * sx), static_cast<int>(pass.y * sy),
             std::max(1, static_cast<int>(pass.width * sx)),
             std::max(1, static_cast<int>(pass.height * sy)));
  Program& p = program(variantFor(sh));
  glUseProgram(p.id);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, src.color);
  glUniform1i(p.loc("u_source"), 0);
  // The shader divides gl_FragCoord, which counts from the corner of the whole target, by this
  // size.
  glUniform2f(p.loc("u_targetSize"), static_cast<float>(src.w), static_cast<float>(src.h));
  for (const auto& v : material.properties().values()) {
    const GLint l = p.loc(v.name);
    if (l < 0) continue;
    // These three are declared as float in the shader, and glUniform4f on a float uniform is an
    // error that leaves it unset.
    if (v.name == "_TimeX" || v.name == "_Distortion" || v.name == "_Progress")
      glUniform1f(l, v.value.x);
    else
      glUniform4f(l, v.value.x, v.value.y, v.value.z, v.value.w);
  }
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  fullScreenTriangle();
  glDepthMask(GL_TRUE);
  // The target just written becomes the current picture. Both targets share one depth buffer, so a
  // later camera that keeps depth still sees the earlier geometry.
  sceneIndex_ = 1 - sceneIndex_;
}

// Copies the finished scene to the output, which is the capture texture or framebuffer 0, the
// window. Nearest filtering gives an exact copy when the widths match; otherwise linear filtering
// smooths the scaling. The output stays bound with a full-size viewport.
void GlBackend::resolveScene() {
  resolveMsaa();
  const GLuint out = frame_.offscreen ? capture_->fbo : 0;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_[sceneIndex_]->fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, out);
  glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, frame_.width, frame_.height, GL_COLOR_BUFFER_BIT,
                    sceneW_ == frame_.width ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, out);
  glViewport(0, 0, frame_.width, frame_.height);
}

// Draws the UI command list over the output in list order, so later commands cover earlier ones.
// screenW and screenH are the size of the UI's own coordinate space and must not be zero, as they
// are divided by.
void GlBackend::drawUi(const UiDrawList& list, float screenW, float screenH) {
  if (list.commands.empty() || list.indices.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.offscreen ? capture_->fbo : 0);
  glViewport(0, 0, frame_.width, frame_.height);
  Program& p = program(kUi);
  glUseProgram(p.id);
  glUniform2f(p.loc("u_screen"), screenW, screenH);
  glUniform1i(p.loc("_MainTex"), 0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
               list.vertices.data(), GL_STREAM_DRAW);
  // This lands in uiIbo_ because uiVao_ is bound; with another vertex array bound it would
  // overwrite that one's index buffer.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * 4),
               list.indices.data(), GL_STREAM_DRAW);
  // Output pixels per UI unit, needed because scissors are in pixels. With an output 1080 high and
  // ky = 2, a clip at y = 10 with height 100 gets a scissor bottom of 1080 - 110 * 2 = 860.
  const float kx = frame_.width / screenW, ky = frame_.height / screenH;
  for (const UiDrawCmd& c : list.commands) {
    // Skips commands that are empty or that reach past the end of the index list.
    if (c.indexCount == 0 || c.firstIndex + c.indexCount > list.indices.size()) continue;
    // A clip width of zero or less means the command is not clipped.
    if (c.clipW > 0.0f) {
      glEnable(GL_SCISSOR_TEST);
      // Clip rectangles are top-left based; GL scissors are bottom-left.
      glScissor(static_cast<int>(c.clipX * kx),
                static_cast<int>(frame_.height - (c.clipY + c.clipH) * ky),
                std::max(0, static_cast<int>(c.clipW * kx)),
                std::max(0, static_cast<int>(c.clipH * ky)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glActiveTexture(GL_TEXTURE0);
    // A command with a null texture gets white, so it shows its vertex colours alone.
    glBindTexture(GL_TEXTURE_2D, textureHandle(c.texture));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<size_t>(c.firstIndex) * 4));
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Draws ImGui's windows into the same output as the UI. Null data or an empty display area is
// ignored, which also guards the divisions below.
void GlBackend::drawImGui(ImDrawData* data) {
  if (!data || data->DisplaySize.x <= 0 || data->DisplaySize.y <= 0) return;
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.offscreen ? capture_->fbo : 0);
  // Captures at a multiple of the screen size scale the windows with it.
  const ImVec2 keep = data->FramebufferScale;
  data->FramebufferScale =
      ImVec2(frame_.width / data->DisplaySize.x, frame_.height / data->DisplaySize.y);
  imgui_gl::render(gles_, data);
  // The draw data belongs to the caller, so its scale is put back after the temporary change.
  data->FramebufferScale = keep;
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.offscreen ? capture_->fbo : 0);
}

// Copies the capture texture into out as tightly packed RGBA with the top row first. It works only
// for offscreen frames; otherwise it returns false and leaves out untouched. Call it after
// resolveScene and any UI drawing, or those are missing from the picture.
bool GlBackend::readPixels(Image& out) {
  if (!frame_.offscreen) return false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, capture_->fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  out.width = frame_.width;
  out.height = frame_.height;
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  // GL rows run bottom to top; images top to bottom.
  const size_t row = static_cast<size_t>(out.width) * 4;
  std::vector<uint8_t> tmp(row);
  // Swaps rows from both ends towards the middle. With 5 rows, 0 swaps with 4 and 1 with 3, while
  // row 2 stays in place.
  for (int y = 0; y < out.height / 2; ++y) {
    uint8_t* a = &out.rgba[y * row];
    uint8_t* b = &out.rgba[(out.height - 1 - y) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // a screenshot is opaque
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

// Offscreen frames are not presented, so the window keeps showing its last picture.
void GlBackend::endFrame() {
  if (!frame_.offscreen) window_.present();
}

}  // namespace vg
