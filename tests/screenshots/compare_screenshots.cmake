# compare_screenshots.cmake -- runs the screenshot tool into OUT and compares what it made
# with docs/*.png, packaging/icons/, web/icons/ and the window's icon byte for byte.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${TOOL} ${SOURCE}/assets ${OUT} ${OUT}/icons ${OUT}/window_icon_pixels.h
                        ${OUT}/web
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "pathsong-screenshots failed (${result})")
endif()

set(stale "")
foreach(pair title.png:docs/title.png icons.png:docs/icons.png playing.png:docs/playing.png
             win.png:docs/win.png icons/pathsong-48.png:packaging/icons/pathsong-48.png
             icons/pathsong-64.png:packaging/icons/pathsong-64.png
             icons/pathsong-128.png:packaging/icons/pathsong-128.png
             icons/pathsong-256.png:packaging/icons/pathsong-256.png
             icons/pathsong.svg:packaging/icons/pathsong.svg
             web/icon-192.png:web/icons/icon-192.png web/icon-512.png:web/icons/icon-512.png
             web/icon-maskable-192.png:web/icons/icon-maskable-192.png
             web/icon-maskable-512.png:web/icons/icon-maskable-512.png
             window_icon_pixels.h:src/hosts/sdl/window_icon_pixels.h)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 made)
  list(GET pair 1 committed)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${made} ${SOURCE}/${committed}
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    list(APPEND stale ${committed})
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR "The game no longer looks like ${stale} (new ones are in ${OUT}); "
                      "make them afresh with: cmake --build build --target screenshots")
endif()
