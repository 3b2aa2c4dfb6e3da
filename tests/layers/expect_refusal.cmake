# Runs the include check on a tree with includes that point the wrong way and
# passes only when the check fails, naming each of them.
#   cmake -DSOURCE_DIR=DIR -DCHECK=check_includes.cmake -P expect_refusal.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(said "${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "The include check passed a model that includes the chart and SDL:\n${said}")
endif()
foreach(expected
    [[model/upward.h: #include "chart/draw_chart.h" points from model to chart]]
    [[model/upward.h: #include <SDL.h> belongs to platform/sdl, not to model]])
  string(FIND "${said}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The include check did not name: ${expected}\nIt said:\n${said}")
  endif()
endforeach()
string(FIND "${said}" "chart/draw_chart.h: #include" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "The include check refused the chart's include of the model:\n${said}")
endif()
