# package_modes.cmake -- run by CPack before and after it makes the Debian package, so that the
# package is the same whatever the umask of the one who builds it: the folders the install
# made on its way (mkdir takes the umask) become 755 before they are packed, and the
# package's three ar members, written with the umask's modes and the builder's ids, are
# marked 644 and root's afterwards.
if(NOT CPACK_PACKAGE_FILES)
  file(GLOB_RECURSE folders LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
  set(directories "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
  foreach(path IN LISTS folders)
    if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
      list(APPEND directories "${path}")
    endif()
  endforeach()
  file(CHMOD ${directories} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
       GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  return()
endif()

# An ar member's header: name (16 bytes), time (12), owner (6), group (6), mode (8), size (10),
# and its end mark (2); the member follows, padded to an even length.
set(header_bytes 60)
set(owner_at 28)
set(size_at 48)
set(fields "0     0     100644  ")  # owner, group and mode, as their 20 bytes
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE "${package}" total)
  set(fields_file "${package}.fields")
  file(WRITE "${fields_file}" "${fields}")
  set(at 8)  # after "!<arch>\n"
  while(at LESS total)
    math(EXPR size_field "${at} + ${size_at}")
    file(READ "${package}" size OFFSET ${size_field} LIMIT 10)
    string(STRIP "${size}" size)
    math(EXPR seek "${at} + ${owner_at}")
    execute_process(COMMAND dd "of=${package}" bs=1 seek=${seek} conv=notrunc status=none
                    INPUT_FILE "${fields_file}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "cannot set the modes of ${package}'s members")
    endif()
    math(EXPR at "${at} + ${header_bytes} + ${size} + ${size} % 2")
  endwhile()
  file(REMOVE "${fields_file}")
  file(CHMOD "${package}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
