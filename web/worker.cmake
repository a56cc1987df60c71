# worker.cmake -- writes SITE/sw.js from sw.js.in once the site's files are
# built: the list of files to keep, and a cache name made from their
# contents, so that any change to any of them makes a new cache.
# Usage: cmake -DSOURCE=web/ -DSITE=site/ -DFILES=a,b,... -P worker.cmake
string(REPLACE "," ";" FILES "${FILES}")
set(sums)
set(list "'./'")
foreach(file ${FILES})
  file(SHA256 ${SITE}/${file} sum)
  string(APPEND sums "${file} ${sum}\n")
  string(APPEND list ", '${file}'")
endforeach()
string(SHA256 content "${sums}")
string(SUBSTRING ${content} 0 16 CONTENT)
set(FILES ${list})
configure_file(${SOURCE}/sw.js.in ${SITE}/sw.js @ONLY)
