# The tests' own temporary folder (TMPDIR of every test): emptied before a
# run (-DSTEP=prepare), and after the run (-DSTEP=check) it must hold
# nothing: whatever a test left there is named and the check fails.
# usage: cmake -DFOLDER=<folder> -DSTEP=prepare|check -P temporary_folder.cmake
if(STEP STREQUAL "prepare")
  file(REMOVE_RECURSE "${FOLDER}")
  file(MAKE_DIRECTORY "${FOLDER}")
elseif(STEP STREQUAL "check")
  file(GLOB left LIST_DIRECTORIES true RELATIVE "${FOLDER}" "${FOLDER}/*" "${FOLDER}/.*")
  list(REMOVE_ITEM left "." "..")
  if(left)
    list(JOIN left "\n  " names)
    message(FATAL_ERROR "the tests left in ${FOLDER}:\n  ${names}")
  endif()
  message(STATUS "${FOLDER} is empty")
else()
  message(FATAL_ERROR "STEP is prepare or check")
endif()
