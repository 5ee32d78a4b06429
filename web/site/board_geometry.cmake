# Writes OUTPUT (the page's board_geometry.js) from TEMPLATE with the sizes
# that the program itself is built with: the picture's (ScreenWidth,
# ScreenHeight in platform/graph/canvas.h) and the board's cells (BoardSize,
# CellWidth, CellHeight in game/board.h), so that the page never keeps a copy
# of its own.
function(five_board_geometry template output)
  set(sources ${PROJECT_SOURCE_DIR}/platform/graph/canvas.h ${PROJECT_SOURCE_DIR}/game/board.h)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${sources})
  foreach(name ScreenWidth ScreenHeight BoardSize CellWidth CellHeight)
    set(value "")
    foreach(source IN LISTS sources)
      file(STRINGS ${source} line REGEX "^constexpr int[0-9]+_t ${name} = [0-9]+;")
      if(line MATCHES "= ([0-9]+)")
        set(value ${CMAKE_MATCH_1})
      endif()
    endforeach()
    if(value STREQUAL "")
      message(FATAL_ERROR "No \"constexpr ... ${name} = N;\" in ${sources}, where the page's geometry is read")
    endif()
    set(${name} ${value})
  endforeach()
  configure_file(${template} ${output} @ONLY)
endfunction()
