# Cross-builds for 64-bit Windows with Debian's mingw-w64, POSIX thread model
# (std::thread and friends through winpthreads):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/MingwW64Toolchain.cmake
# By default the programs are linked statically, so that each .exe runs alone,
# without the compiler's DLLs beside it. With -DGLYPHORA_MINGW_STATIC=OFF they
# use the compiler's runtime DLLs, as the Qt DLLs do: the window, and Qt itself
# (scripts/build-qt-windows.sh). GLYPHORA_QT_PREFIX names the Windows Qt to
# find. Tests run through Wine when CTest runs them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(GLYPHORA_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${GLYPHORA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GLYPHORA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${GLYPHORA_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${GLYPHORA_MINGW_TRIPLET} ${GLYPHORA_QT_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GLYPHORA_MINGW_STATIC GLYPHORA_QT_PREFIX)

if(NOT DEFINED GLYPHORA_MINGW_STATIC OR GLYPHORA_MINGW_STATIC)
    set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()
find_program(GLYPHORA_WINE wine)
if(GLYPHORA_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${GLYPHORA_WINE})
endif()
