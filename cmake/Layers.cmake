# SPDX-License-Identifier: Apache-2.0
# The layering of the source folders, kept by the build: each target gets an
# include root of its own that links only the folders it may include, so an
# include of a folder above it does not compile. An include path with ".."
# would step around the roots; CheckIncludes.cmake refuses those.
#
#   model <- generate                        the pure core
#   model <- dialplan/engine                 the digit-map engine
#   dialplan/plans: generate, engine         plans the engine is fed
#   dialplan/checks, questions, answers      each on those before it
#   fileio                                   files through QtCore, the calendar
#   cli: the core and fileio                 routelark-gen
#   ui/a11y                                  what screen readers and the eye need
#   ui/toolkit: a11y                         the handle toolkit over Qt Widgets
#   ui/tools: the core, fileio, a11y         the plain-Qt tool windows
#   ui/form: the core, fileio, toolkit, tools
#   app: the form, the toolkit and fileio (the form state names what it remembers)
function(routelark_sees target)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  foreach(folder IN LISTS ARGN)
    if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder})
      message(FATAL_ERROR "${target} sees ${folder}, which is no folder")
    endif()
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE ${root})
endfunction()
