# Writes the service worker from TEMPLATE into DIR: it keeps FILES (names in DIR, joined by "|"),
# under a name made of their hash, so that each build's files are kept apart.
string(REPLACE "|" ";" FILES "${FILES}")
set(listing "")
set(PAGES_FILES "")
foreach(name ${FILES})
  file(SHA256 ${DIR}/${name} hash)
  string(APPEND listing "${name} ${hash}\n")
  string(APPEND PAGES_FILES "\n  '${name}',")
endforeach()
string(APPEND PAGES_FILES "\n")
string(SHA256 PAGES_BUILD "${listing}")
string(SUBSTRING ${PAGES_BUILD} 0 16 PAGES_BUILD)
configure_file(${TEMPLATE} ${DIR}/worker.js @ONLY)
file(TOUCH ${DIR}/worker.js)  # written or not, it is as new as the files it keeps
