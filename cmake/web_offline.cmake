# Writes the service worker of a built web folder: the list of its files with
# (the first half of) the SHA-256 of each, and a build name made from them, so
# any change to any file makes a new cache and nothing else does. Run after
# everything else is in the folder:
#   cmake -DTEMPLATE=web/sw.js.in -DOUT=build/web -P cmake/web_offline.cmake
file(GLOB entries RELATIVE ${OUT} ${OUT}/*)
list(SORT entries)
set(files "")
set(all "")
foreach(name ${entries})
  # The worker itself, and what is not a file of the build (test pictures).
  if(name STREQUAL "sw.js" OR IS_DIRECTORY ${OUT}/${name})
    continue()
  endif()
  file(SHA256 ${OUT}/${name} hash)
  # The first half, as the worker checks it (see its template).
  string(SUBSTRING ${hash} 0 32 hash)
  string(APPEND files "\n  '${name}': '${hash}',")
  string(APPEND all "${name} ${hash}\n")
endforeach()
if(files STREQUAL "")
  message(FATAL_ERROR "${OUT} holds no build to cache.")
endif()
string(SHA256 build "${all}")
string(SUBSTRING ${build} 0 16 BUILD)
set(FILES "{${files}\n}")
# Its comments are for whoever reads the template; phones are sent the code
# (a third of the worker's bytes).
file(READ ${TEMPLATE} source)
string(REGEX REPLACE "(^|\n)[ \t]*//[^\n]*" "" source "${source}")
string(CONFIGURE "${source}" worker @ONLY)
# Rewritten only when it changes, so an unchanged build stays the same worker.
set(written "")
if(EXISTS ${OUT}/sw.js)
  file(READ ${OUT}/sw.js written)
endif()
if(NOT worker STREQUAL written)
  file(WRITE ${OUT}/sw.js "${worker}")
endif()
