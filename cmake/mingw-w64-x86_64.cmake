# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads,
# which Qt's use of std::thread needs).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SELVORIN_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SELVORIN_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SELVORIN_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${SELVORIN_MINGW}-windres)

# Libraries, headers and packages come from the MinGW sysroot and from the
# roots given on the command line (the Qt built for Windows); programs from
# the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${SELVORIN_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
