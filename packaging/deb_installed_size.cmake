# Run by cpack once it has made the Debian package (CPACK_POST_BUILD_SCRIPTS).
# CPack's Installed-Size adds the folders' own sizes to the files', and a
# folder's size is the filesystem's (4096 bytes on ext4, a few dozen on
# tmpfs), so the same files made another package on another disk. The package
# is made again by dpkg-deb, its Installed-Size reckoned as dpkg-gencontrol
# reckons it, from the files alone: each file or link in whole KiB, rounded
# up, and each folder, the top one too, as 1. The control files (DEBIAN/) are
# not counted. dpkg-deb takes SOURCE_DATE_EPOCH for the archive's times.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  set(tree "${deb}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb --raw-extract "${deb}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${tree}" "${tree}/*")
  set(size 1)
  foreach(entry IN LISTS entries)
    if(entry MATCHES "^DEBIAN(/|$)")
      continue()
    elseif(IS_SYMLINK "${tree}/${entry}")
      file(READ_SYMLINK "${tree}/${entry}" target)
      string(LENGTH "${target}" bytes)
    elseif(IS_DIRECTORY "${tree}/${entry}")
      math(EXPR size "${size} + 1")
      continue()
    else()
      file(SIZE "${tree}/${entry}" bytes)
    endif()
    math(EXPR size "${size} + (${bytes} + 1023) / 1024")
  endforeach()
  file(READ "${tree}/DEBIAN/control" control)
  string(REGEX REPLACE "(^|\n)Installed-Size: [0-9]+\n" "\\1Installed-Size: ${size}\n" control "${control}")
  file(WRITE "${tree}/DEBIAN/control" "${control}")
  execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip -z9 --build "${tree}" "${deb}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
