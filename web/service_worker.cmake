# Writes SITE_DIR/sw.js, the service worker that keeps the files of the built page for playing
# offline (the script faces once used), with a version made of the files' contents: a changed file gives a new
# version, an unchanged build the same sw.js (so browsers keep their copy).
#
#   cmake -DSITE_DIR=build/web -P web/service_worker.cmake
cmake_minimum_required(VERSION 3.22)
get_filename_component(SITE_DIR "${SITE_DIR}" ABSOLUTE)
file(GLOB_RECURSE _files RELATIVE "${SITE_DIR}" "${SITE_DIR}/*")
list(REMOVE_ITEM _files sw.js)
if(NOT "index.html" IN_LIST _files)
    message(FATAL_ERROR "service_worker.cmake: SITE_DIR (${SITE_DIR}) holds no built page")
endif()
list(SORT _files)
set(_listing "")
set(QUILLORA_CACHE_FILES "'./'")
set(QUILLORA_CACHE_LATER "")
set(_separator "")
foreach(_file ${_files})
    # Hidden files, the compressed forms of the others (the browser keeps them decoded), and the
    # replay program the browser tests load (the player plays without it).
    if(_file MATCHES "(^|/)\\." OR _file MATCHES "\\.(br|gz)$" OR _file MATCHES "^quillora-replay\\.")
        continue()
    endif()
    file(SHA256 "${SITE_DIR}/${_file}" _hash)
    string(APPEND _listing "${_file} ${_hash}\n")
    # The script faces other than the rounded one are kept once a visit has used them.
    if(_file MATCHES "^fonts/[^/]+\\.woff2$" AND NOT _file MATCHES "^fonts/(rounded|names-.*)\\.woff2$")
        string(APPEND QUILLORA_CACHE_LATER "${_separator}'${_file}'")
        set(_separator ", ")
    else()
        string(APPEND QUILLORA_CACHE_FILES ", '${_file}'")
    endif()
endforeach()
string(SHA256 _version "${_listing}")
string(SUBSTRING "${_version}" 0 16 QUILLORA_CACHE_VERSION)
configure_file("${CMAKE_CURRENT_LIST_DIR}/service_worker.js.in" "${SITE_DIR}/sw.js" @ONLY)
