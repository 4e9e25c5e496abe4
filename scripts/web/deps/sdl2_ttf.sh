# SDL2_ttf on the FreeType and HarfBuzz built here (HarfBuzz joins emoji sequences into one
# picture, as the desktop's SDL2_ttf does).
source_package=libsdl2-ttf
needs="sdl2 freetype harfbuzz"

build_package() {
  cmake_build -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
  # SDL2_ttf finds FreeType through CMake's FindFreetype, whose Freetype::Freetype does not know
  # that this static FreeType needs libpng and zlib: without this, a program that links
  # SDL2_ttf but not SDL2_image fails to link. (HarfBuzz brings its own CMake package.)
  cat >>"$prefix/lib/cmake/SDL2_ttf/SDL2_ttfConfig.cmake" <<'CMAKE'

# Added by the game's web dependency build (scripts/web/deps/sdl2_ttf.sh).
if(TARGET Freetype::Freetype)
  include(CMakeFindDependencyMacro)
  find_dependency(PNG)
  set_property(TARGET Freetype::Freetype APPEND PROPERTY INTERFACE_LINK_LIBRARIES PNG::PNG)
endif()
CMAKE
}
