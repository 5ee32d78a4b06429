# The Debian package, made by cpack -G DEB in a build folder configured with
# CMAKE_BUILD_TYPE=Release (tools/build-deb.sh does both).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fiveinarow)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)  # the first package of this version
set(CPACK_PACKAGE_CONTACT "Seed 7c6d6a79 maintainers <maintainers@users.noreply.c-seed-7c6d6a79.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "five in a row against the computer")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${CMAKE_CURRENT_SOURCE_DIR}/description.txt)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # name_version_architecture.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program needs, and their versions, as dpkg-shlibdeps
# finds them in the program itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Installed-Size from the files alone, whatever the filesystem the package is made on.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/deb_installed_size.cmake)

# The package's own component, which a plain install leaves out: the program
# and its launcher where Debian keeps games (policy 11.11: /usr/games, not
# /usr/bin), the program stripped as Debian strips it, the copyright in
# Debian's format, the package's changelog, and what lintian is told about a
# warning that does not apply. The package takes it in place of the
# "program" one.
install(TARGETS fiveinarow RUNTIME DESTINATION games COMPONENT debian EXCLUDE_FROM_ALL)
install(PROGRAMS fiveinarow-launcher DESTINATION games COMPONENT debian EXCLUDE_FROM_ALL)
install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/fiveinarow\" COMMAND_ERROR_IS_FATAL ANY)"
  COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/fiveinarow COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME fiveinarow
  COMPONENT debian EXCLUDE_FROM_ALL)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified debian)

# The package's changelog names the version it is for.
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/changelog changelog_top LIMIT_COUNT 1)
set(package_version ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
string(REPLACE "." "\\." package_version_pattern ${package_version})
if(NOT changelog_top MATCHES "^fiveinarow \\(${package_version_pattern}\\) ")
  message(FATAL_ERROR "packaging/changelog: its first entry is not for version ${package_version}")
endif()

include(CPack)
