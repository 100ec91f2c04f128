// Glue between the page and the game, run before the game starts.
// - Command-line flags come from the address: index.html?args=--seed%207%20--offline
// - Progress lives in /save, kept on IndexedDB (read before the game starts, written
//   by the game after each store commit).
// - A test harness may hand files in as Module.kitesFiles = {"/path": "text"}.
Module.arguments = Module.arguments || (function () {
  var args = new URLSearchParams(window.location.search).get("args");
  return args ? args.split(" ").filter(function (a) { return a.length > 0; }) : [];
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
    removeRunDependency("kites-saves");
  });
  var files = Module.kitesFiles || {};
  Object.keys(files).forEach(function (path) {
    var folder = path.substring(0, path.lastIndexOf("/"));
    if (folder) FS.mkdirTree(folder);
    FS.writeFile(path, files[path]);
  });
});
// A closing or hidden tab: save what the last frames committed.
window.addEventListener("pagehide", function () {
  if (Module.kitesSaveFolder && !Module.kitesSaving) FS.syncfs(false, function () {});
});
// Files the game wrote (dumps, screenshots), for the test harness.
Module.kitesReadFile = function (path, text) {
  return FS.readFile(path, text ? {encoding: "utf8"} : {});
};
