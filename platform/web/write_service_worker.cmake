# Writes SITE/sw.js from TEMPLATE: the site's files (FILES, paths in SITE) as
# relative URLs, each with its SHA-256 as the worker asks the browser to check
# it, and a version that is a hash of all their contents.

# A file's SHA-256 as Subresource Integrity writes it: "sha256-" and the
# digest in base64.
function(integrity path out)
  set(digits "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  file(SHA256 ${path} hex)
  # 32 bytes are ten groups of three and two more: a zero byte makes the
  # eleventh group whole, and its last digit becomes the padding.
  string(APPEND hex "00")
  set(base64 "")
  foreach(at RANGE 0 60 6)
    string(SUBSTRING ${hex} ${at} 6 group)
    math(EXPR bits "0x${group}")
    foreach(shift 18 12 6 0)
      math(EXPR digit "(${bits} >> ${shift}) & 63")
      string(SUBSTRING ${digits} ${digit} 1 character)
      string(APPEND base64 ${character})
    endforeach()
  endforeach()
  string(SUBSTRING ${base64} 0 43 base64)
  set(${out} "sha256-${base64}=" PARENT_SCOPE)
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
