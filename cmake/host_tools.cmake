# The project's own build-time tools (the icon, the screenshots), built apart
# by the build machine's compiler, for builds whose programs do not run on it
# (a cross build, or the web). Sets five_make_icon and five_make_screenshot.
include_guard(GLOBAL)
include(ExternalProject)
set(five_host_tools ${CMAKE_BINARY_DIR}/host-tools)
set(five_make_icon ${five_host_tools}/tools/icon/make_icon${CMAKE_HOST_EXECUTABLE_SUFFIX})
set(five_make_screenshot ${five_host_tools}/tools/screenshot/make_screenshot${CMAKE_HOST_EXECUTABLE_SUFFIX})
ExternalProject_Add(host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/cmake/host-tools
  BINARY_DIR ${five_host_tools}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DFIVE_WERROR=${FIVE_WERROR}
  BUILD_ALWAYS TRUE  # its own build tells when the tools' sources changed
  BUILD_BYPRODUCTS ${five_make_icon} ${five_make_screenshot}
  INSTALL_COMMAND "")
