# Box2D, with its CMake package config (box2d::box2d).
source_package=box2d
needs=""

build_package() {
  cmake_build -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}
