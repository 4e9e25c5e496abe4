// Runs inside the game's code (emcc --pre-js), before it starts: the save folder kept in the
// browser's IndexedDB, the scenario the address asked for, and what the page tells the game
// when it is hidden or asked to save. The page itself (index.html) made Module and
// window.catVillage.
(function () {
  'use strict';
  var hook = window.catVillage;
  var page = Module.cvPage;

  // ---- The save folder --------------------------------------------------------------------
  // Loaded from IndexedDB before main() starts; from then on the files live in memory and the
  // game asks for a write-back after each save (src/persistence/browser_storage.cpp numbers and
  // coalesces them; here they run). A folder that could not be loaded is never written back:
  // that could put an empty village over the stored one.
  var storage = Module.cvStorage = {
    folder: '/save',
    persistent: false,
    waiters: {},  // write-back number -> [{ resolve, reject }]

    begin: function (number) {
      if (!storage.persistent) {
        setTimeout(function () { storage.end(number, null); }, 0);
        return;
      }
      FS.syncfs(false, function (err) { storage.end(number, err); });
    },

    end: function (number, err) {
      var reason = err ? describe(err) : '';
      var sp = stackSave();
      try {
        Module._cv_storage_written_back(number, err ? 0 : 1, allocateUTF8OnStack(reason));
      } finally {
        stackRestore(sp);
      }
      var waiting = storage.waiters[number] || [];
      delete storage.waiters[number];
      waiting.forEach(function (w) {
        if (err) w.reject(new Error('The save could not be written to the browser\'s storage: ' + reason));
        else w.resolve(storage.persistent);
      });
    },

    // Everything written so far, into the browser's storage. Resolves true when it is kept there,
    // false when this browser keeps nothing.
    writeBack: function () {
      return new Promise(function (resolve, reject) {
        if (!runtimeInitialized) throw new Error('The game has not started yet');
        var number = Module._cv_storage_write_back() >>> 0;
        if (number === 0) { resolve(false); return; }
        (storage.waiters[number] = storage.waiters[number] || []).push({ resolve: resolve, reject: reject });
      });
    }
  };

  function describe(err) {
    if (!err) return '';
    if (err.message) return err.message;
    if (err.target && err.target.error) return String(err.target.error);
    if (err.errno !== undefined) return 'file error ' + err.errno;
    return String(err);
  }

  function mountSaveFolder() {
    FS.mkdir(storage.folder);
    FS.mount(IDBFS, {}, storage.folder);
    var unavailable = function (reason) {
      storage.persistent = false;
      err('Browser storage: ' + reason + '; this visit plays from memory and nothing will be kept');
      page.storageUnavailable(reason);
    };
    var idb = null;
    try { idb = window.indexedDB; } catch (e) { idb = null; }
    if (!idb) {
      unavailable('the browser offers no IndexedDB here');
      return;
    }
    addRunDependency('cv-save-folder');
    FS.syncfs(true, function (error) {
      if (error) {
        unavailable('the stored village could not be read (' + describe(error) + ')');
      } else {
        storage.persistent = true;
      }
      removeRunDependency('cv-save-folder');
    });
  }

  // ---- The scenario the address asked for (index.html fetched it) ---------------------------
  function writeScenario() {
    var scenario = Module.cvScenario;
    if (!scenario) return;
    addRunDependency('cv-scenario');
    scenario.text.then(function (text) {
      FS.writeFile(scenario.file, text);
      removeRunDependency('cv-scenario');
    }, function (error) {
      // The dependency stays: the game never starts without the scenario it was asked to play.
      page.failed('The scenario ' + scenario.url + ' could not be fetched (' + describe(error) + ').');
    });
  }

  if (!Module.preRun) Module.preRun = [];
  if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun.push(mountSaveFolder, writeScenario);

  // ---- The page's notices to the game -------------------------------------------------------
  // A hidden page runs no frames and may never come back: the game saves at once, then the
  // folder is written back. beforeunload and pagehide cover a page closed while it is seen.
  var hiddenTold = false;
  function gameRunning() { return runtimeInitialized && hook.state === 'running'; }

  function hidden() {
    if (hiddenTold || !gameRunning()) return;
    hiddenTold = true;
    Module._cv_page_visibility(1);
    storage.writeBack().catch(function () {});  // a failure is in the log already
  }
  function shown() {
    if (!hiddenTold) return;
    hiddenTold = false;
    if (gameRunning()) Module._cv_page_visibility(0);
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') hidden(); else shown();
  });
  window.addEventListener('pagehide', hidden);
  window.addEventListener('beforeunload', hidden);
  window.addEventListener('pageshow', function (event) { if (event.persisted) shown(); });

  // Saves now and writes the folder back; resolves once the browser holds it (true), or at
  // once with false when this browser keeps nothing. The tests call it before a reload.
  hook.saveNow = function () {
    return new Promise(function (resolve, reject) {
      if (!runtimeInitialized) throw new Error('The game has not started yet');
      Module._cv_page_save_now();
      storage.writeBack().then(resolve, reject);
    });
  };
})();
