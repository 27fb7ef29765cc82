# The linker. Every test binary links every layer, so links are a large share of a build: mold or
# lld (scripts/setup.sh installs mold) link several times faster than GNU ld and with a fraction of
# its memory. ENG_LINKER picks one by name; "auto" takes the first the compiler accepts, and the
# compiler's default when none is there.
set(ENG_LINKER auto CACHE STRING "Linker for -fuse-ld (auto, mold, lld, gold or default)")
set_property(CACHE ENG_LINKER PROPERTY STRINGS auto mold lld gold default)
include(CheckLinkerFlag)

if(ENG_LINKER STREQUAL "auto")
  set(candidates mold lld)
elseif(ENG_LINKER STREQUAL "default")
  set(candidates "")
else()
  set(candidates ${ENG_LINKER})
endif()
set(ENG_LINKER_USED default)
foreach(l ${candidates})
  # Checked on every configure, so a linker installed since is taken and one removed is not.
  unset(ENG_LINKER_HAS_${l} CACHE)
  check_linker_flag(CXX "-fuse-ld=${l}" ENG_LINKER_HAS_${l})
  if(ENG_LINKER_HAS_${l})
    set(ENG_LINKER_USED ${l})
    add_link_options(-fuse-ld=${l})
    break()
  endif()
endforeach()
if(NOT ENG_LINKER STREQUAL "auto" AND NOT ENG_LINKER STREQUAL "default"
   AND ENG_LINKER_USED STREQUAL "default")
  message(WARNING "ENG_LINKER=${ENG_LINKER}: the compiler does not take -fuse-ld=${ENG_LINKER}; "
                  "linking with its default linker")
endif()
message(STATUS "Linker: ${ENG_LINKER_USED}")
