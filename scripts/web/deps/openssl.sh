# OpenSSL 3, libcrypto only (hashes for the save files); no sockets, threads or assembly.
source_package=openssl
needs=""

build_package() {
  emconfigure ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine no-tests \
    no-sock --prefix="$prefix" --libdir=lib
  # emconfigure sets CROSS_COMPILE=em, which would turn "emcc" into "ememcc".
  emmake make CROSS_COMPILE= -j "$jobs" build_generated
  emmake make CROSS_COMPILE= -j "$jobs" libcrypto.a
  mkdir -p "$prefix/include/openssl"
  install -m 644 include/openssl/*.h "$prefix/include/openssl/"
  install -m 644 libcrypto.a "$prefix/lib/"
}
