# The web build's settings, for a configure with emscripten's toolchain (scripts/web.sh).
#
# DRESSUP_WEB_PREFIX is the folder scripts/web.sh fills: the C libraries compiled for the web
# (zlib, libspng, FreeType, with their pkg-config files) and a copy of the header-only libraries'
# headers from Debian's -dev packages. The header-only libraries are targets of the same names
# as their packages' own; fmt is used in its header-only mode.
set(DRESSUP_WEB_PREFIX "" CACHE PATH "The web build's libraries (scripts/web.sh makes them)")
if(NOT EXISTS "${DRESSUP_WEB_PREFIX}/include/nlohmann/json.hpp")
    message(FATAL_ERROR "DRESSUP_WEB_PREFIX does not hold the web build's libraries: "
                        "build for the web with scripts/web.sh")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${DRESSUP_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${DRESSUP_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${DRESSUP_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

foreach(name IN ITEMS nlohmann_json::nlohmann_json fmt::fmt glm::glm CLI11::CLI11)
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${DRESSUP_WEB_PREFIX}/include")
endforeach()
set_target_properties(fmt::fmt PROPERTIES INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)

# Threads (the renderer's bands, the picture decoders, the settings writer, the web fetches)
# are the browser's workers; they need the page to be cross-origin isolated, which the server
# of scripts/web.sh --serve is. The vector units are WebAssembly's 128-bit ones, which every
# current browser has.
# What its standard library lacks (src/platform/backends/web/compat).
set(DRESSUP_WEB_COMPAT ${PROJECT_SOURCE_DIR}/src/platform/backends/web/compat)
include_directories(SYSTEM ${DRESSUP_WEB_COMPAT})
add_compile_options("SHELL:-include ${DRESSUP_WEB_COMPAT}/WebCompat.h")
# Exceptions are caught (the JSON parser's, a frame task's).
add_compile_options(-pthread -msimd128 -fexceptions)
# The coroutines come from <experimental/coroutine> (compat/coroutine), which clang 14 accepts
# with a warning that a later compiler drops them.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-pthread -fexceptions)
set(THREADS_PREFER_PTHREAD_FLAG ON)

# FreeType as scripts/web.sh built it, with the HarfBuzz and zlib it was built with.
add_library(Freetype::Freetype STATIC IMPORTED GLOBAL)
set_target_properties(Freetype::Freetype PROPERTIES
    IMPORTED_LOCATION "${DRESSUP_WEB_PREFIX}/lib/libfreetype.a"
    INTERFACE_INCLUDE_DIRECTORIES "${DRESSUP_WEB_PREFIX}/include/freetype2"
    INTERFACE_LINK_LIBRARIES "${DRESSUP_WEB_PREFIX}/lib/libharfbuzz.a;${DRESSUP_WEB_PREFIX}/lib/libz.a")

# The row loops' check under node (tests/web/run.sh runs it): the renderer's test that every
# vector unit gives the same bytes, here the portable build and the SIMD128 one. GoogleTest is
# compiled from the sources Debian's libgtest-dev ships.
function(dressup_add_web_checks)
    set(gtest /usr/src/googletest/googletest)
    if(NOT EXISTS ${gtest}/src/gtest-all.cc)
        return()
    endif()
    add_library(web_gtest STATIC ${gtest}/src/gtest-all.cc ${gtest}/src/gtest_main.cc)
    target_include_directories(web_gtest SYSTEM PUBLIC ${gtest}/include PRIVATE ${gtest})
    add_executable(web_pixel_rows_check ${PROJECT_SOURCE_DIR}/tests/platform/render/PixelRowsTest.cpp)
    target_include_directories(web_pixel_rows_check PRIVATE ${PROJECT_SOURCE_DIR}/tests/support
        ${PROJECT_SOURCE_DIR}/tests/platform/render)
    target_link_libraries(web_pixel_rows_check PRIVATE web_gtest platform_render)
    target_link_options(web_pixel_rows_check PRIVATE -sENVIRONMENT=node,worker -sEXIT_RUNTIME=1
        -sPROXY_TO_PTHREAD=1 -sPTHREAD_POOL_SIZE=8 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB)
endfunction()
