# The web site: the program as fiveinarow.js and fiveinarow.wasm beside the
# page (web/page), its icons, the web app manifest and the service worker, all
# in <build>/site. Included from the root CMakeLists after the fiveinarow
# target and the backend's platform/web/program.cmake.
set(five_site ${CMAKE_BINARY_DIR}/site)
set(five_page ${PROJECT_SOURCE_DIR}/web/page)
set_target_properties(fiveinarow PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${five_site} SUFFIX .js)

# The icon and the screenshots are drawn by the project's own tools, which
# run here and not in the browser.
include(${PROJECT_SOURCE_DIR}/cmake/host_tools.cmake)
set(five_icons ${five_site}/favicon.ico ${five_site}/icon.svg ${five_site}/icon-192.png ${five_site}/icon-256.png
  ${five_site}/icon-512.png ${five_site}/icon-maskable-512.png)
add_custom_command(OUTPUT ${five_icons}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${five_site}
  COMMAND ${five_make_icon} ico ${five_site}/favicon.ico 16 32 48
  COMMAND ${five_make_icon} svg ${five_site}/icon.svg
  COMMAND ${five_make_icon} png 192 ${five_site}/icon-192.png
  COMMAND ${five_make_icon} png 256 ${five_site}/icon-256.png
  COMMAND ${five_make_icon} png 512 ${five_site}/icon-512.png
  COMMAND ${five_make_icon} maskable 512 ${five_site}/icon-maskable-512.png
  DEPENDS host_tools ${five_make_icon} VERBATIM)

# The screenshots that the manifest names, for a richer install dialogue:
# one for wide screens, one for narrow ones.
set(five_screenshots ${five_site}/screenshot-wide.png ${five_site}/screenshot-narrow.png)
add_custom_command(OUTPUT ${five_screenshots}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${five_site}
  COMMAND ${five_make_screenshot} 1280 960 ${five_site}/screenshot-wide.png
  COMMAND ${five_make_screenshot} 640 1136 ${five_site}/screenshot-narrow.png
  DEPENDS host_tools ${five_make_screenshot} VERBATIM)

# The page names the game's version, as every other form of the game does,
# and allows in its Content-Security-Policy the one style it holds, by its
# SHA-256.
include(${CMAKE_CURRENT_LIST_DIR}/sha256_base64.cmake)
file(READ ${five_page}/index.html five_page_source)
if(NOT five_page_source MATCHES "<style>(.*)</style>")
  message(FATAL_ERROR "index.html has no <style>")
endif()
string(SHA256 five_style_hex "${CMAKE_MATCH_1}")
sha256_base64(${five_style_hex} five_style_base64)
set(STYLE_HASH "sha256-${five_style_base64}")
configure_file(${five_page}/index.html ${five_site}/index.html @ONLY)
add_custom_command(OUTPUT ${five_site}/manifest.webmanifest
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/manifest.webmanifest ${five_site}/manifest.webmanifest
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/manifest.webmanifest VERBATIM)
# The page's own scripts, in the order they run, as the one page.js: first
# the board's geometry, which the build writes in from the program's sources.
include(${CMAKE_CURRENT_LIST_DIR}/board_geometry.cmake)
five_board_geometry(${five_page}/board_geometry.js.in ${CMAKE_CURRENT_BINARY_DIR}/board_geometry.js)
set(five_page_scripts page_words.js board_view.js page_layout.js board_cells.js finger.js
  page_status.js game_outcome.js program.js page_start.js key_buttons.js full_screen.js offline_play.js)
list(TRANSFORM five_page_scripts PREPEND ${five_page}/)
list(PREPEND five_page_scripts ${CMAKE_CURRENT_BINARY_DIR}/board_geometry.js)
add_custom_command(OUTPUT ${five_site}/page.js
  COMMAND ${CMAKE_COMMAND} "-DFILES=${five_page_scripts}" -DOUTPUT=${five_site}/page.js
    -P ${CMAKE_CURRENT_LIST_DIR}/join_scripts.cmake
  DEPENDS ${five_page_scripts} ${CMAKE_CURRENT_LIST_DIR}/join_scripts.cmake VERBATIM)
set(five_site_files ${five_site}/index.html ${five_site}/page.js ${five_site}/manifest.webmanifest)

# The service worker names every file of the site and a version made from
# their contents, so a changed site is a changed worker.
set(five_cached ${five_site_files} ${five_icons} ${five_site}/fiveinarow.js ${five_site}/fiveinarow.wasm)
add_custom_command(OUTPUT ${five_site}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${five_site} -DTEMPLATE=${CMAKE_CURRENT_LIST_DIR}/sw.js.in
    "-DFILES=${five_cached}" -P ${CMAKE_CURRENT_LIST_DIR}/write_service_worker.cmake
  DEPENDS fiveinarow ${five_cached} ${CMAKE_CURRENT_LIST_DIR}/sw.js.in
    ${CMAKE_CURRENT_LIST_DIR}/write_service_worker.cmake VERBATIM)
# The worker that retires the site, for its owner (docs/web.md): beside the site's
# files, and not among those that the site's worker keeps.
add_custom_command(OUTPUT ${five_site}/retire-sw.js
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/retire-sw.js ${five_site}/retire-sw.js
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/retire-sw.js VERBATIM)
# The site's folder holds these files and no others.
set(five_site_all ${five_cached} ${five_screenshots} ${five_site}/sw.js ${five_site}/retire-sw.js)
add_custom_target(web_site ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${five_site} "-DKEEP=${five_site_all}" -P ${CMAKE_CURRENT_LIST_DIR}/prune_site.cmake
  DEPENDS ${five_site_all} VERBATIM)
