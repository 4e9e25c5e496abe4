# The browser build (emscripten). Included from the top-level CMakeLists before any target.
#
# Dependencies come from a prefix that scripts/web/build-deps.sh fills from Debian's source
# packages (emscripten's own "ports" would need the internet). cpp-httplib has no place here:
# the HTTP client talks through the browser's fetch.

set(CAT_VILLAGE_WEB_DEPS "$ENV{HOME}/.cache/cat-village/web-deps/prefix" CACHE PATH
    "Install prefix of the dependencies built for the web (scripts/web/build-deps.sh)")
if(NOT EXISTS "${CAT_VILLAGE_WEB_DEPS}/lib")
  message(FATAL_ERROR "No web dependencies in ${CAT_VILLAGE_WEB_DEPS}: run scripts/web/build-deps.sh "
                      "(or pass -DCAT_VILLAGE_WEB_DEPS=<its prefix>)")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${CAT_VILLAGE_WEB_DEPS}")
list(PREPEND CMAKE_PREFIX_PATH "${CAT_VILLAGE_WEB_DEPS}")
set(OPENSSL_ROOT_DIR "${CAT_VILLAGE_WEB_DEPS}")
set(OPENSSL_USE_STATIC_LIBS ON)

# emcc's JavaScript optimiser needs acorn, which Debian keeps in its own node folder.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

# Exceptions are off in emscripten by default (the first throw would abort), and the routines
# hand control from one coroutine straight to the next, which needs wasm tail calls.
add_compile_options(-fexceptions -mtail-call)
add_link_options(-fexceptions -mtail-call -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=1048576)

# Programs run under node (tests, benchmarks) see the real file system.
set(CV_WEB_NODE_LINK_OPTIONS -sNODERAWFS=1 -sEXIT_RUNTIME=1 --pre-js ${CMAKE_CURRENT_LIST_DIR}/node_utime_fix.js)

# The page: the game, its data and fonts, and the browser's storage and fetch.
function(cv_web_game target)
  set(fonts "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf"
            "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
            "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
  # Only the emoji the game can show: the whole colour-emoji font would be most of the download.
  set(emoji_font "${PROJECT_BINARY_DIR}/fonts/NotoColorEmoji.ttf")
  set(emoji_source "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf")
  file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*)
  file(GLOB_RECURSE code_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h)
  add_custom_command(OUTPUT ${emoji_font}
    COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/scripts/web/emoji_subset.py --font ${emoji_source}
            --out ${emoji_font} --data ${PROJECT_SOURCE_DIR}/data --src ${PROJECT_SOURCE_DIR}/src
    DEPENDS ${PROJECT_SOURCE_DIR}/scripts/web/emoji_subset.py ${PROJECT_SOURCE_DIR}/scripts/web/emoji_face_rule.py
            ${PROJECT_SOURCE_DIR}/scripts/web/emoji_text_sources.py ${data_files} ${code_files}
    COMMENT "Cutting the emoji font to the emoji the game uses" VERBATIM)
  add_custom_target(${target}_emoji DEPENDS ${emoji_font})
  add_dependencies(${target} ${target}_emoji)

  # SHELL: keeps each flag with its file (CMake drops a repeated option otherwise).
  set(preload "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data@/data")
  foreach(font ${fonts})
    list(APPEND preload "SHELL:--preload-file ${font}@${font}")
  endforeach()
  list(APPEND preload "SHELL:--preload-file ${emoji_font}@${emoji_source}")
  set(shell ${PROJECT_SOURCE_DIR}/web/index.html)
  set(prejs ${PROJECT_SOURCE_DIR}/web/pre.js)
  target_link_options(${target} PRIVATE ${preload} --shell-file ${shell} --pre-js ${prejs}
                      -lidbfs.js -sMINIFY_HTML=0 -sEXIT_RUNTIME=0
                      "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']")
  set_target_properties(${target} PROPERTIES SUFFIX ".html"
                        LINK_DEPENDS "${shell};${prejs};${emoji_font};${data_files};${fonts}")
endfunction()
