// Glue between the page and the game, run before the game starts.
// - Command-line flags come from the address: index.html?args=--seed%207%20--offline
// - A shared match comes after '#': index.html#R1.... is watched (--watch).
// - Progress lives in /save, kept on IndexedDB (read before the game starts, written
//   after each store commit and when the tab is hidden or closed).
// - A test harness may hand files in as Module.kitesFiles = {"/path": "text"}.
Module.arguments = Module.arguments || (function () {
  var args = new URLSearchParams(window.location.search).get("args");
  return args ? args.split(" ").filter(function (a) { return a.length > 0; }) : [];
})();
// A shared match: a link to the game with its replay after "#" plays it in watch mode.
(function () {
  var hash = window.location.hash.slice(1);
  if (hash.indexOf("R1.") === 0 && Module.arguments.indexOf("--watch") < 0 &&
      Module.arguments.indexOf("--script") < 0)
    Module.arguments = Module.arguments.concat(["--watch", hash]);
})();
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.KITES_DATA = "/data";
  ENV.XDG_DATA_HOME = "/save";
  FS.mkdir("/save");
  FS.mount(IDBFS, {}, "/save");
  Module.kitesSaveFolder = "/save";
  addRunDependency("kites-saves");
  FS.syncfs(true, function (err) {
    if (err) console.error("kites: saved progress could not be read from IndexedDB: " + err);
    else kitesSaved = kitesLocalFiles();
    removeRunDependency("kites-saves");
  });
  var files = Module.kitesFiles || {};
  Object.keys(files).forEach(function (path) {
    var folder = path.substring(0, path.lastIndexOf("/"));
    if (folder) FS.mkdirTree(folder);
    FS.writeFile(path, files[path]);
  });
});

// Saving: each save is one IndexedDB transaction holding every file of /save as it is at
// that moment, started at once. IndexedDB runs transactions on the same store in the order
// they were started, so saves land in order, a save asked for while another runs lands
// right after it, and each lands whole or not at all. Nothing is read back first: a tab
// closed a moment after a save was asked for has already handed the save over.
var kitesSaved = null;  // the paths IndexedDB holds, as far as the saves started know
function kitesLocalFiles() {
  var paths = {};
  IDBFS.getLocalSet(FS.lookupPath("/save").node.mount, function (err, set) {
    if (!err) Object.keys(set.entries).forEach(function (p) { paths[p] = true; });
  });
  return paths;
}
Module.kitesSaves = 0;    // saves that reached IndexedDB
Module.kitesPending = 0;  // saves started and not yet landed
Module.kitesSave = function () {
  var db = IDBFS.dbs["/save"];
  if (!db || !kitesSaved) {
    console.error("kites: progress could not be saved: IndexedDB was not open");
    return;
  }
  var local = kitesLocalFiles(), gone = [];
  Object.keys(kitesSaved).forEach(function (p) { if (!local[p]) gone.push(p); });
  var transaction;
  try {
    transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
    var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    // Folders before the files in them; files before the folders they leave.
    Object.keys(local).sort().forEach(function (path) {
      IDBFS.loadLocalEntry(path, function (err, entry) {
        if (err) throw err;
        store.put(entry, path);
      });
    });
    gone.sort().reverse().forEach(function (path) { store.delete(path); });
  } catch (e) {
    console.error("kites: progress could not be saved to IndexedDB: " + e);
    if (transaction) try { transaction.abort(); } catch (ignored) {}
    return;
  }
  var before = kitesSaved;
  kitesSaved = local;
  Module.kitesPending++;
  Module.kitesSaving = true;
  transaction.oncomplete = function () {
    Module.kitesSaves++;
    Module.kitesSaving = --Module.kitesPending > 0;
  };
  transaction.onabort = function () {
    console.error("kites: progress could not be saved to IndexedDB: " + transaction.error);
    // What this save would have removed may still be there.
    Object.keys(before).forEach(function (p) { if (!kitesSaved[p]) kitesSaved[p] = true; });
    Module.kitesSaving = --Module.kitesPending > 0;
  };
  // Everything is asked for: let it go now rather than at the end of this task.
  if (transaction.commit) transaction.commit();
};
// A closing or hidden tab: the game goes to the background, which commits what it holds,
// and saves it.
window.addEventListener("pagehide", function () {
  if (Module.kitesSaveFolder && Module.calledRun) Module.ccall("kitesWebPageHidden", null, [], []);
});
// Files the game wrote (dumps, screenshots), for the test harness.
Module.kitesReadFile = function (path, text) {
  return FS.readFile(path, text ? {encoding: "utf8"} : {});
};
