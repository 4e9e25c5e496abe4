// Programs run under node with the real file system: this emscripten hands node's utimesSync
// milliseconds where node expects seconds, so a file's time set from C++ lands centuries ahead.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  if (typeof FS !== 'undefined' && FS.utime) {
    var utime = FS.utime;
    FS.utime = function (path, atime, mtime) { return utime(path, atime / 1000, mtime / 1000); };
  }
});
