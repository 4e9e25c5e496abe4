# SDL2 itself (emscripten video, audio and input drivers). Its configure checks take most of
# the time of the whole dependency build.
source_package=libsdl2
needs=""

build_package() {
  cmake_build -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
}
