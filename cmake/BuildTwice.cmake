# cmake -DDATA_DIR=... -DZIPPACK=... -DDATAGEN=... -DWORK_DIR=... -DFOLDERS=<folder>,<folder>...
#       -P BuildTwice.cmake
# Generates and packs the demo data twice, as two builds would, into two
# folders under WORK_DIR, and fails unless both hold the same files with the
# same bytes: archives, music and grids alike. A player's download and a
# rebuilt one must not differ by a time stamp, an uninitialised byte or the
# order a folder happened to list its files in.
cmake_minimum_required(VERSION 3.25)

foreach(BUILD first second)
  execute_process(
    COMMAND "${CMAKE_COMMAND}"
            -DDATA_DIR=${DATA_DIR}
            -DRUN_DIR=${WORK_DIR}/${BUILD}/run
            -DZIPPACK=${ZIPPACK}
            -DDATAGEN=${DATAGEN}
            -DGENERATED_DIR=${WORK_DIR}/${BUILD}/generated
            -DFOLDERS=${FOLDERS}
            -P "${CMAKE_CURRENT_LIST_DIR}/PackArchives.cmake"
    RESULT_VARIABLE RESULT)
  if(NOT RESULT EQUAL 0)
    message(FATAL_ERROR "The ${BUILD} build of the demo data failed")
  endif()
  # An archive's DOS time stamp counts in steps of two seconds: the second
  # build comes at another one.
  if(BUILD STREQUAL "first")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 2)
  endif()
endforeach()

file(GLOB_RECURSE FIRST_FILES LIST_DIRECTORIES false RELATIVE "${WORK_DIR}/first" "${WORK_DIR}/first/*")
file(GLOB_RECURSE SECOND_FILES LIST_DIRECTORIES false RELATIVE "${WORK_DIR}/second" "${WORK_DIR}/second/*")
list(SORT FIRST_FILES)
list(SORT SECOND_FILES)
if(NOT FIRST_FILES STREQUAL SECOND_FILES)
  message(FATAL_ERROR "The two builds made different files:\n${FIRST_FILES}\nagainst\n${SECOND_FILES}")
endif()
list(LENGTH FIRST_FILES COUNT)
if(COUNT EQUAL 0)
  message(FATAL_ERROR "The builds made no files")
endif()
set(DIFFERENT)
foreach(FILE IN LISTS FIRST_FILES)
  file(SHA256 "${WORK_DIR}/first/${FILE}" FIRST_HASH)
  file(SHA256 "${WORK_DIR}/second/${FILE}" SECOND_HASH)
  if(NOT FIRST_HASH STREQUAL SECOND_HASH)
    list(APPEND DIFFERENT "${FILE}")
  endif()
endforeach()
if(DIFFERENT)
  message(FATAL_ERROR "The two builds made different bytes in: ${DIFFERENT}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "Both builds made the same ${COUNT} files")
