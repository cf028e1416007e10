# The layer check on the fixture tree: it fails, and names each upward
# include (plain and by a path from the file's folder) and nothing else: not
# the includes of a layer's own files or of those below, tools and fuzz of
# each other, a library's header, or anything in tests/.
# usage: cmake -DCHECK=<check_layers.cmake> -DFIXTURE=<tree> -P check_layers_test.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(said "${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with upward includes:\n${said}")
endif()
set(expected
    "tablebase/probe.cpp: includes board/keys.h (board is above tablebase)"
    "board/keys.h: includes search/tables.h (search is above board)"
    "notation/text.cpp: includes eval/score.h (eval is above notation)"
    "book/open.cpp: includes ../search/tables.h (search is above book)")
foreach(line IN LISTS expected)
  string(FIND "${said}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "not named: ${line}\nthe check said:\n${said}")
  endif()
endforeach()
string(REGEX MATCHALL ": includes " named "${said}")
list(LENGTH named count)
list(LENGTH expected wanted)
if(NOT count EQUAL wanted)
  message(FATAL_ERROR "${count} includes named, ${wanted} expected:\n${said}")
endif()
