# The browser build's libraries: Debian's fmt and nlohmann_json, used header
# only. Their folders are linked into the build tree on their own, since
# adding /usr/include itself would put the host's C library in front of
# emscripten's.
set(HALFWAY_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${HALFWAY_HOST_HEADERS})
foreach(folder fmt nlohmann)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing; run scripts/ensure-deps.sh to install it.")
  endif()
  if(NOT EXISTS ${HALFWAY_HOST_HEADERS}/${folder})
    file(CREATE_LINK /usr/include/${folder} ${HALFWAY_HOST_HEADERS}/${folder} SYMBOLIC)
  endif()
endforeach()

add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt INTERFACE ${HALFWAY_HOST_HEADERS})
# No locale-aware formatting in the game: fmt then leaves out std::locale,
# which would bring in much of the C++ library's locale code.
# Nor 128-bit integers or long doubles: the game formats neither, and fmt
# would otherwise build their writers (and wasm's soft 128-bit arithmetic).
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY "FMT_STATIC_THOUSANDS_SEPARATOR=','" FMT_USE_INT128=0
                                               FMT_USE_LONG_DOUBLE=0)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${HALFWAY_HOST_HEADERS})
