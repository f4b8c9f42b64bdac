# Fails when a file includes what its folder must not reach. Qt stays out of the core; below
# that, each rule keeps an arrow from running back up or sideways:
#   folder (under src/)   prefixes of includes it must not use
set(rules
  "raster|document/,view/,tools/,app/,dialogs/,cli/"
  "document|view/,tools/,app/,dialogs/,cli/"
  "document/io|document/gif/,document/export/,document/import/,document/recovery/"
  "document/gif|document/export/,document/import/,document/recovery/"
  "document/export|document/recovery/,document/import/"
  "document/import|document/recovery/"
  "view|tools/,app/,dialogs/,cli/"
  "view/ports|view/history/,view/timeline/,view/preview/,view/exchange/"
  "tools|app/,dialogs/,cli/")
file(GLOB_RECURSE files ${ROOT}/raster/* ${ROOT}/document/* ${ROOT}/view/* ${ROOT}/tools/*)
set(bad "")
foreach(f IN LISTS files)
  file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|qt)")
  if(hits)
    list(APPEND bad "${f}: ${hits}")
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "Qt reached the core:\n${bad}")
endif()
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 forbidden)
  string(REPLACE "," ";" forbidden "${forbidden}")
  file(GLOB_RECURSE folder_files ${ROOT}/${folder}/*)
  foreach(f IN LISTS folder_files)
    foreach(prefix IN LISTS forbidden)
      file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*\"${prefix}")
      if(hits)
        list(APPEND bad "${f} (${folder}/ must not include ${prefix}): ${hits}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(bad)
  string(REPLACE ";" "\n" bad "${bad}")
  message(FATAL_ERROR "Layer boundaries crossed:\n${bad}")
endif()
