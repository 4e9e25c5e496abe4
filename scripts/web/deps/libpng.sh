# libpng, for FreeType's colour emoji and SDL2_image's PNG loader.
source_package=libpng1.6
needs="zlib"

build_package() {
  cmake_build -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -Dld-version-script=OFF
}
