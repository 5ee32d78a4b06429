# Writes OUTPUT from the scripts in FILES, one after another: the page loads
# one script rather than one for each file, each a request of its own.
file(WRITE ${OUTPUT} "")
foreach(path IN LISTS FILES)
  file(READ ${path} text)
  get_filename_component(name ${path} NAME)
  file(APPEND ${OUTPUT} "// ${name}\n${text}")
endforeach()
