# `cmake --install` lays out a prefix in two components. `game`: the game in games/, its assets in
# share/spiralrun/assets (where an installed binary looks for them), a desktop entry with its icons,
# AppStream metainfo and a man page. `dev`: headers, libraries and a CMake package that exposes the
# engine and game libraries as imported targets: find_package(Spiralrun). Nothing installed names
# the machine's source folder.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# `make package` builds spiralrun_shipped, what the packages carry, and not the tests, benchmarks and
# fuzz targets; so installing must not build everything first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(SPIRALRUN_LIBRARIES engine_reflect engine_core engine_system engine_scene engine_render engine_input engine_audio
  engine_physics engine_ui sdk game)
set(SPIRALRUN_HEADER_DIRS engine sdk game)
set(SPIRALRUN_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Spiralrun)
# Debian and the FHS keep games apart from other programs; a home prefix may rather want bin.
set(SPIRALRUN_INSTALL_GAMEDIR games CACHE STRING "Folder under the install prefix for the game's binary")
set(SPIRALRUN_INSTALL_ASSETSDIR ${CMAKE_INSTALL_DATADIR}/spiralrun/assets)

# The installed game finds its assets by this path relative to its own folder, whatever the prefix.
file(RELATIVE_PATH spiralrun_assets_from_binary /${SPIRALRUN_INSTALL_GAMEDIR} /${SPIRALRUN_INSTALL_ASSETSDIR})
target_compile_definitions(spiralrun_launch PRIVATE "SPIRALRUN_ASSETS_FROM_BINARY=\"${spiralrun_assets_from_binary}\"")

# The built game finds its assets as an installed one does, beside its binary.
get_target_property(spiralrun_binary_dir spiralrun BINARY_DIR)
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/assets ${spiralrun_binary_dir}/assets SYMBOLIC)

# Source file names in debug information and assertions are relative to the source folder.
foreach(target IN LISTS SPIRALRUN_LIBRARIES ITEMS spiralrun_launch spiralrun)
  target_compile_options(${target} PRIVATE "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.")
endforeach()

include(cmake/DistributionFiles.cmake)

install(TARGETS spiralrun RUNTIME DESTINATION ${SPIRALRUN_INSTALL_GAMEDIR} COMPONENT game)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${SPIRALRUN_INSTALL_ASSETSDIR} COMPONENT game)
install(FILES ${SPIRALRUN_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${PROJECT_SOURCE_DIR}/dist/linux/spiralrun.svg RENAME ${SPIRALRUN_APP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT game)
install(DIRECTORY ${spiralrun_generated}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
  COMPONENT game FILES_MATCHING PATTERN "*.png")
install(FILES ${SPIRALRUN_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
install(FILES ${SPIRALRUN_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
foreach(component package IN ZIP_LISTS SPIRALRUN_COMPONENTS SPIRALRUN_PACKAGES)
  install(FILES ${PROJECT_SOURCE_DIR}/dist/debian/copyright ${SPIRALRUN_CHANGELOG}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
  install(FILES ${PROJECT_SOURCE_DIR}/dist/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
    RENAME ${package} COMPONENT ${component})
endforeach()

foreach(library IN LISTS SPIRALRUN_LIBRARIES)
  target_include_directories(${library} PUBLIC $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/spiralrun>)
endforeach()
install(TARGETS ${SPIRALRUN_LIBRARIES} EXPORT SpiralrunTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}/spiralrun COMPONENT dev)
foreach(dir IN LISTS SPIRALRUN_HEADER_DIRS)
  if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${dir})
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/spiralrun COMPONENT dev
      FILES_MATCHING PATTERN "*.h" PATTERN "*.inl")
  endif()
endforeach()

install(EXPORT SpiralrunTargets NAMESPACE Spiralrun:: DESTINATION ${SPIRALRUN_CMAKE_DIR} COMPONENT dev)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/SpiralrunConfig.cmake.in
  ${PROJECT_BINARY_DIR}/SpiralrunConfig.cmake INSTALL_DESTINATION ${SPIRALRUN_CMAKE_DIR}
  PATH_VARS CMAKE_INSTALL_DATADIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/SpiralrunConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/SpiralrunConfig.cmake ${PROJECT_BINARY_DIR}/SpiralrunConfigVersion.cmake
  DESTINATION ${SPIRALRUN_CMAKE_DIR} COMPONENT dev)

add_custom_target(spiralrun_shipped DEPENDS spiralrun ${SPIRALRUN_LIBRARIES} spiralrun_distribution_files)

include(cmake/Package.cmake)
