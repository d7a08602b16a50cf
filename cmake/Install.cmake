# `cmake --install` lays out a prefix: the game in bin/, its assets in share/spiralrun/assets (where
# an installed binary looks for them), a desktop entry with its icon, and a CMake package that
# exposes the engine and game libraries as imported targets: find_package(Spiralrun). Nothing
# installed names the machine's source folder.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(SPIRALRUN_LIBRARIES engine_reflect engine_core engine_system engine_scene engine_render engine_input engine_audio
  engine_physics engine_ui sdk game)
set(SPIRALRUN_HEADER_DIRS engine sdk game)
set(SPIRALRUN_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Spiralrun)

# The built game finds its assets as an installed one does, beside its binary.
get_target_property(spiralrun_binary_dir spiralrun BINARY_DIR)
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/assets ${spiralrun_binary_dir}/assets SYMBOLIC)

# Source file names in debug information and assertions are relative to the source folder.
foreach(target IN LISTS SPIRALRUN_LIBRARIES ITEMS spiralrun_launch spiralrun)
  target_compile_options(${target} PRIVATE "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.")
endforeach()

install(TARGETS spiralrun RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/spiralrun/assets)
install(FILES ${PROJECT_SOURCE_DIR}/dist/linux/spiralrun.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/dist/linux/spiralrun.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

foreach(library IN LISTS SPIRALRUN_LIBRARIES)
  target_include_directories(${library} PUBLIC $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/spiralrun>)
endforeach()
install(TARGETS ${SPIRALRUN_LIBRARIES} EXPORT SpiralrunTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}/spiralrun)
foreach(dir IN LISTS SPIRALRUN_HEADER_DIRS)
  if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${dir})
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/spiralrun
      FILES_MATCHING PATTERN "*.h" PATTERN "*.inl")
  endif()
endforeach()

install(EXPORT SpiralrunTargets NAMESPACE Spiralrun:: DESTINATION ${SPIRALRUN_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/SpiralrunConfig.cmake.in
  ${PROJECT_BINARY_DIR}/SpiralrunConfig.cmake INSTALL_DESTINATION ${SPIRALRUN_CMAKE_DIR}
  PATH_VARS CMAKE_INSTALL_DATADIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/SpiralrunConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/SpiralrunConfig.cmake ${PROJECT_BINARY_DIR}/SpiralrunConfigVersion.cmake
  DESTINATION ${SPIRALRUN_CMAKE_DIR})
