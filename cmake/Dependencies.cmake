# Every dependency comes from Debian's packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(BULLETPC REQUIRED IMPORTED_TARGET bullet)

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd DetourTileCache)
  find_library(RECAST_${lib}_LIBRARY ${lib} REQUIRED)
  add_library(Recast::${lib} UNKNOWN IMPORTED)
  set_target_properties(Recast::${lib} PROPERTIES IMPORTED_LOCATION "${RECAST_${lib}_LIBRARY}"
                        INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
endforeach()

find_package(SDL2 REQUIRED CONFIG)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
find_package(OpenAL REQUIRED)
include(${CMAKE_CURRENT_LIST_DIR}/ImGuiBackends.cmake)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_package(nlohmann_json 3.11 REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)
find_package(GTest REQUIRED CONFIG)
if(VIGIL_BENCH)
  find_package(benchmark REQUIRED CONFIG)
endif()
include(GoogleTest)

# Library headers are marked SYSTEM so their warnings stay out of our builds.
add_library(vigil_deps INTERFACE)
target_link_libraries(vigil_deps INTERFACE
  PkgConfig::BULLETPC
  Recast::Recast Recast::Detour Recast::DetourCrowd Recast::DetourTileCache
  SDL2::SDL2 OpenGL::OpenGL OpenGL::EGL PkgConfig::EPOXY OpenAL::OpenAL
  vigil_imgui PkgConfig::STB
  nlohmann_json::nlohmann_json SQLite::SQLite3 Threads::Threads ${CMAKE_DL_LIBS})
