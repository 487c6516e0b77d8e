# cmake -DDATA_DIR=... -DRUN_DIR=... -DZIPPACK=... -DDATAGEN=... -DGENERATED_DIR=...
#       -DFOLDERS=<folder>,<folder>... -P PackArchives.cmake
# Generates the demo data, then packs each folder of data/ with its
# generated files into <folder>.zip in the run folder. The generated music
# and mosaic grids are not packed: the game reads them loose from the run
# folder.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${GENERATED_DIR}")
execute_process(COMMAND "${DATAGEN}" "${GENERATED_DIR}" RESULT_VARIABLE RESULT)
if(NOT RESULT EQUAL 0)
  message(FATAL_ERROR "Generating the demo data failed")
endif()

file(MAKE_DIRECTORY "${RUN_DIR}")
file(REMOVE_RECURSE "${RUN_DIR}/Music")
file(COPY "${GENERATED_DIR}/Music" DESTINATION "${RUN_DIR}")
# So are the menus' mosaic grids, beside the menu scripts.
file(COPY "${GENERATED_DIR}/Scripts" DESTINATION "${RUN_DIR}")
string(REPLACE "," ";" FOLDERS "${FOLDERS}")
foreach(FOLDER IN LISTS FOLDERS)
  # A loose folder of the archive's name would override its entries.
  file(REMOVE_RECURSE "${RUN_DIR}/${FOLDER}")
  execute_process(
    COMMAND "${ZIPPACK}" "${RUN_DIR}/${FOLDER}.zip" "${DATA_DIR}/${FOLDER}" "${GENERATED_DIR}/${FOLDER}"
    RESULT_VARIABLE RESULT)
  if(NOT RESULT EQUAL 0)
    message(FATAL_ERROR "Packing ${FOLDER}.zip failed")
  endif()
endforeach()
