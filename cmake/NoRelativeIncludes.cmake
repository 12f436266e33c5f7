# Refuses an #include that climbs out of its folder ("../x.h") or names its own
# ("./x.h"): such a path finds a file beside the source whatever include roots its
# layer has, so it would carry one layer into another where the roots cannot see it.
# The build runs it (the zestora_relative_includes target) over every source of the
# tree: cmake -DROOT=<source tree> -DLIST=<file of paths> -DSTAMP=<file> -P NoRelativeIncludes.cmake
file(STRINGS ${LIST} sources)
set(found "")
foreach(source ${sources})
  file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]\\.\\.?/")
  foreach(line ${lines})
    string(STRIP "${line}" line)
    string(APPEND found "  ${source}: ${line}\n")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Includes are named from a layer's include root (\"engine/base/Log.h\"), never "
                      "relative to the file:\n${found}")
endif()
file(TOUCH ${STAMP})
