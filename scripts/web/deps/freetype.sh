# FreeType, for SDL2_ttf. zlib and PNG are required: the colour emoji font is PNG glyphs.
source_package=freetype
needs="zlib libpng"

build_package() {
  cmake_build -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON
}
