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

  // ---- The village as a file --------------------------------------------------------------
  // The same export files as the desktop's --export-save and --import-save. An imported file is
  // left in the save folder and the page reloads: the game imports it at its start, before the
  // save is read (src/app/web_save_transfer.cpp), and tells the page how it went.
  var EXPORT_FILE = '/tmp/cat-village-save.json';
  var IMPORT_FILE = storage.folder + '/import-pending.json';
  var IMPORT_LIMIT = 16 * 1024 * 1024;  // the largest save the game reads

  // Resolves with the export file's text.
  hook.exportSave = function () {
    return hook.saveNow().then(function () {
      var sp = stackSave();
      var ok;
      try {
        ok = Module._cv_page_export_save(allocateUTF8OnStack(EXPORT_FILE));
      } finally {
        stackRestore(sp);
      }
      if (!ok) throw new Error(page.lastTransfer().message || 'The village could not be exported');
      var text = FS.readFile(EXPORT_FILE, { encoding: 'utf8' });
      FS.unlink(EXPORT_FILE);
      return text;
    });
  };

  // Keeps the file for the next start and reloads the page; rejects, changing nothing, when the
  // file cannot be a save or this browser keeps nothing across a reload.
  hook.importSave = function (text) {
    return new Promise(function (resolve, reject) {
      if (!runtimeInitialized) throw new Error('The game has not started yet');
      if (typeof text !== 'string' || text.length === 0 || text.length > IMPORT_LIMIT) {
        throw new Error('That file is not a saved village (empty, too large or not text).');
      }
      if (!storage.persistent) {
        throw new Error('This browser is not keeping anything for this page, so a village cannot be loaded into it.');
      }
      FS.writeFile(IMPORT_FILE, text);
      storage.writeBack().then(function () {
        resolve();
        setTimeout(function () { location.reload(); }, 0);
      }, function (error) {
        try { FS.unlink(IMPORT_FILE); } catch (e) { /* already gone */ }
        reject(error);
      });
    });
  };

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
