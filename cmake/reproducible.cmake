# The same sources give the same bytes, wherever and whenever they are built:
# the folders of the build are mapped out of what the compiler writes (debug
# information, __FILE__), and a Windows program's header gets no link time.
# The build folder's map comes last: it usually lies inside the sources, and
# GCC tries the last given map first.
add_compile_options(
  "$<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
  "$<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>")
if(MINGW)
  add_link_options(-Wl,--no-insert-timestamp)
endif()
