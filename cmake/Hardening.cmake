# The hardening Debian's packages are built with (dpkg-buildflags with hardening=+all, and the
# stack-clash and control-flow protection newer releases add), for the optimized builds: the game
# parses files and network answers. Debug builds keep their sanitizers instead, and _FORTIFY_SOURCE
# needs the optimizer.
if(EMSCRIPTEN OR NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  return()
endif()
# Position independent executables. Our static libraries only ever go into executables, so they are
# compiled as PIE too: CMake's POSITION_INDEPENDENT_CODE would make them -fPIC, whose interposable
# functions are not inlined (bench_UiFrameBench: 3.8 % slower than before hardening, 1.0 % as PIE).
add_compile_options(-fPIE)
add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie>")
# The stack guard costs small call-heavy loops up to 8 % of their instructions (bench/instructions:
# the physics sync before a query, a tween step), a frame under 1 %; it stays, as Debian's packages have it.
add_compile_options(-fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security
  -Wdate-time)
add_compile_definitions(_FORTIFY_SOURCE=2)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i[3-6]86)$")
  add_compile_options(-fcf-protection)
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)
