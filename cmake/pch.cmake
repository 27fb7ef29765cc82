# Precompiled headers. Nearly every file of ours parses nlohmann/json (the scene headers include it)
# and every test parses GoogleTest: seconds of each file's compile. In Debug builds (the sanitizer
# pass) they are parsed once per build instead, into precompiled headers that every target of ours
# with the same flags reuses. Only headers from elsewhere go in, so a change to one of ours rebuilds
# no more than before. Optimised builds parse them as before: GCC 12 reports its false overflows
# inside libstdc++ code read from a precompiled header (outside one they are muted as code of a
# system header), and -Werror would turn them into failures. ENG_PCH=OFF builds without them.
option(ENG_PCH "Precompile the heavy headers from elsewhere in Debug builds" ON)
if(ENG_PCH AND CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(ENG_PCH_ACTIVE ON)
else()
  set(ENG_PCH_ACTIVE OFF)
endif()

set(ENG_PCH_HEADERS <algorithm> <cmath> <filesystem> <functional> <map> <memory> <string> <vector>
    <nlohmann/json.hpp>)

if(ENG_PCH_ACTIVE AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  # ccache caches a compile that includes a precompiled header only when told that the header's
  # macros and time stamps may be ignored (GCC checks them itself when it loads the header).
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# eng_use_pch(TARGET KIND): TARGET's files see the precompiled header of KIND, made by a target of
# one empty file built with the same flags (GCC takes a precompiled header only then): "code" for
# our libraries and programs, "tests" for the tests, "tests_sdl" for tests that also see SDL (its
# flags define macros).
function(eng_use_pch target kind)
  if(NOT ENG_PCH_ACTIVE)
    return()
  endif()
  set(owner eng_pch_${kind})
  if(NOT TARGET ${owner})
    set(src ${CMAKE_BINARY_DIR}/pch/${owner}.cpp)
    file(CONFIGURE OUTPUT ${src} CONTENT "// The owner of a precompiled header.\n")
    add_library(${owner} OBJECT ${src})
    target_link_libraries(${owner} PRIVATE eng_warnings nlohmann_json::nlohmann_json)
    target_precompile_headers(${owner} PRIVATE ${ENG_PCH_HEADERS})
    if(kind STREQUAL "code" AND ENG_SHARED_LAYERS)
      # Compiled as the shared layers are (GCC takes a precompiled header only with the same -fPIC).
      set_target_properties(${owner} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endif()
    if(kind MATCHES "^tests")
      find_package(GTest REQUIRED)
      target_link_libraries(${owner} PRIVATE GTest::gtest)
      target_precompile_headers(${owner} PRIVATE <gtest/gtest.h>)
    endif()
    if(kind STREQUAL "tests_sdl")
      target_link_libraries(${owner} PRIVATE PkgConfig::SDL2)
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()
