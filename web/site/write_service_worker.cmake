# Writes SITE/sw.js from TEMPLATE: the site's files (FILES, paths in SITE) as
# relative URLs, each with its SHA-256 as the worker asks the browser to check
# it, and a version that is a hash of all their contents.

include(${CMAKE_CURRENT_LIST_DIR}/sha256_base64.cmake)

# A file's SHA-256 as Subresource Integrity writes it: "sha256-" and the
# digest in base64.
function(integrity path out)
  file(SHA256 ${path} hex)
  sha256_base64(${hex} base64)
  set(${out} "sha256-${base64}" PARENT_SCOPE)
endfunction()

set(entries "")
set(all "")
foreach(path IN LISTS FILES)
  file(SHA256 ${path} hash)
  string(APPEND all ${hash})
  integrity(${path} checked)
  get_filename_component(name ${path} NAME)
  if(entries)
    string(APPEND entries ",\n  ")
  endif()
  string(APPEND entries "['${name}', '${checked}']")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 SITE_VERSION)
set(SITE_FILES ${entries})
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
