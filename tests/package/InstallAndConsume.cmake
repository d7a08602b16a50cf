# cmake -P script: install BUILD_DIR into a scratch prefix outside the source tree, check the layout
# and that no installed file names SOURCE_DIR, build a copy of CONSUMER_DIR against the installed
# package alone and run it, then run the installed game for a moment with no window.
cmake_minimum_required(VERSION 3.25)

function(fail message)
  file(REMOVE_RECURSE ${work})
  message(FATAL_ERROR "${message}")
endfunction()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output
    WORKING_DIRECTORY ${work})
  if(NOT status EQUAL 0)
    string(JOIN " " command ${ARGN})
    fail("failed (${status}): ${command}\n${output}")
  endif()
  set(run_output "${output}" PARENT_SCOPE)
endfunction()

# A program or static library (ELF or ar archive).
function(is_compiled file result)
  file(READ ${file} magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46" OR magic STREQUAL "213c6172")
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Fails when any file under `folder` holds the source folder's path. GCC writes the sanitizers' source
# locations without its file prefix map, so a sanitized build's compiled files are not read.
function(expect_no_source_path folder what)
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" source_pattern "${SOURCE_DIR}")
  file(GLOB_RECURSE files LIST_DIRECTORIES false ${folder}/*)
  foreach(file IN LISTS files)
    is_compiled(${file} compiled)
    if(compiled AND CXX_FLAGS MATCHES "-fsanitize=")
      continue()
    endif()
    file(STRINGS ${file} hits REGEX "${source_pattern}" LIMIT_COUNT 1)
    if(hits)
      fail("${what} ${file} names the source folder ${SOURCE_DIR}: ${hits}")
    endif()
  endforeach()
endfunction()

# A scratch folder of its own beside neither tree, so nothing found there can come from the sources.
if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
  set(temp $ENV{TMPDIR})
else()
  set(temp /tmp)
endif()
string(RANDOM LENGTH 10 suffix)
set(work ${temp}/spiralrun-package-${suffix})
set(prefix ${work}/prefix)
file(MAKE_DIRECTORY ${work})
file(COPY ${CONSUMER_DIR}/ DESTINATION ${work}/consumer-source)

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

foreach(expected
    games/spiralrun
    share/spiralrun/assets/config/layers.json
    share/applications/${APP_ID}.desktop
    share/icons/hicolor/scalable/apps/${APP_ID}.svg
    share/icons/hicolor/48x48/apps/${APP_ID}.png
    share/icons/hicolor/64x64/apps/${APP_ID}.png
    share/icons/hicolor/128x128/apps/${APP_ID}.png
    share/icons/hicolor/256x256/apps/${APP_ID}.png
    share/metainfo/${APP_ID}.metainfo.xml
    share/man/man6/spiralrun.6.gz
    share/doc/spiralrun/copyright
    share/doc/spiralrun-dev/changelog.Debian.gz
    include/spiralrun/engine/core/GameObject.h
    lib/cmake/Spiralrun/SpiralrunConfig.cmake
    lib/cmake/Spiralrun/SpiralrunConfigVersion.cmake)
  if(NOT EXISTS ${prefix}/${expected})
    fail("the install lacks ${expected}")
  endif()
endforeach()
file(GLOB scenes ${prefix}/share/spiralrun/assets/scenes/*.json)
if(NOT scenes)
  fail("the install has no scenes under share/spiralrun/assets/scenes")
endif()
file(STRINGS ${prefix}/share/applications/${APP_ID}.desktop desktop_lines)
foreach(line "Type=Application" "Exec=spiralrun" "Icon=${APP_ID}" "StartupWMClass=${APP_ID}")
  if(NOT line IN_LIST desktop_lines)
    fail("the desktop entry lacks the line ${line}")
  endif()
endforeach()
expect_no_source_path(${prefix} "the installed file")

# The man page is the game's --help with the sections a reader looks for there: every option --help
# lists is a bold tag in OPTIONS, the files are tagged paragraphs, and the environment names SDL's,
# the XDG and the game's own variables.
run(${prefix}/games/spiralrun --help)
set(help "${run_output}")
run(gzip -dc ${prefix}/share/man/man6/spiralrun.6.gz)
set(manpage "${run_output}")
function(man_section heading out)
  string(REGEX MATCH "\n\.SH \"?${heading}\"?\n(.*)" section "${manpage}")
  if(NOT section)
    fail("the man page has no ${heading} section")
  endif()
  string(REGEX REPLACE "\n\.SH .*" "" section "${CMAKE_MATCH_1}")
  set(${out} "${section}" PARENT_SCOPE)
endfunction()
foreach(heading NAME SYNOPSIS DESCRIPTION CONTROLS ENVIRONMENT "EXIT STATUS" "SEE ALSO")
  man_section("${heading}" ignored)
endforeach()
man_section(OPTIONS options_section)
string(REGEX MATCH "\nOptions:\n(.*)" help_options "${help}")
string(REGEX REPLACE "\n\n.*" "" help_options "${CMAKE_MATCH_1}")
string(REGEX MATCHALL "(^|\n)  (-[a-z], ?)?--[a-z-]+" help_options "${help_options}")
if(NOT help_options)
  fail("--help lists no options:\n${help}")
endif()
foreach(option IN LISTS help_options)
  string(REGEX REPLACE ".*(--[a-z-]+)$" "\\1" option "${option}")
  string(REPLACE "-" "\\-" man_option "${option}")
  string(FIND "${options_section}" "\\fB${man_option}\\fR" found)
  if(found EQUAL -1)
    fail("the man page's OPTIONS have no bold ${option}, which --help lists")
  endif()
endforeach()
man_section(FILES files_section)
if(files_section MATCHES "\\.IP" OR NOT files_section MATCHES "\\.TP")
  fail("the man page's FILES are not tagged paragraphs:\n${files_section}")
endif()
man_section(ENVIRONMENT environment_section)
foreach(variable SDL_VIDEODRIVER SDL_AUDIODRIVER XDG_DATA_HOME XDG_CACHE_HOME SPIRALRUN_ASSETS_DIR)
  if(NOT environment_section MATCHES "\\.TP\n${variable}\n")
    fail("the man page's ENVIRONMENT has no paragraph for ${variable}")
  endif()
endforeach()

run(${CMAKE_COMMAND} -S ${work}/consumer-source -B ${work}/consumer -G ${GENERATOR}
  -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
  "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}")
expect_no_source_path(${work}/consumer "the consumer's build file")
run(${CMAKE_COMMAND} --build ${work}/consumer)
run(${work}/consumer/spiralrun_consumer)
message(STATUS "${run_output}")

# The installed binary finds its assets beside itself, not in the source tree.
run(${CMAKE_COMMAND} -E env --unset=SPIRALRUN_ASSETS_DIR
  ${prefix}/games/spiralrun --headless --seconds 1 --data-dir ${work}/data)
message(STATUS "${run_output}")
file(REMOVE_RECURSE ${work})
