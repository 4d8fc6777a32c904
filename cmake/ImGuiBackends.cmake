# Dear ImGui's SDL2 and OpenGL 3 backends, compiled here from the sources that
# Debian's libimgui-dev ships (under /usr/share/doc; its libimgui.a holds a
# desktop-GL-only build of them). The OpenGL 3 backend is compiled twice:
#  - as it is, for desktop OpenGL 3.3 core (its own small GL loader);
#  - with IMGUI_IMPL_OPENGL_ES3 (calls straight into libGLESv2; no
#    glPolygonMode, primitive restart or base-vertex draws) and its entry
#    points renamed ImGui_ImplOpenGLES3_*, so both variants live in one binary.
# engine/render/ImGuiGl.h picks the variant by the context the window made.
# Provides the target vigil_imgui (ImGui itself, the backends, and the define
# VIGIL_IMGUI_GLES3=0/1 telling whether the ES variant is in).

pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

set(_imgui_src_hints
  /usr/share/doc/libimgui-dev/examples/backends
  /usr/share/imgui/backends
  /usr/include/imgui/backends)
find_file(VIGIL_IMGUI_SDL_SOURCE imgui_impl_sdl.cpp PATHS ${_imgui_src_hints} NO_DEFAULT_PATH)
find_file(VIGIL_IMGUI_OPENGL3_SOURCE imgui_impl_opengl3.cpp PATHS ${_imgui_src_hints} NO_DEFAULT_PATH)
find_path(VIGIL_IMGUI_BACKEND_INCLUDE_DIR imgui_impl_opengl3.h PATHS ${IMGUI_INCLUDE_DIRS}
          PATH_SUFFIXES backends NO_DEFAULT_PATH)

add_library(vigil_imgui INTERFACE)

if(NOT VIGIL_IMGUI_SDL_SOURCE OR NOT VIGIL_IMGUI_OPENGL3_SOURCE OR NOT VIGIL_IMGUI_BACKEND_INCLUDE_DIR)
  # Images that drop /usr/share/doc (dpkg path-exclude) lose the sources:
  # fall back to the prebuilt desktop backends in libimgui.a.
  message(WARNING "Dear ImGui backend sources not found (libimgui-dev's /usr/share/doc/libimgui-dev/examples/"
                  "backends, dropped by a dpkg path-exclude?): using libimgui.a's prebuilt desktop GL "
                  "backend; OpenGL ES contexts draw ImGui through it too.")
  target_link_libraries(vigil_imgui INTERFACE PkgConfig::IMGUI)
  target_compile_definitions(vigil_imgui INTERFACE VIGIL_IMGUI_GLES3=0)
  return()
endif()

set(_imgui_gles3 OFF)
if(VIGIL_IMGUI_GLES3)
  find_path(VIGIL_GLES3_INCLUDE_DIR GLES3/gl3.h)
  find_library(VIGIL_GLESV2_LIBRARY GLESv2)
  if(VIGIL_GLES3_INCLUDE_DIR AND VIGIL_GLESV2_LIBRARY)
    set(_imgui_gles3 ON)
  else()
    message(WARNING "GLES3/gl3.h or libGLESv2 not found (Debian: libgles-dev): the OpenGL ES 3 variant "
                    "of the ImGui backend is left out.")
  endif()
endif()

# Third-party sources: their own warnings stay out of our builds.
add_library(vigil_imgui_backends STATIC ${VIGIL_IMGUI_SDL_SOURCE} ${VIGIL_IMGUI_OPENGL3_SOURCE})
target_include_directories(vigil_imgui_backends SYSTEM PRIVATE ${VIGIL_IMGUI_BACKEND_INCLUDE_DIR})
target_link_libraries(vigil_imgui_backends PUBLIC PkgConfig::IMGUI SDL2::SDL2 ${CMAKE_DL_LIBS})
target_compile_options(vigil_imgui_backends PRIVATE -w)

if(_imgui_gles3)
  set(_renames)
  foreach(fn Init Shutdown NewFrame RenderDrawData CreateFontsTexture DestroyFontsTexture
             CreateDeviceObjects DestroyDeviceObjects Data GetBackendData SetupRenderState)
    list(APPEND _renames ImGui_ImplOpenGL3_${fn}=ImGui_ImplOpenGLES3_${fn})
  endforeach()
  add_library(vigil_imgui_gles3 OBJECT ${VIGIL_IMGUI_OPENGL3_SOURCE})
  target_compile_definitions(vigil_imgui_gles3 PRIVATE IMGUI_IMPL_OPENGL_ES3 ${_renames})
  target_include_directories(vigil_imgui_gles3 SYSTEM PRIVATE ${VIGIL_GLES3_INCLUDE_DIR}
                             ${VIGIL_IMGUI_BACKEND_INCLUDE_DIR})
  target_link_libraries(vigil_imgui_gles3 PRIVATE PkgConfig::IMGUI)
  target_compile_options(vigil_imgui_gles3 PRIVATE -w)
  target_sources(vigil_imgui_backends PRIVATE $<TARGET_OBJECTS:vigil_imgui_gles3>)
  target_link_libraries(vigil_imgui_backends PUBLIC ${VIGIL_GLESV2_LIBRARY})
endif()

# The backends come before libimgui.a on the link line, so its prebuilt
# imgui_impl_sdl.o and imgui_impl_opengl3.o are never pulled in.
target_link_libraries(vigil_imgui INTERFACE vigil_imgui_backends)
if(_imgui_gles3)
  target_compile_definitions(vigil_imgui INTERFACE VIGIL_IMGUI_GLES3=1)
else()
  target_compile_definitions(vigil_imgui INTERFACE VIGIL_IMGUI_GLES3=0)
endif()
message(STATUS "Dear ImGui backends from ${VIGIL_IMGUI_OPENGL3_SOURCE} (OpenGL ES 3 variant: ${_imgui_gles3})")
