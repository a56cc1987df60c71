# web.cmake -- the game as a web page, built with Emscripten against its
# own SDL 1.2, whose headers and library come with the compiler, so there is
# nothing to find. The tests and tools run on the desktop build.
add_library(SDL::SDL INTERFACE IMPORTED)

set(pagoda_sysfile sys/sys_web.cpp)
set(pagoda_videofile gfx/video_web.cpp)
set(pagoda_windowsystemfile gfx/windowsystem_none.cpp)
# WebAssembly's code has no vector rows of its own here.
set(pagoda_rowsfile gfx/vectorrows_none.cpp)
# The page, its script and what the page calls into the game.
set(pagoda_platformdir web)
set(pagoda_hosttools OFF)
