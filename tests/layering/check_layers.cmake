# check_layers.cmake -- fails on an include that reaches from a lower layer into a higher one.
#
#   cmake -DSOURCE=<folder holding src/> -P check_layers.cmake
#
# The layers, lowest first: the platform (src/platform/), its backends (src/platform/sdl/,
# src/platform/scripted/, src/platform/web/), the records (src/run/), the picture decoder
# (src/pictures/gif/), input and pictures side by side
# (each using only the other's entry operations: showPicture, the waits), the game
# (src/game/), and the program's entry (src/main.cpp). Only the SDL backend includes SDL.

# What each layer may include of the project, as regular expressions on the quoted path.
set(backend "platform/(sdl|scripted|web)/")
set(decoder_headers "pictures/gif/(decoder|file_descriptor|interlace|lzw_code_reader|lzw_shown_strings|lzw_table|picture_loader|picture_status|picture_work_area)\\.h")
set(platform_for_decoder "platform/(host|colour_registers)\\.h")

function(allowed_for file out_allowed out_denied)
  # Denied patterns win over allowed ones.
  if(file MATCHES "^src/platform/sdl/")
    set(allowed "^platform/")
    set(denied "^platform/(scripted|web)/")
  elseif(file MATCHES "^src/platform/scripted/")
    set(allowed "^platform/")
    set(denied "^platform/(sdl|web)/")
  elseif(file MATCHES "^src/platform/web/")
    set(allowed "^platform/")
    set(denied "^platform/(sdl|scripted)/")
  elseif(file MATCHES "^src/platform/")
    set(allowed "^platform/")
    set(denied "^${backend}")
  elseif(file MATCHES "^src/run/")
    set(allowed "^(run|platform)/")
    set(denied "^${backend}")
  elseif(file MATCHES "^src/pictures/gif/")
    set(allowed "^(${decoder_headers}|${platform_for_decoder})$")
    set(denied "^$")
  elseif(file MATCHES "^src/pictures/")
    # Of input only its entry operations: the waits.
    set(allowed "^((pictures|run|platform)/|input/waits\\.h$)")
    set(denied "^${backend}")
  elseif(file MATCHES "^src/input/")
    # Of pictures only its entry operation: showPicture.
    set(allowed "^((input|run|platform)/|pictures/show_picture\\.h$)")
    set(denied "^${backend}")
  elseif(file MATCHES "^src/game/")
    set(allowed "^(game|input|pictures|run|platform)/")
    set(denied "^${backend}")
  else()
    set(allowed ".")
    set(denied "^$")
  endif()
  set(${out_allowed} "${allowed}" PARENT_SCOPE)
  set(${out_denied} "${denied}" PARENT_SCOPE)
endfunction()

if(NOT SOURCE)
  message(FATAL_ERROR "usage: cmake -DSOURCE=<folder holding src/> -P check_layers.cmake")
endif()

file(GLOB_RECURSE files RELATIVE ${SOURCE} ${SOURCE}/src/*.h ${SOURCE}/src/*.cpp)
list(SORT files)
if(NOT files)
  message(FATAL_ERROR "no sources under ${SOURCE}/src")
endif()

set(faults 0)
foreach(file IN LISTS files)
  allowed_for(${file} allowed denied)
  file(STRINGS ${SOURCE}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(path ${CMAKE_MATCH_1})
      if(NOT path MATCHES "${allowed}" OR path MATCHES "${denied}")
        message("${file}: #include \"${path}\" is not for this layer to include")
        math(EXPR faults "${faults} + 1")
      endif()
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<(SDL[^>]*)>")
      set(header ${CMAKE_MATCH_1})
      if(NOT file MATCHES "^src/platform/sdl/")
        message("${file}: #include <${header}> outside the SDL backend")
        math(EXPR faults "${faults} + 1")
      endif()
    endif()
  endforeach()
endforeach()

list(LENGTH files count)
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) against the layers in ${count} files")
endif()
message(STATUS "${count} files keep to the layers")
