# Stages the run folder: the text data is copied as it is, and the three
# binary folders, with what tools/datagen generates, are packed into
# store-only archives, so that the game reads them the way it will read any
# shipped data. Every step declares what it writes and what it reads, so a
# build with nothing changed runs none of them.
set(ARCHIVED_FOLDERS Graphics Meshes Sounds)
set(DATA_DIR "${CMAKE_SOURCE_DIR}/data")

file(GLOB_RECURSE DATA_FILES CONFIGURE_DEPENDS RELATIVE "${DATA_DIR}" "${DATA_DIR}/*")
set(STAGED_FILES)
set(ARCHIVED_FILES)
foreach(FILE IN LISTS DATA_FILES)
  string(REGEX MATCH "^[^/]+" TOP "${FILE}")
  set(SOURCE "${DATA_DIR}/${FILE}")
  set(STAGED "${GAME_RUN_DIR}/${FILE}")
  if(TOP IN_LIST ARCHIVED_FOLDERS)
    list(APPEND ARCHIVED_FILES "${SOURCE}")
  elseif(FILE STREQUAL "config.ini")
    # The game rewrites its configuration at exit: a rebuild keeps the
    # player's settings rather than restoring the shipped ones.
    add_custom_command(OUTPUT "${STAGED}"
      COMMAND "${CMAKE_COMMAND}" -DSOURCE=${SOURCE} -DSTAGED=${STAGED} -P "${CMAKE_SOURCE_DIR}/cmake/StageConfig.cmake"
      DEPENDS "${SOURCE}" "${CMAKE_SOURCE_DIR}/cmake/StageConfig.cmake"
      VERBATIM)
    list(APPEND STAGED_FILES "${STAGED}")
  else()
    add_custom_command(OUTPUT "${STAGED}"
      COMMAND "${CMAKE_COMMAND}" -E copy "${SOURCE}" "${STAGED}"
      DEPENDS "${SOURCE}"
      VERBATIM)
    list(APPEND STAGED_FILES "${STAGED}")
  endif()
endforeach()

set(ARCHIVES)
list(JOIN ARCHIVED_FOLDERS "," FOLDER_LIST)
foreach(FOLDER IN LISTS ARCHIVED_FOLDERS)
  list(APPEND ARCHIVES "${GAME_RUN_DIR}/${FOLDER}.zip")
endforeach()
# The demo music lies loose beside the archives.
set(MUSIC_FILES "${GAME_RUN_DIR}/Music/evening.mp3" "${GAME_RUN_DIR}/Music/night.wma"
  # and so do the menus' mosaic grids.
  "${GAME_RUN_DIR}/Scripts/Menus/img/main.qm" "${GAME_RUN_DIR}/Scripts/Menus/img/loading.qm")
add_custom_command(OUTPUT ${ARCHIVES} ${MUSIC_FILES}
  COMMAND "${CMAKE_COMMAND}"
          -DDATA_DIR=${DATA_DIR}
          -DRUN_DIR=${GAME_RUN_DIR}
          -DZIPPACK=$<TARGET_FILE:zippack>
          -DDATAGEN=$<TARGET_FILE:datagen>
          -DGENERATED_DIR=${CMAKE_BINARY_DIR}/generated
          -DFOLDERS=${FOLDER_LIST}
          -P "${CMAKE_SOURCE_DIR}/cmake/PackArchives.cmake"
  DEPENDS ${ARCHIVED_FILES} zippack datagen "${CMAKE_SOURCE_DIR}/cmake/PackArchives.cmake"
  COMMENT "Packing the archives of the run folder"
  VERBATIM)

add_custom_target(stage ALL DEPENDS ${STAGED_FILES} ${ARCHIVES} ${MUSIC_FILES})
