# The browser build, made with Emscripten (emcmake cmake -S . -B build/web): the layers from
# the archive up to the shell, over the browser's platform (platform/web), and the page's
# program `zytpack_web`. The tools, the demo pack's generator and the test suites are
# desktop programs and are left out.
#
# What the desktop build finds on the system comes from elsewhere here: OpenGL is Emscripten's
# (WebGL under its legacy GL emulation), the JSON library is header-only and taken from the
# host's include folder alone, and there is no libpng: the scripted run's screenshots are
# written by the stored-PNG writer.
# Optimised for speed at -O2, for size and speed alike (-O3 makes a larger program).
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
add_link_options($<$<CONFIG:Release>:-O2>)

add_library(OpenGL::GL INTERFACE IMPORTED)
add_library(PNG::PNG INTERFACE IMPORTED)
set(ZYT_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${ZYT_HOST_HEADERS})
file(CREATE_LINK /usr/include/nlohmann ${ZYT_HOST_HEADERS}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${ZYT_HOST_HEADERS})

# The viewer's layers (the top CMakeLists' list), with the browser's platform in place of the
# desktop's.
foreach(layer IN LISTS ZYT_VIEWER_LAYERS)
  if(layer STREQUAL "platform")
    add_subdirectory(platform/web)
  else()
    add_subdirectory(${layer})
  endif()
endforeach()
# The viewer reads archives and writes none: the writer's sources stay out.
get_target_property(archive_sources zyt_archive SOURCES)
list(FILTER archive_sources EXCLUDE REGEX "(^|/)writer/")
set_property(TARGET zyt_archive PROPERTY SOURCES ${archive_sources})
add_subdirectory(platform/web/page)
