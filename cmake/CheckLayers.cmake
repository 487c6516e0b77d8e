# The game's areas as a build fact: each folder of the source tree sits in
# one layer, and a file may include headers of its own layer and the layers
# below it, never of one above. Run as a test:
#   cmake -DSOURCE_DIR=<folder of the areas> -P CheckLayers.cmake
# Fails listing every include that reaches up, and every folder that has no
# place in the order.

# Lowest first; the areas of one entry are peers. Areas that do not exist
# yet have their place already, so that their first file is checked.
set(LAYERS
  "platform"
  "core"
  "display input sound"
  "events graphics Interpolators"
  "particles"
  "world"
  "actors ai"
  "ui"
  "app")

# Includes that reach up all the same, as "<file or folder/> -> <header>".
set(ALLOWED_UPWARD
  # The platform layer's own interfaces are written in the game's sized
  # number types and release their objects with its helper. Both headers
  # are leaves that include nothing of the game.
  "platform/ -> core/Types.h"
  "platform/ -> core/ReleaseAndForget.h")

if(NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "SOURCE_DIR must name the folder of the areas")
endif()

set(RANK 0)
foreach(ENTRY IN LISTS LAYERS)
  string(REPLACE " " ";" PEERS "${ENTRY}")
  foreach(AREA IN LISTS PEERS)
    set(RANK_OF_${AREA} ${RANK})
  endforeach()
  math(EXPR RANK "${RANK} + 1")
endforeach()

function(is_allowed FILE HEADER RESULT)
  foreach(ENTRY IN LISTS ALLOWED_UPWARD)
    string(REGEX MATCH "^(.+) -> (.+)$" PAIR "${ENTRY}")
    string(FIND "${FILE}" "${CMAKE_MATCH_1}" AT)
    if(AT EQUAL 0 AND HEADER STREQUAL CMAKE_MATCH_2)
      set(${RESULT} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${RESULT} FALSE PARENT_SCOPE)
endfunction()

# The header an include names, relative to SOURCE_DIR: one beside the file
# is found first, as the compiler finds it; otherwise the name as it stands.
function(included_header FILE INCLUDE RESULT)
  get_filename_component(DIR "${SOURCE_DIR}/${FILE}" DIRECTORY)
  get_filename_component(BESIDE "${DIR}/${INCLUDE}" ABSOLUTE)
  if(EXISTS "${BESIDE}")
    file(RELATIVE_PATH HEADER "${SOURCE_DIR}" "${BESIDE}")
  elseif(INCLUDE MATCHES "^\\.\\./")
    # Up and out of a folder whose header is not there (yet): still where
    # the path leads.
    file(RELATIVE_PATH HEADER "${SOURCE_DIR}" "${BESIDE}")
  else()
    set(HEADER "${INCLUDE}")
  endif()
  set(${RESULT} "${HEADER}" PARENT_SCOPE)
endfunction()

set(FAILURES)
file(GLOB_RECURSE FILES RELATIVE "${SOURCE_DIR}"
  "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.hpp" "${SOURCE_DIR}/*.inl" "${SOURCE_DIR}/*.cpp")
list(SORT FILES)
foreach(FILE IN LISTS FILES)
  string(REGEX MATCH "^[^/]+" AREA "${FILE}")
  if(AREA STREQUAL FILE)
    list(APPEND FAILURES "${FILE} lies in no area")
    continue()
  endif()
  if(NOT DEFINED RANK_OF_${AREA})
    list(APPEND FAILURES "${FILE}: the area ${AREA} has no place in the layer order")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${FILE}" INCLUDES REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(LINE IN LISTS INCLUDES)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" INCLUDE "${LINE}")
    included_header("${FILE}" "${INCLUDE}" HEADER)
    string(REGEX MATCH "^[^/]+" INCLUDED_AREA "${HEADER}")
    # A header of no area is a library's.
    if(INCLUDED_AREA STREQUAL HEADER OR NOT DEFINED RANK_OF_${INCLUDED_AREA})
      continue()
    endif()
    if(RANK_OF_${INCLUDED_AREA} GREATER RANK_OF_${AREA})
      is_allowed("${FILE}" "${HEADER}" ALLOWED)
      if(NOT ALLOWED)
        list(APPEND FAILURES "${FILE} includes ${HEADER}: ${AREA} sits below ${INCLUDED_AREA}")
      endif()
    endif()
  endforeach()
endforeach()

if(FAILURES)
  list(LENGTH FAILURES COUNT)
  list(JOIN FAILURES "\n  " TEXT)
  string(REPLACE " " ", " ORDER "${LAYERS}")
  string(REPLACE ";" " < " ORDER "${ORDER}")
  message(FATAL_ERROR "The layer order is broken (${COUNT}):\n  ${TEXT}\n"
    "A file may include headers of its own layer and those below it, in this order:\n  ${ORDER}")
endif()
list(LENGTH FILES COUNT)
message(STATUS "${COUNT} files keep to the layer order")
