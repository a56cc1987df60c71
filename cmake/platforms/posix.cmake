# posix.cmake -- the game on a POSIX desktop (Linux, the BSDs) with the
# system's own SDL 1.2: the window under X where that SDL draws on X.

# Debian's hardening in the optimised builds a package is made from: string
# and memory calls checked where their sizes are known, and every relocation
# resolved and made read-only before the game starts.
if(NOT PAGODA_SANITIZE AND NOT PAGODA_FUZZ)
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro,-z,now)
endif()
find_package(SDL REQUIRED)

include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_INCLUDES ${SDL_INCLUDE_DIR})
check_cxx_source_compiles([[
  #include "SDL_config.h"
  #ifndef SDL_VIDEO_DRIVER_X11
  #error no X
  #endif
  int main() { return 0; }]] PAGODA_SDL_X11)
unset(CMAKE_REQUIRED_INCLUDES)

set(pagoda_sysfile sys/sys_posix.cpp)
set(pagoda_videofile gfx/video_desktop.cpp)
# KMahjongg's layouts and GNOME Mahjongg's maps, as a player has them.
set(pagoda_otherlayoutsfile game/otherlayouts.cpp)
set(pagoda_helptextfile game/helptext.cpp)
if(PAGODA_SDL_X11)
  set(pagoda_windowsystemfile gfx/windowsystem_x11.cpp)
else()
  set(pagoda_windowsystemfile gfx/windowsystem_none.cpp)
endif()
# A 32-bit window's rows in AVX2 where the processor may have it.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(pagoda_rowsfile gfx/vectorrows_x86.cpp)
else()
  set(pagoda_rowsfile gfx/vectorrows_none.cpp)
endif()
set(pagoda_platformdir "")
set(pagoda_hosttools ON)
