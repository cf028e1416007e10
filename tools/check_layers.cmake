# Refuses every include that runs up a layer. From the ground up the layers
# are tablebase, board, notation, eval, book, search, frontend, then tools and
# fuzz side by side; a file may include its own layer and those below it.
# tests/ is not scanned. An include is resolved against the including file's
# folder first, then the tree's root; one found in neither is a system or
# library header.
# usage: cmake -DROOT=<source tree> -P tools/check_layers.cmake
if(NOT DEFINED ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P check_layers.cmake")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

set(layers tablebase board notation eval book search frontend tools fuzz)
set(rank 0)
foreach(layer ${layers})
  set(rank_${layer} ${rank})
  if(NOT layer STREQUAL "tools")  # fuzz stands beside tools
    math(EXPR rank "${rank} + 1")
  endif()
endforeach()

set(scanned 0)
set(faults 0)
foreach(layer ${layers})
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${ROOT}"
       "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.hpp" "${ROOT}/${layer}/*.cpp" "${ROOT}/${layer}/*.cc")
  list(SORT files)
  foreach(file ${files})
    math(EXPR scanned "${scanned} + 1")
    get_filename_component(folder "${ROOT}/${file}" DIRECTORY)
    file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*$" "\\1" included "${line}")
      if(EXISTS "${folder}/${included}")
        get_filename_component(target "${folder}/${included}" ABSOLUTE)
      elseif(EXISTS "${ROOT}/${included}")
        get_filename_component(target "${ROOT}/${included}" ABSOLUTE)
      else()
        continue()
      endif()
      file(RELATIVE_PATH from_root "${ROOT}" "${target}")
      string(REGEX MATCH "^[^/]+" top "${from_root}")
      if(DEFINED rank_${top} AND rank_${top} GREATER rank_${layer})
        message("${file}: includes ${included} (${top} is above ${layer})")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(scanned EQUAL 0)
  message(FATAL_ERROR "no source file under ${ROOT}")
endif()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) run up a layer")
endif()
message("${scanned} files, no include runs up a layer")
