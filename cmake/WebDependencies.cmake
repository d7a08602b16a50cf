# The browser build's libraries: built once from Debian's source packages by tools/build-web-deps
# into one prefix, and the header-only ones copied there from the machine's Debian packages. The
# targets carry the names the desktop build gets from its packages, so the libraries link alike.
set(SPIRALRUN_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
  "The prefix tools/build-web-deps fills")
if(NOT EXISTS "${SPIRALRUN_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "web: no libraries in ${SPIRALRUN_WEB_DEPS}; run tools/build-web-deps first (make web does)")
endif()

# Every translation unit may throw: the engine's hooks and the scene loader report through exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Emscripten's libc++ keeps coroutines under std::experimental: a one-header bridge to the standard names.
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/dist/web/include)
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
# fmt is header-only here, and a library that formats through the engine's headers without naming fmt
# as its own dependency must not end up with the compiled library's undefined symbols.
add_compile_definitions(FMT_HEADER_ONLY)

function(spiralrun_web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBRARIES;DEFINES;LINK_OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(includes)
  foreach(include IN LISTS ARG_INCLUDES)
    list(APPEND includes "${SPIRALRUN_WEB_DEPS}/include/${include}")
  endforeach()
  set(libraries)
  foreach(library IN LISTS ARG_LIBRARIES)
    list(APPEND libraries "${SPIRALRUN_WEB_DEPS}/lib/lib${library}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${libraries}"
    INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}"
    INTERFACE_LINK_OPTIONS "${ARG_LINK_OPTIONS}")
endfunction()

spiralrun_web_library(PkgConfig::SDL2 INCLUDES SDL2 LIBRARIES SDL2)
spiralrun_web_library(PkgConfig::SDL2TTF INCLUDES SDL2 LIBRARIES SDL2_ttf freetype)
spiralrun_web_library(PkgConfig::SDL2MIXER INCLUDES SDL2 LIBRARIES SDL2_mixer)
spiralrun_web_library(PkgConfig::BULLET INCLUDES bullet LIBRARIES BulletCollision LinearMath)
# The engine's Ogg decoder is stb_vorbis, which SDL2_mixer's built-in OGG support already links.
spiralrun_web_library(stb)
spiralrun_web_library(SQLite::SQLite3 INCLUDES . LIBRARIES sqlite3)
spiralrun_web_library(glm::glm INCLUDES .)
spiralrun_web_library(nlohmann_json::nlohmann_json INCLUDES .)
spiralrun_web_library(fmt::fmt INCLUDES . DEFINES FMT_HEADER_ONLY)
spiralrun_web_library(spdlog::spdlog INCLUDES . DEFINES SPDLOG_HEADER_ONLY FMT_HEADER_ONLY)
spiralrun_web_library(CLI11::CLI11 INCLUDES .)
# The browser build runs on the main thread alone (no -pthread): nothing to link.
spiralrun_web_library(Threads::Threads)
# WebGL 2 is OpenGL ES 3: Emscripten's own GLES 3 headers and library, no loader.
spiralrun_web_library(spiralrun_web_gl LINK_OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
# Downloads go through the browser's fetch.
spiralrun_web_library(spiralrun_web_fetch LINK_OPTIONS -sFETCH=1)
# SHA-256 from libmd, built like the rest; OpenSSL's libcrypto is not built for the browser.
spiralrun_web_library(spiralrun_web_digest INCLUDES . LIBRARIES md)
spiralrun_web_library(spiralrun_web_sodium INCLUDES . LIBRARIES sodium)
set(SPIRALRUN_GL spiralrun_web_gl)
set(SPIRALRUN_DOWNLOAD spiralrun_web_fetch)
set(SPIRALRUN_DIGEST spiralrun_web_digest)
set(SPIRALRUN_SODIUM spiralrun_web_sodium)
set(STB_INCLUDE_DIR "${SPIRALRUN_WEB_DEPS}/include/stb")
