# Fails when the program imports a DLL that is not part of Windows itself:
# then it would not start on a machine without that DLL beside it (a
# libstdc++, libgcc or winpthread DLL means the static link was lost).
#   cmake -DOBJDUMP=... -DPROGRAM=... -P imports_system_dlls_only.cmake
cmake_minimum_required(VERSION 3.25)
set(system_dlls advapi32 bcrypt comctl32 comdlg32 dwmapi gdi32 imm32 kernel32 msvcrt ntdll
    ole32 oleaut32 shcore shell32 user32 uxtheme version winmm ws2_32)
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
if(NOT imports)
  message(FATAL_ERROR "no imported DLL found in ${PROGRAM}: not a Windows program?")
endif()
foreach(import IN LISTS imports)
  string(REGEX REPLACE "DLL Name: (.+)\\.[dD][lL][lL]$" "\\1" name "${import}")
  string(TOLOWER "${name}" name)
  if(name MATCHES "^api-ms-win-")  # the Universal C Runtime's parts, also Windows' own
    continue()
  endif()
  if(NOT name IN_LIST system_dlls)
    message(FATAL_ERROR "${PROGRAM} imports ${import}, which is not one of Windows' own DLLs")
  endif()
  message(STATUS "${import}")
endforeach()
