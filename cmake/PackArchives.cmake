# cmake -DDATA_DIR=... -DRUN_DIR=... -DZIPPACK=... -DDATAGEN=... -DGENERATED_DIR=...
#       -P StageRunFolder.cmake
cmake_minimum_required(VERSION 3.25)
set(ARCHIVED_FOLDERS Graphics Meshes Sounds)

file(MAKE_DIRECTORY "${RUN_DIR}")
file(GLOB ENTRIES RELATIVE "${DATA_DIR}" "${DATA_DIR}/*")
foreach(ENTRY IN LISTS ENTRIES)
  if(ENTRY IN_LIST ARCHIVED_FOLDERS)
    continue()
  endif()
  # The game rewrites its configuration at exit: a rebuild keeps the
  # player's settings rather than restoring the shipped ones.
  if(ENTRY STREQUAL "config.ini" AND EXISTS "${RUN_DIR}/config.ini")
    continue()
  endif()
  file(COPY "${DATA_DIR}/${ENTRY}" DESTINATION "${RUN_DIR}")
endforeach()

file(REMOVE_RECURSE "${GENERATED_DIR}")
execute_process(COMMAND "${DATAGEN}" "${GENERATED_DIR}" RESULT_VARIABLE RESULT)
if(NOT RESULT EQUAL 0)
  message(FATAL_ERROR "Generating the demo data failed")
endif()

foreach(FOLDER IN LISTS ARCHIVED_FOLDERS)
  # A loose folder of the archive's name would override its entries.
  file(REMOVE_RECURSE "${RUN_DIR}/${FOLDER}")
  execute_process(
    COMMAND "${ZIPPACK}" "${RUN_DIR}/${FOLDER}.zip" "${DATA_DIR}/${FOLDER}" "${GENERATED_DIR}/${FOLDER}"
    RESULT_VARIABLE RESULT)
  if(NOT RESULT EQUAL 0)
    message(FATAL_ERROR "Packing ${FOLDER}.zip failed")
  endif()
endforeach()
