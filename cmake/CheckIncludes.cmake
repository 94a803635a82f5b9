# SPDX-License-Identifier: Apache-2.0
# Fails, naming each place, when a source file includes a path with "..":
# a quoted include is looked up beside its file first, and a path that
# climbs out of its folder would step around the include roots that keep
# the layers. Run as: cmake -DSOURCE_DIR=<root> -P CheckIncludes.cmake
set(folders app bench cli dialplan fileio generate model tests ui)
set(found "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
  foreach(path IN LISTS files)
    file(STRINGS ${path} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\./")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH name ${SOURCE_DIR} ${path})
      string(APPEND found "\n  ${name}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Includes that climb out of their folder:${found}")
endif()
