# nlohmann/json: headers and its CMake package config (nlohmann_json::nlohmann_json).
source_package=nlohmann-json3
needs=""

build_package() {
  cmake_build -DJSON_BuildTests=OFF -DJSON_Install=ON
}
