# Writes the index of what the game may read, so that it never lists a folder at run time (an
# APK's assets cannot be listed, and need not be):
#   cmake -DCONTENT=<content dir> -DASSETS=<assets dir> -DOUT=<file> -P WriteFileIndex.cmake
# {"scenes": [names], "templates": [names], "anim": [names], "assets": [paths under ASSETS]}
function(draug_names out dir)
  file(GLOB files RELATIVE ${dir} ${dir}/*.json)
  list(SORT files)
  set(names)
  foreach(f IN LISTS files)
    string(REGEX REPLACE "\\.json$" "" n "${f}")
    list(APPEND names "\"${n}\"")
  endforeach()
  list(JOIN names ", " joined)
  set(${out} "[${joined}]" PARENT_SCOPE)
endfunction()

draug_names(scenes ${CONTENT}/scenes)
draug_names(templates ${CONTENT}/templates)
draug_names(anim ${CONTENT}/anim)
file(GLOB_RECURSE asset_files RELATIVE ${ASSETS} ${ASSETS}/*)
list(FILTER asset_files EXCLUDE REGEX "^index\\.json$")
list(SORT asset_files)
set(quoted)
foreach(f IN LISTS asset_files)
  list(APPEND quoted "\"${f}\"")
endforeach()
list(JOIN quoted ",\n  " assets)
set(text "{\"scenes\": ${scenes},\n \"templates\": ${templates},\n \"anim\": ${anim},\n \"assets\": [\n  ${assets}]}\n")
# Rewritten only when it changes, so nothing that depends on it rebuilds for nothing.
file(WRITE ${OUT}.tmp "${text}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
