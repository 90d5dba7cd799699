# Writes the pages' folder DIR from the built parts in PARTS and the templates in TEMPLATES:
# - each part as stem.HASH.ext, HASH the start of its content's SHA-256, so that a browser's
#   cached copy of a name is always the right one; a template says @name@ for a part's hashed name
#   (@xterm.js@);
# - the manifest, which names the icons, hashed in turn;
# - index.html (the game) and guide.html (the guide) from one template;
# - worker.js, which keeps every file the pages load with its SHA-256, under a name made of them;
# - a .gz and a .br copy beside each text file, for static hosts that send them (NODE runs
#   compress.mjs);
# and removes the hashed files of earlier builds.
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
set(Hash_Length 12)

set(written)  # every file of the folder the pages load, by its name there
set(kept)     # the worker's list: name and SHA-256 of each

function(keep name)
  file(SHA256 ${DIR}/${name} hash)
  set(kept "${kept}\n  ['${name}', '${hash}']," PARENT_SCOPE)
  set(written ${written} ${name} PARENT_SCOPE)
endfunction()

# Copies FROM (a path) to the folder under its hashed name, and sets the variable named as the
# file to that name.
function(hashed from)
  get_filename_component(name ${from} NAME)
  string(REGEX MATCH "^([^.]+)(\\..+)$" _ ${name})
  file(SHA256 ${from} hash)
  string(SUBSTRING ${hash} 0 ${Hash_Length} hash)
  set(to ${CMAKE_MATCH_1}.${hash}${CMAKE_MATCH_2})
  file(COPY_FILE ${from} ${DIR}/${to} ONLY_IF_DIFFERENT)
  keep(${to})
  set(kept "${kept}" PARENT_SCOPE)
  set(written ${written} PARENT_SCOPE)
  set(${name} ${to} PARENT_SCOPE)
endfunction()

foreach(part page.js phone.js page.css xterm.js xterm.css addon-fit.js game.js game.wasm guide.js
             guide.wasm ferrowmoor.svg ferrowmoor-192.png ferrowmoor-512.png)
  hashed(${PARTS}/${part})
endforeach()

configure_file(${TEMPLATES}/ferrowmoor.webmanifest.in ${PARTS}/ferrowmoor.webmanifest @ONLY)
hashed(${PARTS}/ferrowmoor.webmanifest)

# The tab's icon, in each page as a data: URL: a browser fetches a page's icon apart from its own
# cache, so that the service worker's copy would be a second fetch.
file(READ ${PARTS}/ferrowmoor.svg ICON_URL)
foreach(sign % \# \" \n)  # what may not stand as it is in a URL in an attribute
  string(HEX "${sign}" code)
  string(TOUPPER ${code} code)
  string(REPLACE "${sign}" "%${code}" ICON_URL "${ICON_URL}")
endforeach()
set(ICON_URL "data:image/svg+xml,${ICON_URL}")

# The game's page offers its save's buttons from the start, so that nothing moves once it runs.
function(write_page name program title description other_page other_title)
  set(PAGE_PROGRAM ${program})
  set(PAGE_TITLE ${title})
  set(PAGE_DESCRIPTION ${description})
  set(OTHER_PAGE ${other_page})
  set(OTHER_TITLE ${other_title})
  set(PROGRAM_JS ${${program}.js})
  set(PROGRAM_WASM ${${program}.wasm})
  if(program STREQUAL game)
    set(SAVES_HIDDEN "")
  else()
    set(SAVES_HIDDEN " hidden")
  endif()
  configure_file(${TEMPLATES}/page.html.in ${DIR}/${name} @ONLY)
  keep(${name})
  set(kept "${kept}" PARENT_SCOPE)
  set(written ${written} PARENT_SCOPE)
endfunction()
write_page(index.html game "Ferrowmoor"
  "A role-playing game on a moor, played in a terminal: walk, mine, fish, cut wood, cook and keep \
goods in a bank. Plays in the browser, on a phone too, and offline after one visit."
  guide.html "The guide")
write_page(guide.html guide "Ferrowmoor guide"
  "The guide to Ferrowmoor's tables: which logs, fish and ores open at which level, what each \
gives, and the experience every level needs."
  index.html "The game")

string(SHA256 PAGES_BUILD "${kept}")
string(SUBSTRING ${PAGES_BUILD} 0 16 PAGES_BUILD)
set(PAGES_FILES "${kept}\n")
configure_file(${TEMPLATES}/worker.js.in ${DIR}/worker.js @ONLY)
list(APPEND written worker.js)

set(texts)
foreach(name ${written})
  if(NOT name MATCHES "\\.png$")
    list(APPEND texts ${DIR}/${name})
  endif()
endforeach()
execute_process(COMMAND ${NODE} ${TEMPLATES}/compress.mjs ${texts} COMMAND_ERROR_IS_FATAL ANY)
foreach(name ${texts})
  get_filename_component(name ${name} NAME)
  list(APPEND written ${name}.gz ${name}.br)
endforeach()

# What an earlier build left: hashed names no longer in use, and their compressed copies.
file(GLOB present RELATIVE ${DIR} ${DIR}/*.*)
foreach(name ${present})
  if(name MATCHES "^[^.]+\\.[0-9a-f]+\\.[a-z]+(\\.gz|\\.br)?$" AND NOT name IN_LIST written)
    file(REMOVE ${DIR}/${name})
  endif()
endforeach()
file(TOUCH ${DIR}/worker.js)  # written or not, it is as new as the files it keeps
