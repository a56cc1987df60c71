# web.cmake -- the game as a web page, built with Emscripten against its
# own SDL 1.2, whose headers and library come with the compiler, so there is
# nothing to find. The tests and tools run on the desktop build.
add_library(SDL::SDL INTERFACE IMPORTED)

set(pagoda_sysfile sys/sys_web.cpp)
set(pagoda_videofile gfx/video_web.cpp)
set(pagoda_windowsystemfile gfx/windowsystem_none.cpp)
# WebAssembly's code has no vector rows of its own here.
set(pagoda_rowsfile gfx/vectorrows_none.cpp)
# The page reads only the layouts shipped with it, all in the game's own
# form, so the other games' readers stay out of its code.
set(pagoda_otherlayoutsfile game/otherlayouts_none.cpp)
# Nor has a page player a command line to ask --help on.
set(pagoda_helptextfile game/helptext_none.cpp)
# The whole program optimised at its link, which inlines and drops across
# the game's libraries: 0.9 KB less of the page's code.
add_compile_options(-flto)
add_link_options(-flto)
# The page, its script and what the page calls into the game.
set(pagoda_platformdir web)
set(pagoda_hosttools OFF)

# The Closure Compiler shrinks the runtime's script (pagoda.js) to about
# three fifths. Debian's Emscripten comes without it, so its pinned native
# build (no Java) is installed into the build tree from web/closure, again
# whenever that lockfile changes, and every link is told where it is.
set(closurelock ${CMAKE_SOURCE_DIR}/web/closure/package-lock.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${closurelock})
execute_process(COMMAND ${CMAKE_SOURCE_DIR}/tools/webpackages ${CMAKE_BINARY_DIR}/closure ${CMAKE_SOURCE_DIR}/web/closure
                RESULT_VARIABLE closurestatus)
set(closure ${CMAKE_BINARY_DIR}/closure/node_modules/google-closure-compiler-linux/compiler)
if(NOT closurestatus EQUAL 0 OR NOT EXISTS ${closure})
  message(FATAL_ERROR "The Closure Compiler could not be installed from web/closure (npm ci): "
                      "the page is built with it. tools/deps web installs npm.")
endif()
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env EM_CLOSURE_COMPILER=${closure})
