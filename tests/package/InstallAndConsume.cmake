# cmake -P script: install BUILD_DIR into WORK_DIR/prefix, check the layout, build CONSUMER_DIR against
# the installed package and run it, then run the installed game for a moment with no window.
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    string(JOIN " " command ${ARGN})
    message(FATAL_ERROR "failed (${status}): ${command}\n${output}")
  endif()
  set(run_output "${output}" PARENT_SCOPE)
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

foreach(expected
    bin/spiralrun
    share/spiralrun/assets/config/layers.json
    share/applications/spiralrun.desktop
    share/icons/hicolor/scalable/apps/spiralrun.svg
    include/spiralrun/engine/core/GameObject.h
    lib/cmake/Spiralrun/SpiralrunConfig.cmake
    lib/cmake/Spiralrun/SpiralrunConfigVersion.cmake)
  if(NOT EXISTS ${prefix}/${expected})
    message(FATAL_ERROR "the install lacks ${expected}")
  endif()
endforeach()
file(GLOB scenes ${prefix}/share/spiralrun/assets/scenes/*.json)
if(NOT scenes)
  message(FATAL_ERROR "the install has no scenes under share/spiralrun/assets/scenes")
endif()
file(STRINGS ${prefix}/share/applications/spiralrun.desktop desktop_lines)
foreach(line "Type=Application" "Exec=spiralrun" "Icon=spiralrun")
  if(NOT line IN_LIST desktop_lines)
    message(FATAL_ERROR "the desktop entry lacks the line ${line}")
  endif()
endforeach()

run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/consumer -G ${GENERATOR}
  -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
  "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
run(${WORK_DIR}/consumer/spiralrun_consumer)
message(STATUS "${run_output}")

# The installed binary finds its assets beside itself, not in the source tree.
run(${CMAKE_COMMAND} -E env --unset=SPIRALRUN_ASSETS_DIR
  ${prefix}/bin/spiralrun --headless --seconds 1 --data-dir ${WORK_DIR}/data)
message(STATUS "${run_output}")
file(REMOVE_RECURSE ${WORK_DIR})
