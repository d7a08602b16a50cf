# Every library comes from Debian's packages (tools/install-deps); nothing is fetched. The browser
# build links the same libraries built from Debian's sources instead (cmake/WebDependencies.cmake).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
# The server's PostgreSQL back end.
pkg_check_modules(PQXX REQUIRED IMPORTED_TARGET libpqxx)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(spdlog CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(Threads REQUIRED)
# The server's HTTP (Beast on Asio), header-only.
find_package(Boost 1.74 REQUIRED)
if(SPIRALRUN_TESTS)
  find_package(GTest REQUIRED)
endif()
if(SPIRALRUN_BENCH)
  find_package(benchmark REQUIRED)
endif()
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
# What differs between the desktop and the browser: the GL loader, HTTP downloads, message digests.
set(SPIRALRUN_GL PkgConfig::EPOXY)
# libcurl is opened when the first download starts (sdk/backend/CurlDownload.cpp): its headers only.
set(SPIRALRUN_DOWNLOAD ${CMAKE_DL_LIBS})
set(SPIRALRUN_DIGEST OpenSSL::Crypto)
# The player's key and request signatures (Ed25519).
set(SPIRALRUN_SODIUM PkgConfig::SODIUM)
# Screenshots deflate through zlib; the browser build keeps stb's own compressor.
set(SPIRALRUN_DEFLATE ZLIB::ZLIB)
