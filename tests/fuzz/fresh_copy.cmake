# Replaces directory TO with a copy of directory FROM.
# Usage: cmake -DFROM=<dir> -DTO=<dir> -P fresh_copy.cmake
file(REMOVE_RECURSE ${TO})
file(MAKE_DIRECTORY ${TO})
file(GLOB kept ${FROM}/*)
if(kept)
  file(COPY ${kept} DESTINATION ${TO})
endif()
