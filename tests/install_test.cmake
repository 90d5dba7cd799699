# Installs the build into a fresh prefix and plays what is installed. Both programs must sit under
# their installed names beside their compressed manual pages, the menu entries, the icon, the
# metadata and the players' documents (the README and the manual it links to, never the
# developers' notes); the installed guide must print what the built one does; the
# installed game must keep its save in the player's data folder, wherever it is started, while
# the built game keeps it in the working directory.
# Run by CTest with SOURCE_DIR, BUILD_DIR, PREFIX, BUILT_GAME, BUILT_GUIDE, GAMESDIR, MANDIR,
# DOCDIR, DATADIR, GAME, GUIDE and VERSION set.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(file "${GAMESDIR}/${GAME}" "${GAMESDIR}/${GUIDE}" "${MANDIR}/man6/${GAME}.6.gz"
             "${MANDIR}/man6/${GUIDE}.6.gz" "${DOCDIR}/README.md" "${DOCDIR}/docs/playing.md"
             "${DOCDIR}/docs/save-file.md" "${DOCDIR}/docs/terminals.md" "${DOCDIR}/docs/game.png"
             "${DOCDIR}/copyright" "${DOCDIR}/changelog.gz"
             "${DATADIR}/applications/${GAME}.desktop" "${DATADIR}/applications/${GUIDE}.desktop"
             "${DATADIR}/metainfo/org.example.ferrowmoor.metainfo.xml"
             "${DATADIR}/icons/hicolor/scalable/apps/ferrowmoor.svg")
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
# Nothing under the build folder's names, no manual page uncompressed, and not the developers'
# notes: the package is for players.
foreach(file "${GAMESDIR}/game" "${GAMESDIR}/guide" "bin/game" "bin/guide"
             "${MANDIR}/man6/${GAME}.6" "${MANDIR}/man6/${GUIDE}.6"
             "${DOCDIR}/docs/developers.md")
  if(EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "installed, and should not be: ${file}")
  endif()
endforeach()
# The installed README's links lead to what is installed beside it, but for the developers'
# notes, which it names as part of the sources.
file(READ "${PREFIX}/${DOCDIR}/README.md" readme)
# A link's target: a relative path in parentheses (a bracket would split CMake's list).
string(REGEX MATCHALL "\\([A-Za-z0-9_./-]+\\.(md|png)[)#]" links "${readme}")
foreach(link ${links})
  string(REGEX REPLACE "^\\(([^)#]+)[)#]$" "\\1" target "${link}")
  if(NOT target STREQUAL "docs/developers.md" AND NOT EXISTS "${PREFIX}/${DOCDIR}/${target}")
    message(FATAL_ERROR "the installed README links ${target}, which is not installed")
  endif()
endforeach()
if(NOT links)
  message(FATAL_ERROR "the installed README links nothing: its links were not found")
endif()
# Compressed as `gzip -n` does: no file name (flag bit 3) and no time (bytes 4 to 7) in the
# header, so that the same page always gives the same bytes.
foreach(file "${MANDIR}/man6/${GAME}.6.gz" "${MANDIR}/man6/${GUIDE}.6.gz" "${DOCDIR}/changelog.gz")
  file(READ "${PREFIX}/${file}" header LIMIT 8 HEX)
  if(NOT header MATCHES "^1f8b08[0-9a-f][0-7]00000000$")
    message(FATAL_ERROR "${file} is not compressed as gzip -n does: ${header}")
  endif()
endforeach()

# The changelog's newest entry is this version's.
file(STRINGS "${SOURCE_DIR}/packaging/debian/changelog" newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^ferrowmoor \\(${VERSION}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog has no entry for ${VERSION} first: ${newest}")
endif()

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

# Plays `program` in the folder `dir` with HOME and XDG_DATA_HOME set as given ("" unsets).
string(ASCII 27 escape)
file(WRITE "${PREFIX}/new-game.txt" "1\nBob\n2\n${escape}1\n2\n")  # name Bob, save, quit
file(WRITE "${PREFIX}/load-game.txt" "2\n")  # load, then the end of the input quits
function(play program input dir home data_home)
  file(MAKE_DIRECTORY "${dir}")
  set(environment HOME=${home})
  if(data_home STREQUAL "")
    list(APPEND environment --unset=XDG_DATA_HOME)
  else()
    list(APPEND environment XDG_DATA_HOME=${data_home})
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${environment} "${program}"
                  INPUT_FILE "${PREFIX}/${input}" WORKING_DIRECTORY "${dir}"
                  OUTPUT_VARIABLE output RESULT_VARIABLE status TIMEOUT 30)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${program} in ${dir} ended with ${status}:\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

# Saved from one folder, loaded from another: the same save, in the data folder, and no
# Save.txt in either folder.
set(game "${PREFIX}/${GAMESDIR}/${GAME}")
set(home "${PREFIX}/home")
foreach(data_home "" "${PREFIX}/data")
  file(REMOVE_RECURSE "${home}" "${PREFIX}/data" "${PREFIX}/one" "${PREFIX}/two")
  file(MAKE_DIRECTORY "${home}")
  if(data_home STREQUAL "")
    set(save "${home}/.local/share/ferrowmoor/Save.txt")
  else()
    set(save "${data_home}/ferrowmoor/Save.txt")
  endif()
  play("${game}" new-game.txt "${PREFIX}/one" "${home}" "${data_home}")
  if(NOT EXISTS "${save}" OR EXISTS "${PREFIX}/one/Save.txt")
    message(FATAL_ERROR "the installed game did not save to ${save}")
  endif()
  file(STRINGS "${save}" name LIMIT_COUNT 1)
  if(NOT name STREQUAL "Bob")
    message(FATAL_ERROR "${save} holds ${name}, not Bob's save")
  endif()
  play("${game}" load-game.txt "${PREFIX}/two" "${home}" "${data_home}")
  if(NOT output MATCHES "Bob\n\nHealth: 10\n" OR EXISTS "${PREFIX}/two/Save.txt")
    message(FATAL_ERROR "the installed game started elsewhere did not load ${save}:\n${output}")
  endif()
endforeach()

# The built game, in the same environment, keeps its save in the working directory.
file(REMOVE_RECURSE "${home}" "${PREFIX}/data" "${PREFIX}/one")
file(MAKE_DIRECTORY "${home}")
play("${BUILT_GAME}" new-game.txt "${PREFIX}/one" "${home}" "${PREFIX}/data")
if(NOT EXISTS "${PREFIX}/one/Save.txt" OR EXISTS "${PREFIX}/data")
  message(FATAL_ERROR "the built game did not save to the working directory")
endif()
file(GLOB left "${home}/*" "${home}/.*")
if(left)
  message(FATAL_ERROR "the built game wrote in the home folder: ${left}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
