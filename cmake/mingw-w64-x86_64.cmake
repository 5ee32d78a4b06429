# Cross build for 64-bit Windows with Debian's MinGW-w64 compilers. The posix
# thread model is the one whose libstdc++ has std::thread and std::mutex.
# What the program needs of Windows (static linking, the console subsystem,
# the resources) is in the CMakeLists under WIN32/MINGW, so that a native
# MinGW-w64 build on Windows gets the same without this file.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(five_target x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${five_target}-gcc-posix)
set(CMAKE_CXX_COMPILER ${five_target}-g++-posix)
set(CMAKE_RC_COMPILER ${five_target}-windres)

# Libraries and headers come from the target's tree only; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${five_target})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The cross-built tests run under Wine, in a Wine prefix of this build's own.
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run ${CMAKE_BINARY_DIR}/wine-prefix)
