# zlib, for libpng and FreeType. Its CMake build wants win32/zlib1.rc, which the Debian tarball
# leaves out, so its own configure script is used.
source_package=zlib
needs=""

build_package() {
  CFLAGS="-O2" emconfigure ./configure --static --prefix="$prefix"
  emmake make -j "$jobs" libz.a
  emmake make install
}
