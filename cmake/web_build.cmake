# The game for the browser: the engine core, the game, the browser backend
# and its entry point, linked to WebAssembly into build/web/ beside the page
# and a data pack of the levels and art.
set(HALFWAY_WEB_OUT ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "Where the page and the game are put")

file(GLOB_RECURSE WEB_SOURCES CONFIGURE_DEPENDS src/engine/web/*.cpp)
add_library(halfway_engine_web STATIC ${WEB_SOURCES})
target_link_libraries(halfway_engine_web PUBLIC halfway_engine)

add_executable(halfway_web src/app/web_main.cpp src/app/web_state.cpp src/app/web_editor.cpp src/app/web_level_code.cpp)
target_link_libraries(halfway_web PRIVATE halfway_game halfway_engine_headless halfway_engine_web)
set_target_properties(halfway_web PROPERTIES OUTPUT_NAME halfway SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${HALFWAY_WEB_OUT})
# Emscripten's optimiser needs Debian's acorn, which a node not from Debian
# does not look for.
set_property(TARGET halfway_web PROPERTY CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# Debian's terser shrinks the scripts emscripten writes (cmake/web_minify.js):
# a fifth of halfway.js gzipped.
if(NOT EXISTS /usr/share/nodejs/terser)
  message(FATAL_ERROR "/usr/share/nodejs/terser is missing; run scripts/ensure-deps.sh web to install node-terser.")
endif()
find_program(HALFWAY_NODE NAMES node nodejs REQUIRED)
set(WEB_MINIFY ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${HALFWAY_NODE} ${CMAKE_SOURCE_DIR}/cmake/web_minify.js)
add_custom_command(TARGET halfway_web POST_BUILD COMMAND ${WEB_MINIFY} ${HALFWAY_WEB_OUT}/halfway.js VERBATIM)

file(GLOB_RECURSE WEB_DATA CONFIGURE_DEPENDS levels/* assets/*)
file(GLOB WEB_LIBRARIES CONFIGURE_DEPENDS src/engine/web/*.js)

set(WEB_EXPORTS _main,_halfway_state,_halfway_start,_halfway_frame_stats,_halfway_clip_hashes,_malloc,_free)
target_link_options(halfway_web PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  # A smaller allocator: the game's frames allocate little.
  -sMALLOC=emmalloc
  # Binaryen's size passes once more over the linked module.
  -sBINARYEN_EXTRA_PASSES=-Oz
  -sENVIRONMENT=web
  # The only settings web/page.js hands the module (and the data pack's
  # preRun): emscripten leaves out reading the others (0.2 KB gzipped).
  -sINCOMING_MODULE_JS_API=print,printErr,instantiateWasm,onRuntimeInitialized,preRun
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_FUNCTIONS=${WEB_EXPORTS}
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8
  -lidbfs.js
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/engine/web/web_canvas.js"
  # Timers through emscripten_set_timeout, and this stand-in for what the file
  # system asks of emscripten's Browser helper, keep Browser out.
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/engine/web/web_files_browser.js")
# The levels and the art, packed file by file in sorted order rather than in
# the order the disk lists its folders: the pack is the same on every machine,
# and like files side by side gzip 118 bytes smaller. The art goes in as
# Debian's scour writes it (no whitespace, short colours and paths: the same
# picture, 0.25 KB gzipped less), the levels without their designers' notes
# (cmake/web_level_notes.cmake: 1.9 KB).
find_program(HALFWAY_SCOUR scour)
if(NOT HALFWAY_SCOUR)
  message(FATAL_ERROR "scour is missing; run scripts/ensure-deps.sh web to install scour.")
endif()
set(WEB_PACKED)
foreach(file ${WEB_DATA})
  file(RELATIVE_PATH packed ${CMAKE_SOURCE_DIR} ${file})
  set(source ${file})
  if(packed MATCHES "\\.svg$")
    set(source ${CMAKE_BINARY_DIR}/web_art/${packed})
    get_filename_component(folder ${source} DIRECTORY)
    add_custom_command(OUTPUT ${source}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
                       COMMAND ${HALFWAY_SCOUR} -q -i ${file} -o ${source} --strip-xml-prolog --no-line-breaks
                               --enable-comment-stripping --remove-metadata --enable-id-stripping --shorten-ids
                       DEPENDS ${file} VERBATIM)
    list(APPEND WEB_PACKED ${source})
  elseif(packed MATCHES "^levels/")
    set(source ${CMAKE_BINARY_DIR}/web_levels/${packed})
    add_custom_command(OUTPUT ${source}
                       COMMAND ${CMAKE_COMMAND} -DIN=${file} -DOUT=${source} -P ${CMAKE_SOURCE_DIR}/cmake/web_level_notes.cmake
                       DEPENDS ${file} ${CMAKE_SOURCE_DIR}/cmake/web_level_notes.cmake VERBATIM)
    list(APPEND WEB_PACKED ${source})
  endif()
  target_link_options(halfway_web PRIVATE "SHELL:--preload-file ${source}@/${packed}")
endforeach()
add_custom_target(halfway_web_packed DEPENDS ${WEB_PACKED})
add_dependencies(halfway_web halfway_web_packed)
set_target_properties(halfway_web PROPERTIES
                      LINK_DEPENDS "${WEB_DATA};${WEB_PACKED};${WEB_LIBRARIES};${CMAKE_SOURCE_DIR}/cmake/web_minify.js")

# The page, its style and script (shrunk) and the app manifest, copied beside
# the game; the service worker's template is filled in last (below).
file(GLOB WEB_PAGE CONFIGURE_DEPENDS web/*)
list(FILTER WEB_PAGE EXCLUDE REGEX "\\.in$")
set(WEB_PAGE_COPIES)
foreach(file ${WEB_PAGE})
  get_filename_component(name ${file} NAME)
  set(shrink)
  if(name MATCHES "\\.(js|css|html)$")
    set(shrink COMMAND ${WEB_MINIFY} ${HALFWAY_WEB_OUT}/${name})
  endif()
  add_custom_command(OUTPUT ${HALFWAY_WEB_OUT}/${name} COMMAND ${CMAKE_COMMAND} -E copy ${file} ${HALFWAY_WEB_OUT}/${name}
                     ${shrink} DEPENDS ${file} ${CMAKE_SOURCE_DIR}/cmake/web_minify.js)
  list(APPEND WEB_PAGE_COPIES ${HALFWAY_WEB_OUT}/${name})
endforeach()
# Debian's pako (node-pako) packs level codes in the page (src/app/web_level_code.cpp).
set(PAKO /usr/share/nodejs/pako/dist/pako.min.js)
if(NOT EXISTS ${PAKO})
  message(FATAL_ERROR "${PAKO} is missing; run scripts/ensure-deps.sh web to install node-pako.")
endif()
add_custom_command(OUTPUT ${HALFWAY_WEB_OUT}/pako.min.js COMMAND ${CMAKE_COMMAND} -E copy ${PAKO} ${HALFWAY_WEB_OUT}/pako.min.js
                   DEPENDS ${PAKO})
list(APPEND WEB_PAGE_COPIES ${HALFWAY_WEB_OUT}/pako.min.js)
add_custom_target(halfway_web_page ALL DEPENDS ${WEB_PAGE_COPIES})

# Both modules need WebAssembly's exceptions, so no browser older than these
# runs them: emscripten leaves out its fallbacks for older ones.
set(WEB_BROWSERS -sMIN_CHROME_VERSION=95 -sMIN_EDGE_VERSION=95 -sMIN_FIREFOX_VERSION=100 -sMIN_SAFARI_VERSION=150200
                 -sMIN_IE_VERSION=0x7FFFFFFF -sTEXTDECODER=2)
target_link_options(halfway_web PRIVATE ${WEB_BROWSERS})

# The sound worker: a second, small module that renders long clips (the music)
# in a Web Worker, off the page's main thread. It links the game's very
# objects, so its samples are the ones the page would make itself.
add_executable(halfway_sounds src/app/web_sound_worker.cpp)
target_link_libraries(halfway_sounds PRIVATE halfway_game)
set_target_properties(halfway_sounds PROPERTIES OUTPUT_NAME halfway_sounds SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${HALFWAY_WEB_OUT}
                      LINK_DEPENDS "${CMAKE_SOURCE_DIR}/src/engine/web/clip_worker.js;${CMAKE_SOURCE_DIR}/cmake/web_minify.js")
set_property(TARGET halfway_sounds PROPERTY CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
target_link_options(halfway_sounds PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sMALLOC=emmalloc
  -sBINARYEN_EXTRA_PASSES=-Oz
  -sENVIRONMENT=worker
  -sINCOMING_MODULE_JS_API=onRuntimeInitialized,onAbort
  ${WEB_BROWSERS}
  --no-entry
  -sEXPORTED_FUNCTIONS=_clip_worker_render,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=ccall
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/engine/web/clip_worker.js")
add_custom_command(TARGET halfway_sounds POST_BUILD COMMAND ${WEB_MINIFY} ${HALFWAY_WEB_OUT}/halfway_sounds.js VERBATIM)

# The home-screen icons, drawn from the game's art at build time.
find_program(HALFWAY_RSVG rsvg-convert)
if(NOT HALFWAY_RSVG)
  message(FATAL_ERROR "rsvg-convert is missing; run scripts/ensure-deps.sh web to install librsvg2-bin.")
endif()
find_program(HALFWAY_PNGQUANT pngquant)
find_program(HALFWAY_ZOPFLIPNG zopflipng)
set(WEB_ICONS)
foreach(icon icon-192 icon-maskable-512 apple-touch-icon favicon-32)
  list(APPEND WEB_ICONS ${HALFWAY_WEB_OUT}/${icon}.png)
endforeach()
add_custom_command(OUTPUT ${WEB_ICONS}
                   COMMAND ${CMAKE_COMMAND} -DRSVG=${HALFWAY_RSVG} -DPNGQUANT=${HALFWAY_PNGQUANT}
                           -DZOPFLIPNG=${HALFWAY_ZOPFLIPNG}
                           -DART=${CMAKE_SOURCE_DIR}/assets/tiles/clasp.svg -DOUT=${HALFWAY_WEB_OUT}
                           -P ${CMAKE_SOURCE_DIR}/cmake/web_icons.cmake
                   DEPENDS ${CMAKE_SOURCE_DIR}/assets/tiles/clasp.svg ${CMAKE_SOURCE_DIR}/cmake/web_icons.cmake
                   COMMENT "Drawing the home-screen icons")
add_custom_target(halfway_web_icons ALL DEPENDS ${WEB_ICONS})

# The service worker, written after every other file of the folder: it lists
# them with their hashes. It runs on every build and rewrites sw.js only when
# some file changed.
add_custom_target(halfway_web_offline ALL
                  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js.in -DOUT=${HALFWAY_WEB_OUT}
                          -P ${CMAKE_SOURCE_DIR}/cmake/web_offline.cmake
                  COMMENT "Listing the build for the service worker")
add_dependencies(halfway_web_offline halfway_web halfway_sounds halfway_web_page halfway_web_icons)
