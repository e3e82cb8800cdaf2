# install_test.cmake -- checks the program's options, then installs the build into PREFIX,
# checks what landed where, and uninstalls it.
set(failures "")

# Runs a command and keeps its status, standard output and standard error.
function(run_command prefix)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${prefix}_status "${status}" PARENT_SCOPE)
  set(${prefix}_out "${out}" PARENT_SCOPE)
  set(${prefix}_err "${err}" PARENT_SCOPE)
endfunction()

# The options, answered without a display.
function(check_options program what)
  run_command(help ${program} --help)
  if(NOT help_status EQUAL 0 OR NOT help_out MATCHES "usage: pathsong" OR NOT help_err STREQUAL "")
    set(failures "${failures};${what} --help: status ${help_status}, out '${help_out}'" PARENT_SCOPE)
  endif()
  run_command(version ${program} --version)
  if(NOT version_status EQUAL 0 OR NOT version_out STREQUAL "pathsong ${VERSION}\n")
    set(failures "${failures};${what} --version: status ${version_status}, out '${version_out}'"
        PARENT_SCOPE)
  endif()
  run_command(bad ${program} --no-such-option)
  if(NOT bad_status EQUAL 2 OR NOT bad_out STREQUAL "" OR NOT bad_err MATCHES "usage: pathsong")
    set(failures "${failures};${what} unknown option: status ${bad_status}, err '${bad_err}'"
        PARENT_SCOPE)
  endif()
endfunction()

check_options(${PROGRAM} "the program")

set(ENV{DESTDIR} "")
file(REMOVE_RECURSE "${PREFIX}")
run_command(install ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}")
if(NOT install_status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${install_err}")
endif()

set(id org.pathsong.pathsong)
set(expected
    ${BINDIR}/pathsong lib/games/pathsong/pathsong share/applications/${id}.desktop
    share/metainfo/${id}.metainfo.xml share/man/man6/pathsong.6.gz
    share/doc/pathsong/copyright share/doc/pathsong/changelog.gz share/doc/pathsong/README.md
    share/doc/pathsong/behaviour.md
    share/icons/hicolor/scalable/apps/${id}.svg)
foreach(picture titled credits reg choosed level playfld win gameover timeout)
  list(APPEND expected share/games/pathsong/${picture}.pic)
endforeach()
foreach(file IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${file}")
    list(APPEND failures "not installed: ${file}")
  endif()
endforeach()

# Each icon is a PNG of the size its folder names (the IHDR's width and height).
foreach(size 48 64 128 256)
  set(icon "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${id}.png")
  if(EXISTS "${icon}")
    file(READ "${icon}" header OFFSET 16 LIMIT 8 HEX)
    math(EXPR hex_size "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${hex_size}" 2 -1 digits)
    string(LENGTH "${digits}" length)
    math(EXPR pad "8 - ${length}")
    string(REPEAT "0" ${pad} zeros)
    if(NOT header STREQUAL "${zeros}${digits}${zeros}${digits}")
      list(APPEND failures "icon ${size} is not ${size}x${size}: ${header}")
    endif()
  else()
    list(APPEND failures "no ${size}x${size} icon")
  endif()
endforeach()

# The man page is gzipped and names the folders of this very install.
set(page "${CMAKE_CURRENT_BINARY_DIR}/pathsong.6")
execute_process(COMMAND gzip -dc "${PREFIX}/share/man/man6/pathsong.6.gz" OUTPUT_FILE "${page}")
file(READ "${page}" man)
string(FIND "${man}" ".SH FILES\n.TP\n.I ${PREFIX}/share/games/pathsong\n" files_at)
if(files_at LESS 0)
  list(APPEND failures "the man page's FILES does not name ${PREFIX}/share/games/pathsong")
endif()
foreach(section "SEE ALSO" "AUTHORS" "OPTIONS")
  string(FIND "${man}" ".SH ${section}\n" section_at)
  if(section_at LESS 0)
    list(APPEND failures "the man page has no ${section}")
  endif()
endforeach()

# Every document the man page points to is installed where it says.
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" prefix_pattern "${PREFIX}")
string(REGEX MATCHALL "${prefix_pattern}/share/doc/pathsong/[^ \n]+" named_docs "${man}")
if(NOT named_docs)
  list(APPEND failures "the man page names none of the documents installed with the game")
endif()
foreach(doc IN LISTS named_docs)
  if(NOT EXISTS "${doc}")
    list(APPEND failures "the man page names ${doc}, which is not installed")
  endif()
endforeach()

# Every link of the installed README to a file of its own (a picture, a document) finds it.
set(readme_dir "${PREFIX}/share/doc/pathsong")
file(READ "${readme_dir}/README.md" readme)
# Square brackets would hold a CMake list together: each "](" is marked another way first.
string(REPLACE "](" "<link:" readme "${readme}")
string(REGEX MATCHALL "<link:[^)#]+" links "${readme}")
set(local_links 0)
foreach(link IN LISTS links)
  string(SUBSTRING "${link}" 6 -1 target)
  if(NOT target MATCHES "^[a-z]+:")
    math(EXPR local_links "${local_links} + 1")
    if(NOT EXISTS "${readme_dir}/${target}")
      list(APPEND failures "the installed README links to ${target}, which is not installed")
    endif()
  endif()
endforeach()
if(local_links EQUAL 0)
  list(APPEND failures "the installed README links to none of its pictures")
endif()

# The launcher starts the program with the arguments it was given.
check_options("${PREFIX}/${BINDIR}/pathsong" "the launcher")

# The validators, where the configure step found them (tests/packaging/CMakeLists.txt).
if(DESKTOP_FILE_VALIDATE)
  run_command(desktop ${DESKTOP_FILE_VALIDATE} "${PREFIX}/share/applications/${id}.desktop")
  if(NOT desktop_status EQUAL 0 OR NOT "${desktop_out}${desktop_err}" STREQUAL "")
    list(APPEND failures "desktop-file-validate: ${desktop_out}${desktop_err}")
  endif()
endif()
if(APPSTREAMCLI)
  run_command(meta ${APPSTREAMCLI} validate --pedantic --no-net
              "${PREFIX}/share/metainfo/${id}.metainfo.xml")
  if(NOT meta_status EQUAL 0)
    list(APPEND failures "appstreamcli validate: ${meta_out}${meta_err}")
  endif()
endif()

# The uninstall removes every file it installed and the game's own folders.
run_command(uninstall ${CMAKE_COMMAND} --build "${BUILD}" --target uninstall)
if(NOT uninstall_status EQUAL 0)
  list(APPEND failures "uninstall failed: ${uninstall_out}${uninstall_err}")
endif()
file(GLOB_RECURSE left LIST_DIRECTORIES false "${PREFIX}/*")
if(left)
  list(APPEND failures "left after uninstall: ${left}")
endif()
foreach(folder lib/games/pathsong share/games/pathsong share/doc/pathsong/docs share/doc/pathsong)
  if(EXISTS "${PREFIX}/${folder}")
    list(APPEND failures "folder left after uninstall: ${folder}")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Packaging:\n  ${text}")
endif()
