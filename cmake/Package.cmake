# `cpack -G DEB` (make package) turns the two install components into Debian packages: spiralrun,
# the game, and spiralrun-dev, the files to build against it. The game's library dependencies come
# from its binary (dpkg-shlibdeps); the development package names the -dev packages its static
# libraries need at link time. Every file in both packages is dated by the changelog's newest entry
# (SOURCE_DATE_EPOCH), so packing the same build again gives the same bytes.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME spiralrun)
set(CPACK_PACKAGE_VENDOR ${SPIRALRUN_VENDOR})
set(CPACK_PACKAGE_CONTACT "${SPIRALRUN_CONTACT}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL ${SPIRALRUN_COMPONENTS})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(spiralrun_cpack_config ${PROJECT_BINARY_DIR}/SpiralrunCPackConfig.cmake)
file(WRITE ${spiralrun_cpack_config} "set(ENV{SOURCE_DATE_EPOCH} ${SPIRALRUN_RELEASE_EPOCH})\n")
set(CPACK_PROJECT_CONFIG_FILE ${spiralrun_cpack_config})
# The descriptions' lines are written plainly: CPack indents them and turns empty lines into " .".

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${SPIRALRUN_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${SPIRALRUN_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME spiralrun)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
# The interface's fonts are read from the system's DejaVu folder.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core")
# libcurl is opened only to fetch remote settings from an http(s) address; without it the game says so
# in one line and plays on with the built-in settings.
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "libcurl4")
set(CPACK_DEBIAN_GAME_DESCRIPTION "endless tube racing arcade game
A craft rides an endlessly curving tube. Roll around the tube's wall to
dodge the obstacles, pass the gates that raise the speed, and chase your
record distance on easy, medium or hard.

Plays with the keyboard, the mouse, a gamepad or a touch screen; records
stay on the machine in a local leaderboard.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME spiralrun-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "spiralrun (= ${PROJECT_VERSION}-${SPIRALRUN_DEBIAN_REVISION}), \
pkg-config, libsdl2-dev, libsdl2-ttf-dev, libsdl2-mixer-dev, libepoxy-dev, libbullet-dev, libglm-dev, \
nlohmann-json3-dev, libfmt-dev, libspdlog-dev, libsqlite3-dev, libstb-dev, zlib1g-dev, libcurl4-openssl-dev | libcurl-dev, libssl-dev, \
libsodium-dev")
set(CPACK_DEBIAN_DEV_DESCRIPTION "engine and game libraries of Infinite Spiralrun 3D
The static engine and game libraries of the endless tube racing game, their
headers and a CMake package, find_package(Spiralrun), to build tools, tests
and other front ends against the installed game and its assets.")

include(CPack)
