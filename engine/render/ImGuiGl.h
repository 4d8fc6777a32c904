#pragma once
// Engine-internal: Dear ImGui's OpenGL renderer backend in the variant that
// matches the window's context. cmake/ImGuiBackends.cmake compiles
// libimgui-dev's imgui_impl_opengl3.cpp twice: as it is for desktop OpenGL 3.3
// core, and with IMGUI_IMPL_OPENGL_ES3 under the ImGui_ImplOpenGLES3_* names
// below for OpenGL ES 3.0 (no glPolygonMode or primitive restart, which an ES
// context refuses). VIGIL_IMGUI_GLES3 is 0 when the ES variant was not built;
// ES contexts then draw through the desktop variant.
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#ifndef VIGIL_IMGUI_GLES3
#define VIGIL_IMGUI_GLES3 0
#endif

#if VIGIL_IMGUI_GLES3
IMGUI_IMPL_API bool ImGui_ImplOpenGLES3_Init(const char* glsl_version);
IMGUI_IMPL_API void ImGui_ImplOpenGLES3_Shutdown();
IMGUI_IMPL_API void ImGui_ImplOpenGLES3_NewFrame();
IMGUI_IMPL_API void ImGui_ImplOpenGLES3_RenderDrawData(ImDrawData* draw_data);
#endif

namespace vg::imgui_gl {

// True when an ES context draws through the ES variant.
constexpr bool kHasEs3 = VIGIL_IMGUI_GLES3 != 0;

inline bool init(bool gles) {
#if VIGIL_IMGUI_GLES3
  if (gles) return ImGui_ImplOpenGLES3_Init("#version 300 es");
#endif
  return ImGui_ImplOpenGL3_Init(gles ? "#version 300 es" : "#version 330 core");
}

inline void shutdown(bool gles) {
#if VIGIL_IMGUI_GLES3
  if (gles) {
    ImGui_ImplOpenGLES3_Shutdown();
    return;
  }
#endif
  ImGui_ImplOpenGL3_Shutdown();
}

inline void newFrame(bool gles) {
#if VIGIL_IMGUI_GLES3
  if (gles) {
    ImGui_ImplOpenGLES3_NewFrame();
    return;
  }
#endif
  ImGui_ImplOpenGL3_NewFrame();
}

inline void render(bool gles, ImDrawData* data) {
#if VIGIL_IMGUI_GLES3
  if (gles) {
    ImGui_ImplOpenGLES3_RenderDrawData(data);
    return;
  }
#endif
  ImGui_ImplOpenGL3_RenderDrawData(data);
}

}  // namespace vg::imgui_gl
