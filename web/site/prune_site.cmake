# Removes from SITE every file that is not one of KEEP (paths in SITE): what
# an older build left there (a file since renamed or joined into another)
# must not travel with the site when its folder is copied or zipped whole.
cmake_minimum_required(VERSION 3.13)  # if(IN_LIST)
file(GLOB present LIST_DIRECTORIES false ${SITE}/*)
foreach(path IN LISTS present)
  if(NOT path IN_LIST KEEP)
    message(STATUS "Removing ${path}, which the site no longer has")
    file(REMOVE ${path})
  endif()
endforeach()
