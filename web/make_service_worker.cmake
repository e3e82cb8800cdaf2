# make_service_worker.cmake -- writes SITE/sw.js from TEMPLATE: the cache list is every file
# of the built folder, and the cache's name a hash of their contents.
#   cmake -DSITE=... -DTEMPLATE=... -P make_service_worker.cmake
file(GLOB files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(listed "'./'")
set(contents "")
foreach(name ${files})
  if(NOT IS_DIRECTORY ${SITE}/${name})
    file(SHA256 ${SITE}/${name} hash)
    string(APPEND contents "${name} ${hash}\n")
    string(APPEND listed ", '${name}'")
  endif()
endforeach()
string(SHA256 build "${contents}")
string(SUBSTRING ${build} 0 16 PATHSONG_BUILD)
set(PATHSONG_FILES ${listed})
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
