# Stages the run folder on every build: the text data is copied as it is and
# the three binary folders are packed into store-only archives, so that the
# game reads them the way it will read any shipped data.
add_custom_target(stage ALL
  COMMAND "${CMAKE_COMMAND}"
          -DDATA_DIR=${CMAKE_SOURCE_DIR}/data
          -DRUN_DIR=${GAME_RUN_DIR}
          -DZIPPACK=$<TARGET_FILE:zippack>
          -DDATAGEN=$<TARGET_FILE:datagen>
          -DGENERATED_DIR=${CMAKE_BINARY_DIR}/generated
          -P "${CMAKE_SOURCE_DIR}/cmake/StageRunFolder.cmake"
  DEPENDS zippack datagen
  COMMENT "Staging the run folder in ${GAME_RUN_DIR}"
  VERBATIM)
