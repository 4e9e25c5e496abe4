# GoogleTest and GoogleMock for the game's tests under node. The browser build has no threads.
source_package=googletest
needs=""

build_package() {
  cmake_build -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=ON
}
