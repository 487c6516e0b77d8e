# cmake -DSOURCE=... -DSTAGED=... -P StageConfig.cmake
# Copies the shipped config.ini unless the run folder has one: that one is
# the player's. It is touched instead, so that the build sees it up to date.
cmake_minimum_required(VERSION 3.25)
if(EXISTS "${STAGED}")
  file(TOUCH_NOCREATE "${STAGED}")
else()
  file(COPY_FILE "${SOURCE}" "${STAGED}")
endif()
