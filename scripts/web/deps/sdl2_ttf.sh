# SDL2_ttf on the FreeType built here; no HarfBuzz (the game lays out its text itself).
source_package=libsdl2-ttf
needs="sdl2 freetype"

build_package() {
  cmake_build -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
  # SDL2_ttf finds FreeType through CMake's FindFreetype, whose Freetype::Freetype does not know
  # that this static FreeType needs libpng and zlib: without this, a program that links
  # SDL2_ttf but not SDL2_image fails to link.
  cat >>"$prefix/lib/cmake/SDL2_ttf/SDL2_ttfConfig.cmake" <<'CMAKE'

# Added by the game's web dependency build (scripts/web/deps/sdl2_ttf.sh).
if(TARGET Freetype::Freetype)
  include(CMakeFindDependencyMacro)
  find_dependency(PNG)
  set_property(TARGET Freetype::Freetype APPEND PROPERTY INTERFACE_LINK_LIBRARIES PNG::PNG)
endif()
CMAKE
}
