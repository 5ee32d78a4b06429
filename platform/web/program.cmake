# The program as the web backend links it: the game's waits under Asyncify
# (page_wait.js), and the one question the page asks the rules. Included from
# the root CMakeLists after the fiveinarow target; web/site/site.cmake puts
# the program in the site.
set_property(TARGET fiveinarow APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/page_wait.js)
# What the page asks the rules when the game is over.
target_sources(fiveinarow PRIVATE ${CMAKE_CURRENT_LIST_DIR}/board_has_five.cpp)
target_link_options(fiveinarow PRIVATE
  # The game waits by polling on the browser's thread: Asyncify lets each
  # poll give the browser its turn and resume where it stopped.
  -sASYNCIFY=1
  -sASYNCIFY_IMPORTS=WaitForPageEvent
  --js-library ${CMAKE_CURRENT_LIST_DIR}/page_wait.js
  -sEXIT_RUNTIME=1      # exit(N) tells the page N (Module.onExit)
  -sENVIRONMENT=web
  -sINITIAL_MEMORY=16MB
  -sFILESYSTEM=0        # only standard output and error, which the page shows
  -sINCOMING_MODULE_JS_API=print,printErr,instantiateWasm,onRuntimeInitialized,onExit,onAbort
)
