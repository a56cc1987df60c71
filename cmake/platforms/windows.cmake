# windows.cmake -- the game for 64-bit Windows, cross-compiled with
# mingw-w64 (windows/mingw-w64.cmake) against SDL 1.2 built for it.

# A Windows program is loaded at a random address of the whole 64-bit space
# and never runs its data (binutils' defaults, made sure of); mingw-w64's
# checked string calls live in GCC's libssp.
if(NOT PAGODA_SANITIZE AND NOT PAGODA_FUZZ)
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:--dynamicbase,--nxcompat,--high-entropy-va)
  link_libraries(ssp)
endif()
# The program takes the compiler's own runtime (and its threads library) in
# with it, so that it needs only SDL.dll beside the system's DLLs. The game
# has a main of its own, so SDL's, which would only call it, is not linked.
add_link_options(-static)
set(SDL_BUILDING_LIBRARY ON)
find_package(SDL REQUIRED)

set(pagoda_sysfile sys/sys_windows.cpp)
set(pagoda_videofile gfx/video_desktop.cpp)
# KMahjongg's layouts and GNOME Mahjongg's maps, as a player has them.
set(pagoda_otherlayoutsfile game/otherlayouts.cpp)
set(pagoda_helptextfile game/helptext.cpp)
set(pagoda_windowsystemfile gfx/windowsystem_none.cpp)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(pagoda_rowsfile gfx/vectorrows_x86.cpp)
else()
  set(pagoda_rowsfile gfx/vectorrows_none.cpp)
endif()
# The installer and the resources.
set(pagoda_platformdir windows)
set(pagoda_hosttools ON)
