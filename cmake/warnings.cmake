# The warnings of our own code, as an interface target every target of ours links (code from
# elsewhere, such as the benchmark peers, keeps its own). ENG_WERROR makes them errors; CI sets it.
option(ENG_WERROR "Treat warnings in our code as errors" OFF)
add_library(eng_warnings INTERFACE)
target_compile_options(eng_warnings INTERFACE -Wall -Wextra -Wshadow $<$<BOOL:${ENG_WERROR}>:-Werror>)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ 12 reports false -Wrestrict overlaps inside std::string concatenation in optimised builds;
  # designated initialisers name only the fields they set.
  target_compile_options(eng_warnings INTERFACE -Wno-restrict -Wno-missing-field-initializers)
endif()
