# The browser build's page: build/web/index.html with its .js, .wasm and .data (the assets and the
# fonts the game reads, preloaded into the page's file system before main starts), its loader,
# manifest, icons and service worker, each file beside its .br and .gz (dist/web/finish-page.py).
set(SPIRALRUN_WEB_DIR ${PROJECT_SOURCE_DIR}/dist/web)
find_program(SPIRALRUN_PYTHON python3 REQUIRED)
find_program(SPIRALRUN_PYFTSUBSET pyftsubset REQUIRED)
find_program(SPIRALRUN_BROTLI brotli REQUIRED)
find_program(SPIRALRUN_RSVG_CONVERT rsvg-convert REQUIRED)
set(spiralrun_web_fonts ${PROJECT_BINARY_DIR}/fonts)
set(spiralrun_web_font_files ${spiralrun_web_fonts}/DejaVuSans.ttf ${spiralrun_web_fonts}/DejaVuSans-Bold.ttf)
file(GLOB_RECURSE spiralrun_web_glyph_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*.json
  ${PROJECT_SOURCE_DIR}/app/*.cpp ${PROJECT_SOURCE_DIR}/engine/*.cpp ${PROJECT_SOURCE_DIR}/game/*.cpp
  ${PROJECT_SOURCE_DIR}/sdk/*.cpp)
add_custom_command(OUTPUT ${spiralrun_web_font_files}
  COMMAND ${SPIRALRUN_PYTHON} ${SPIRALRUN_WEB_DIR}/subset-fonts.py ${PROJECT_SOURCE_DIR} ${spiralrun_web_fonts}
    ${SPIRALRUN_FONT_DIR}/DejaVuSans.ttf ${SPIRALRUN_FONT_DIR}/DejaVuSans-Bold.ttf
  DEPENDS ${SPIRALRUN_WEB_DIR}/subset-fonts.py ${spiralrun_web_glyph_sources}
  COMMENT "Cutting the page's fonts to the game's glyphs" VERBATIM)
add_custom_target(spiralrun_web_fonts DEPENDS ${spiralrun_web_font_files})
# The page has no installed layout: its assets are preloaded at /assets, which pre.js names to the game.
target_compile_definitions(spiralrun_launch PRIVATE "SPIRALRUN_ASSETS_FROM_BINARY=\"assets\"")
# SDL2's Web Audio code calls these library functions, which Emscripten includes only when asked.
file(WRITE ${PROJECT_BINARY_DIR}/library-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set_target_properties(spiralrun PROPERTIES OUTPUT_NAME index SUFFIX .html
  RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
target_link_options(spiralrun PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=4MB
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sMINIFY_HTML=0 -lidbfs.js -Oz
  # The view's roll the browser journeys read (engine/render/WebViewRoll.cpp), out of its library.
  -Wl,--undefined=spiralrun_view_roll
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_BINARY_DIR}/library-functions.json"
  "SHELL:--shell-file ${SPIRALRUN_WEB_DIR}/shell.html"
  "SHELL:--pre-js ${SPIRALRUN_WEB_DIR}/pre.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  # The fonts cut to the glyphs the game shows, where the game looks for the whole ones.
  "SHELL:--preload-file ${spiralrun_web_fonts}/DejaVuSans.ttf@${SPIRALRUN_FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${spiralrun_web_fonts}/DejaVuSans-Bold.ttf@${SPIRALRUN_FONT_DIR}/DejaVuSans-Bold.ttf")
set_property(TARGET spiralrun APPEND PROPERTY LINK_DEPENDS
  ${SPIRALRUN_WEB_DIR}/shell.html ${SPIRALRUN_WEB_DIR}/pre.js ${SPIRALRUN_WEB_DIR}/loader.js
  ${SPIRALRUN_WEB_DIR}/service-worker.js ${SPIRALRUN_WEB_DIR}/finish-page.py ${spiralrun_web_font_files})
add_dependencies(spiralrun spiralrun_web_fonts)
# The page's words and file sizes, its manifest, icons and service worker, and every file compressed,
# each time the page is linked again.
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/page-finished.stamp
  COMMAND ${SPIRALRUN_PYTHON} ${SPIRALRUN_WEB_DIR}/finish-page.py ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/page-finished.stamp
  DEPENDS spiralrun COMMENT "Finishing the page: words, sizes, manifest, service worker, .br and .gz" VERBATIM)
add_custom_target(spiralrun_web_page ALL DEPENDS ${PROJECT_BINARY_DIR}/page-finished.stamp)
# A changed asset is packed again on the next build.
file(GLOB_RECURSE spiralrun_web_assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET spiralrun APPEND PROPERTY LINK_DEPENDS ${spiralrun_web_assets})
