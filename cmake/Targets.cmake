# Warnings for every target of ours.
function(spiralrun_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Woverloaded-virtual -Wno-missing-field-initializers)
  if(SPIRALRUN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A static library made of every source under the given folders.
function(spiralrun_add_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  # Web*.cpp hold what only the browser build does; Curl*.cpp what it does through the browser instead.
  if(EMSCRIPTEN)
    list(FILTER sources EXCLUDE REGEX "/Curl[^/]*\\.cpp$")
    # The player's key and the server client are the desktop's for now: the browser build has no
    # libsodium yet, and its requests would go through the browser's fetch.
    list(FILTER sources EXCLUDE REGEX "/sdk/online/(PlayerKey|RunServerClient)\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "/Web[^/]*\\.cpp$")
  endif()
  if(NOT sources)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "")
    set(sources ${stub})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  target_include_directories(${name} SYSTEM PRIVATE ${STB_INCLUDE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} Threads::Threads PRIVATE ${ARG_PRIVATE_DEPS})
  spiralrun_warnings(${name})
endfunction()
