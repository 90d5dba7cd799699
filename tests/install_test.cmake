# Installs the build into a fresh prefix and runs the installed guide through its level page:
# its output must be the built guide's, both programs must sit under their installed names with
# their manual pages, and the README in the documentation folder.
# Run by CTest with BUILD_DIR, PREFIX, BUILT_GUIDE, GAMESDIR, MANDIR, DOCDIR, GAME and GUIDE set.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(file "${GAMESDIR}/${GAME}" "${GAMESDIR}/${GUIDE}" "${MANDIR}/man6/${GAME}.6"
             "${MANDIR}/man6/${GUIDE}.6" "${DOCDIR}/README.md" "${DOCDIR}/docs/developers.md")
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
# Nothing under the build folder's names.
foreach(file "${GAMESDIR}/game" "${GAMESDIR}/guide" "bin/game" "bin/guide")
  if(EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "installed under the build folder's name: ${file}")
  endif()
endforeach()

# The level page, then the end of the input ends the guide at its key wait.
set(answers "${PREFIX}/answers.txt")
file(WRITE "${answers}" "4\n")
foreach(which built installed)
  if(which STREQUAL "built")
    set(program "${BUILT_GUIDE}")
  else()
    set(program "${PREFIX}/${GAMESDIR}/${GUIDE}")
  endif()
  execute_process(COMMAND "${program}" INPUT_FILE "${answers}" OUTPUT_VARIABLE output_${which}
                  RESULT_VARIABLE status_${which} TIMEOUT 30)
  if(NOT status_${which} EQUAL 0)
    message(FATAL_ERROR "the ${which} guide ended with ${status_${which}}")
  endif()
endforeach()
string(FIND "${output_installed}" "What would you like to see?" menu_at)
string(FIND "${output_installed}" "Level: 100 = 602179 EXP" last_level_at)
if(NOT menu_at EQUAL 0 OR last_level_at EQUAL -1)
  message(FATAL_ERROR "the installed guide printed:\n${output_installed}")
endif()
if(NOT output_installed STREQUAL output_built)
  message(FATAL_ERROR "the installed guide printed otherwise than the built one")
endif()

# The installed game tells its installed name.
execute_process(COMMAND "${PREFIX}/${GAMESDIR}/${GAME}" --version OUTPUT_VARIABLE version
                RESULT_VARIABLE status TIMEOUT 30)
if(NOT status EQUAL 0 OR NOT version MATCHES "^${GAME} [0-9]")
  message(FATAL_ERROR "the installed ${GAME} --version ended with ${status}:\n${version}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
