# The Windows program's resources, compiled into the program itself: from a
# static library the linker would leave them out, as nothing refers to them.
# Included from the root CMakeLists after the fiveinarow target.
set(five_rc ${CMAKE_CURRENT_LIST_DIR}/fiveinarow.rc)
set(five_ico ${CMAKE_BINARY_DIR}/fiveinarow.ico)
target_sources(fiveinarow PRIVATE ${five_rc})
set_property(SOURCE ${five_rc} APPEND PROPERTY COMPILE_DEFINITIONS
  FIVE_VERSION_MAJOR=${PROJECT_VERSION_MAJOR} FIVE_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  FIVE_VERSION_PATCH=${PROJECT_VERSION_PATCH})
# windres looks for the files that the .rc names in its include directories.
set_property(SOURCE ${five_rc} APPEND PROPERTY INCLUDE_DIRECTORIES
  ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_BINARY_DIR})
set_property(SOURCE ${five_rc} APPEND PROPERTY OBJECT_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/fiveinarow.manifest ${five_ico})

# The icon is drawn at build time by the project's own tool, which must run on
# the build machine: in a cross build it is built apart, by the build
# machine's compiler.
if(CMAKE_CROSSCOMPILING)
  include(${PROJECT_SOURCE_DIR}/cmake/host_tools.cmake)
  set(five_make_icon_depends host_tools ${five_make_icon})
else()
  add_subdirectory(${PROJECT_SOURCE_DIR}/tools/icon ${CMAKE_BINARY_DIR}/tools/icon)
  set(five_make_icon make_icon)
  set(five_make_icon_depends make_icon)
endif()
add_custom_command(OUTPUT ${five_ico}
  COMMAND ${five_make_icon} ico ${five_ico} 16 24 32 48 64 128 256
  DEPENDS ${five_make_icon_depends} VERBATIM)
