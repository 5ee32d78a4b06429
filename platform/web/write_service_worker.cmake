# Writes SITE/sw.js from TEMPLATE: the site's files (FILES, paths in SITE) as
# relative URLs, and a version that is a hash of all their contents.
set(names "'./'")
set(all "")
foreach(path IN LISTS FILES)
  file(SHA256 ${path} hash)
  string(APPEND all ${hash})
  get_filename_component(name ${path} NAME)
  string(APPEND names ", '${name}'")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 SITE_VERSION)
set(SITE_FILES ${names})
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
