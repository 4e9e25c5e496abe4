# HarfBuzz, for SDL2_ttf: emoji sequences (a black cat is a cat, a joiner and a black square)
# drawn as the one picture the font has for them, as on the desktop. Without threads: the page
# has one, and a static HarfBuzz would otherwise ask every program that links it for pthreads.
source_package=harfbuzz
needs="freetype"

build_package() {
  cmake_build -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_HAVE_GLIB=OFF \
    -DHB_HAVE_ICU=OFF -DHB_HAVE_GRAPHITE2=OFF -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_INTROSPECTION=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_Threads=ON
}
