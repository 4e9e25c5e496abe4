# SQLite: the Debian source is the full tree, so the amalgamation is generated first (natively,
# with tclsh), then compiled alone. No threads and no extension loading in the browser.
source_package=sqlite3
needs=""

build_package() {
  ./configure --disable-tcl
  make -j "$jobs" sqlite3.c sqlite3.h
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c -o sqlite3.o
  emar rcs libsqlite3.a sqlite3.o
  install -m 644 libsqlite3.a "$prefix/lib/"
  install -m 644 sqlite3.h src/sqlite3ext.h "$prefix/include/"
}
