# mingw-w64.cmake -- the CMake toolchain for 64-bit Windows with Debian's
# mingw-w64 cross compiler:
#   cmake -DCMAKE_TOOLCHAIN_FILE=windows/mingw-w64.cmake -DPAGODA_WINDOWS_PREFIX=<folder> ...
# PAGODA_WINDOWS_PREFIX is where SDL 1.2 (and GoogleTest, for the tests) are
# installed for mingw: tools/windows builds them into build/windows-deps/prefix.
# Test programs run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
# The compilers of the POSIX thread model: GoogleTest needs std::mutex,
# which the Win32 model's C++ library does not have.
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

set(PAGODA_WINDOWS_PREFIX "" CACHE PATH "SDL 1.2 and GoogleTest built for mingw-w64")
set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${PAGODA_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
