# The browser build's page: build/web/index.html with its .js, .wasm and .data (the assets and the
# fonts the game reads, preloaded into the page's file system before main starts).
set(SPIRALRUN_WEB_DIR ${PROJECT_SOURCE_DIR}/dist/web)
# The page has no installed layout: its assets are preloaded at /assets, which pre.js names to the game.
target_compile_definitions(spiralrun_launch PRIVATE "SPIRALRUN_ASSETS_FROM_BINARY=\"assets\"")
# SDL2's Web Audio code calls these library functions, which Emscripten includes only when asked.
file(WRITE ${PROJECT_BINARY_DIR}/library-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set_target_properties(spiralrun PROPERTIES OUTPUT_NAME index SUFFIX .html
  RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
target_link_options(spiralrun PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=4MB
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sMINIFY_HTML=0 -lidbfs.js
  # The view's roll the browser journeys read (engine/render/WebViewRoll.cpp), out of its library.
  -Wl,--undefined=spiralrun_view_roll
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_BINARY_DIR}/library-functions.json"
  "SHELL:--shell-file ${SPIRALRUN_WEB_DIR}/shell.html"
  "SHELL:--pre-js ${SPIRALRUN_WEB_DIR}/pre.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${SPIRALRUN_FONT_DIR}/DejaVuSans.ttf@${SPIRALRUN_FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${SPIRALRUN_FONT_DIR}/DejaVuSans-Bold.ttf@${SPIRALRUN_FONT_DIR}/DejaVuSans-Bold.ttf")
set_property(TARGET spiralrun APPEND PROPERTY LINK_DEPENDS
  ${SPIRALRUN_WEB_DIR}/shell.html ${SPIRALRUN_WEB_DIR}/pre.js)
# A changed asset is packed again on the next build.
file(GLOB_RECURSE spiralrun_web_assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET spiralrun APPEND PROPERTY LINK_DEPENDS ${spiralrun_web_assets})
