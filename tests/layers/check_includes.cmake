# Builds each include probe of the layering table and checks the outcome: a probe marked "sees"
# must compile; one marked "blind" must fail because its header is not found, and nothing else.
# Run by CTest as: cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DPROBES=name|layer|header|expect;... -P
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/floors.cmake)

set(failures "")
foreach(row ${PROBES})
  string(REPLACE "|" ";" f "${row}")
  list(GET f 0 target)
  list(GET f 1 layer)
  list(GET f 2 header)
  list(GET f 3 expect)
  # A probe of a header that does not exist would fail for the wrong reason.
  if(NOT EXISTS ${SOURCE_DIR}/${header} AND NOT EXISTS ${SOURCE_DIR}/tests/${header})
    list(APPEND failures "${layer} -> ${header}: the probed header does not exist")
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${target}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect STREQUAL "sees")
    if(NOT rc EQUAL 0)
      list(APPEND failures "${layer} should see ${header} but the probe failed:\n${out}")
    endif()
  else()
    # GCC: "<header>: No such file or directory"; Clang: "'<header>' file not found".
    string(FIND "${out}" "${header}: No such file" missing)
    if(missing EQUAL -1)
      string(FIND "${out}" "'${header}' file not found" missing)
    endif()
    if(rc EQUAL 0)
      list(APPEND failures "${layer} sees ${header}, against the direction of the layers")
    elseif(missing EQUAL -1)
      list(APPEND failures "${layer} -> ${header} failed for another reason than a missing header:\n${out}")
    endif()
  endif()
  message(STATUS "${layer} ${expect} ${header}")
endforeach()

# Adds a failure for every include line of `files` whose path starts with `prefix`.
function(forbid_includes prefix why)
  foreach(s ${ARGN})
    file(STRINGS ${s} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"${prefix}")
    if(lines)
      file(RELATIVE_PATH rel ${SOURCE_DIR} ${s})
      list(APPEND failures "${rel}: ${lines}: ${why}")
    endif()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# A path that climbs out of its directory reaches past the include views.
file(GLOB_RECURSE sources ${SOURCE_DIR}/engine/*.h ${SOURCE_DIR}/engine/*.cpp ${SOURCE_DIR}/framework/*.h
     ${SOURCE_DIR}/framework/*.cpp ${SOURCE_DIR}/minigames/*.h ${SOURCE_DIR}/minigames/*.cpp
     ${SOURCE_DIR}/lessons/*.h ${SOURCE_DIR}/lessons/*.cpp ${SOURCE_DIR}/game/*.h ${SOURCE_DIR}/game/*.cpp)
forbid_includes("\\.\\./" "include by a path from the source root, not by ../" ${sources})

# A game folder includes no other game's folder, in headers too (a header that only the layers
# above include is built with their wider view): what two games share is a kit.
foreach(kind puzzle runner)
  file(GLOB games LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR}/minigames/${kind} ${SOURCE_DIR}/minigames/${kind}/*)
  foreach(g ${games})
    if(NOT IS_DIRECTORY ${SOURCE_DIR}/minigames/${kind}/${g})
      continue()
    endif()
    file(GLOB_RECURSE game_sources ${SOURCE_DIR}/minigames/${kind}/${g}/*.h ${SOURCE_DIR}/minigames/${kind}/${g}/*.cpp)
    foreach(s ${game_sources})
      file(STRINGS ${s} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"minigames/(puzzle|runner)/")
      foreach(l ${lines})
        if(NOT l MATCHES "\"minigames/${kind}/${g}/")
          file(RELATIVE_PATH rel ${SOURCE_DIR} ${s})
          list(APPEND failures "${rel}: ${l}: a game includes another game's folder (what two games share goes into a kit)")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

# The kits' floors, in headers too: a base kit (KIT_BASE, lowest first) includes only the base kits
# before it, a family kit only itself and the base, the kit samples (KIT_ABOVE) any kit; no kit
# includes a game. What two family kits share goes into the base.
file(GLOB kit_dirs LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR}/minigames/kits ${SOURCE_DIR}/minigames/kits/*)
foreach(k ${kit_dirs})
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/minigames/kits/${k})
    continue()
  endif()
  eng_floor_seen(seen ${k} ALL ${kit_dirs} BASE ${KIT_BASE} ABOVE ${KIT_ABOVE})
  if(k IN_LIST KIT_ABOVE)
    set(why "the kit samples see the kits, no game")
  elseif(k IN_LIST KIT_BASE)
    set(why "a base kit includes only the base kits below it")
  else()
    set(why "a family kit includes only itself and the base kits (what two family kits share goes into the base)")
  endif()
  file(GLOB_RECURSE kit_sources ${SOURCE_DIR}/minigames/kits/${k}/*.h ${SOURCE_DIR}/minigames/kits/${k}/*.cpp)
  foreach(s ${kit_sources})
    file(STRINGS ${s} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"minigames/")
    foreach(l ${lines})
      string(REGEX MATCH "\"minigames/kits/([^/\"]+)/" kit_include "${l}")
      if(kit_include)
        list(FIND seen ${CMAKE_MATCH_1} ok)
      else()
        set(ok -1)
      endif()
      if(ok EQUAL -1)
        file(RELATIVE_PATH rel ${SOURCE_DIR} ${s})
        list(APPEND failures "${rel}: ${l}: ${why}")
      endif()
    endforeach()
  endforeach()
endforeach()

# Inside the engine includes point down one order of its modules, lowest first: a module includes
# its own files and those of the modules before it, never one after it. The app is on top (the
# modules and the platform are handed a ModuleContext or a PlatformConfig instead); the scene model
# sits below its file format (engine/data), which the app hands to the world. A new module takes
# its place in this list.
set(engine_modules core time input text store services routine scene data tween audio render physics ui anim
    platform app)
file(GLOB engine_dirs LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR}/engine ${SOURCE_DIR}/engine/*)
foreach(d ${engine_dirs})
  if(IS_DIRECTORY ${SOURCE_DIR}/engine/${d})
    list(FIND engine_modules ${d} at)
    if(at EQUAL -1)
      list(APPEND failures "engine/${d}/ has no place in the engine's module order (tests/layers/check_includes.cmake)")
    endif()
  endif()
endforeach()
set(above ${engine_modules})
foreach(m ${engine_modules})
  list(REMOVE_AT above 0)
  if(NOT above)
    break()
  endif()
  file(GLOB_RECURSE module_sources ${SOURCE_DIR}/engine/${m}/*.h ${SOURCE_DIR}/engine/${m}/*.cpp)
  list(JOIN above "|" alternatives)
  forbid_includes("engine/(${alternatives})/" "engine/${m} sits below it in the engine's module order"
                  ${module_sources})
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
