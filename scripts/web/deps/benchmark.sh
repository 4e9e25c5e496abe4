# Google Benchmark, to time the game's code under node.
source_package=benchmark
needs=""

build_package() {
  # Debian's patch stops it reading the version from git tags, so it must be given.
  cmake_build -DGIT_VERSION="$upstream_version" -DBENCHMARK_ENABLE_TESTING=OFF \
    -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF \
    -DBENCHMARK_INSTALL_DOCS=OFF -DBENCHMARK_ENABLE_LTO=OFF
}
