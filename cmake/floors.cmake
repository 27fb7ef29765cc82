# The floors of a sealed layer, as its build (eng_add_layer) and the include check of the layers
# (tests/layers/check_includes.cmake) both read them: which folders of the layer one folder sees.
# A folder named in ABOVE sees every folder of ALL; one named in BASE (lowest first) the base
# folders before it and itself; any other itself and the whole base. The names only need to match
# between the arguments (paths from the source root, or plain folder names).
function(eng_floor_seen out folder)
  cmake_parse_arguments(F "" "" "ALL;BASE;ABOVE" ${ARGN})
  list(FIND F_BASE ${folder} at)
  list(FIND F_ABOVE ${folder} above)
  if(above GREATER -1)
    set(seen ${F_ALL})
  elseif(at GREATER -1)
    list(SUBLIST F_BASE 0 ${at} seen)
    list(APPEND seen ${folder})
  else()
    set(seen ${folder} ${F_BASE})
  endif()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()
