# Holds every #include under SOURCE_DIR to the layers of the house: a folder
# includes only from itself and the layers below it, and only the backends
# (and the programs) include the headers of SDL, Emscripten, libpng or the
# operating system. Fails naming each include that points elsewhere.
#   cmake -DSOURCE_DIR=src -P check_includes.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=DIR -P check_includes.cmake")
endif()
file(REAL_PATH "${SOURCE_DIR}" SOURCE_DIR)

# What each layer may include, besides itself. The backends are layers of
# their own above the platform's shared part, and none includes another.
set(below_text "")
set(below_platform text)
set(below_platform/virtual platform text)
set(below_platform/sdl platform text)
set(below_platform/web platform text)
set(below_model "")
set(below_catalogue text)
set(below_game model catalogue platform text)
set(below_chart game model catalogue platform text)
set(below_dialogs game model catalogue platform text)
set(below_records game model catalogue platform text)
set(below_run chart dialogs records game model catalogue platform text)
set(below_shell run chart dialogs records game model catalogue platform text)
set(below_app shell run chart dialogs records game model catalogue platform platform/virtual platform/sdl
              platform/web text)
set(layers text platform platform/virtual platform/sdl platform/web model catalogue game chart dialogs records
           run shell app)

# System headers that only some layers may include, by the start of their names.
set(system_SDL platform/sdl)
set(system_X11 platform/sdl)
set(system_emscripten platform/web app)
set(system_png platform/virtual)
set(system_unistd platform platform/virtual platform/sdl platform/web app)
set(system_fcntl platform platform/virtual platform/sdl platform/web app)
set(system_sys platform platform/virtual platform/sdl platform/web app)
set(system_heads SDL X11 emscripten png unistd fcntl sys)

# The layer of a path below SOURCE_DIR ("platform/sdl/sdl_host.h" → platform/sdl),
# or "" when it stands in no layer.
function(layer_of path out)
  string(REGEX MATCH "^([a-z]+)/(([a-z]+)/)?" head "${path}")
  set(first "${CMAKE_MATCH_1}")
  set(second "${CMAKE_MATCH_3}")
  if(first STREQUAL "platform" AND second MATCHES "^(virtual|sdl|web)$")
    set(first "platform/${second}")
  endif()
  if(first IN_LIST layers)
    set(${out} "${first}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.c")
list(SORT sources)
set(faults "")
set(checked 0)
foreach(source IN LISTS sources)
  layer_of("${source}" layer)
  if(layer STREQUAL "")
    string(APPEND faults "  ${source}: stands in no layer of the house\n")
    continue()
  endif()
  set(allowed ${layer} ${below_${layer}})
  file(STRINGS "${SOURCE_DIR}/${source}" lines REGEX "^[ \t]*#[ \t]*include")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR checked "${checked} + 1")
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(included "${CMAKE_MATCH_1}")
      layer_of("${included}" target)
      if(target STREQUAL "")
        string(APPEND faults "  ${source}: #include \"${included}\" is not named from the top of the source tree\n")
      elseif(NOT target IN_LIST allowed)
        string(APPEND faults "  ${source}: #include \"${included}\" points from ${layer} to ${target}, "
                             "which ${layer} may not include (it may include: ${allowed})\n")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^/>.]+)")
      set(head "${CMAKE_MATCH_1}")
      foreach(system IN LISTS system_heads)
        if(head MATCHES "^${system}(_[A-Za-z0-9_]*)?$" AND NOT layer IN_LIST system_${system})
          string(REGEX MATCH "<[^>]+>" name "${line}")
          string(APPEND faults "  ${source}: #include ${name} belongs to ${system_${system}}, not to ${layer}\n")
        endif()
      endforeach()
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes that point against the layers of the house "
                      "(text → platform, model, catalogue → game → chart, dialogs, records → run → shell → app):\n"
                      "${faults}")
endif()
list(LENGTH sources files)
message(STATUS "${checked} includes in ${files} files follow the layers")
