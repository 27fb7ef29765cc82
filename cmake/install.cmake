# `cmake --install BUILD --prefix DIR`: the executable in DIR/bin, the content (its credits
# included) in DIR/share/alphabet-islands/content. The executable finds that content relative to
# itself, so the installed tree can be moved anywhere.
include(GNUInstallDirs)
set(ENG_INSTALL_CONTENT_DIR "${CMAKE_INSTALL_DATADIR}/alphabet-islands/content")
file(RELATIVE_PATH ENG_INSTALL_CONTENT_REL "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}"
     "${CMAKE_INSTALL_PREFIX}/${ENG_INSTALL_CONTENT_DIR}")
target_compile_definitions(engine_core PRIVATE ENG_INSTALL_CONTENT_REL="${ENG_INSTALL_CONTENT_REL}")

install(TARGETS alphabet_islands RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(ENG_SHARED_LAYERS)
  # Shared layers go beside bin/, found through the executable's run path wherever the tree moves.
  get_property(layers GLOBAL PROPERTY ENG_LAYERS)
  install(TARGETS ${layers} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  set_target_properties(alphabet_islands PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
endif()
# The generator's record of its inputs is not part of the game.
install(DIRECTORY ${ENG_CONTENT_DIR}/ DESTINATION ${ENG_INSTALL_CONTENT_DIR} PATTERN "manifest.json" EXCLUDE)
