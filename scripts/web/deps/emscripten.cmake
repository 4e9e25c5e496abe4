# Emscripten's toolchain file, made cheaper to re-read. CMake reads the toolchain file again for
# every configure check (SDL2 runs about 300), and each time that file runs "emcc -v" twice to
# learn versions already known: hand those down to the checks instead. build-deps.sh names the
# real file in CAT_VILLAGE_EMSCRIPTEN_TOOLCHAIN.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES
  EMSCRIPTEN_VERSION CMAKE_C_COMPILER_VERSION CMAKE_CXX_COMPILER_VERSION)
include("$ENV{CAT_VILLAGE_EMSCRIPTEN_TOOLCHAIN}")
