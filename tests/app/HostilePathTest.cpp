// Paths that must never be written through: the store and every output file only
// ever touch regular files inside their own folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/Engine.h"
#include "platform/store/ProgressStore.h"
#include "support/LogCapture.h"
#include "support/ReadFile.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using kites::app::runApp;

namespace {

// Empties anything already at `p` first. Stream errors are not checked, so the folder must already
// exist or the test goes on without its file.
void writeFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// The smallest game runApp can play: one scene that makes one object. With so little in the scene,
// an exit status other than 0 comes from the paths under test.
void registerScene(eng::Engine& e) {
  e.addScene("Scene", [](eng::Engine& en) { en.create("Thing"); });
}

// Everything under a folder but the log, as (relative path, kind, bytes of regular
// files), so a test sees any file made, replaced or written through.
std::string snapshot(const fs::path& root) {
  std::vector<std::string> rows;
  // The iterator is spelled out, not hidden in a range-for, because the link branch below has to
  // call a method on it.
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const fs::path& p = it->path();
    std::string rel = p.lexically_relative(root).string();
    if (p.filename() == "kites.log") continue;  // every run appends to it
    // symlink_status looks at the link itself. A status that followed it would describe the
    // target, and a link swapped for a regular file of the same bytes would leave the row
    // unchanged.
    auto st = fs::symlink_status(p);
    if (fs::is_symlink(st)) {
      rows.push_back(rel + " -> " + fs::read_symlink(p).string());
      it.disable_recursion_pending();
    } else if (fs::is_regular_file(st)) {
      rows.push_back(rel + " = " + readFile(p));
    } else {
      // Folders, FIFOs and device nodes are recorded by type number alone and never opened, since
      // reading a FIFO that has no writer would block the test.
      rows.push_back(rel + " (" + std::to_string(static_cast<int>(st.type())) + ")");
    }
  }
  // Directory order is unspecified, so two walks of the same tree compare equal only once the rows
  // are sorted.
  std::sort(rows.begin(), rows.end());
  std::string out;
  for (auto& r : rows) out += r + "\n";
  return out;
}

// A snapshot without the progress store's bytes, which every run's commits change.
std::string withoutStore(const std::string& s) {
  // The store's bytes may hold line ends, so its row is cut up to the next row that begins with
  // "run/", not up to the next line end. With "run/p.db = ..." followed by "run/s.txt = ...", the
  // result keeps everything before the first and goes on from "run/s.txt". If the store's row is
  // the last, all after `at` goes. A "run/p.db-journal" row does not match and stays in the
  // comparison.
  size_t at = s.find("run/p.db = ");
  size_t end = s.find("\nrun/", at + 1);
  if (at == std::string::npos) return s;
  return s.substr(0, at) + (end == std::string::npos ? "" : s.substr(end + 1));
}

// Each test works in two sibling folders: `run`, where the game may write, and `outside`, where it
// may not. Both lie under root_, so one snapshot of root_ shows a stray write in either.
class HostilePath : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "run");
    fs::create_directories(root_ / "outside");
    writeFile(root_ / "outside" / "precious.txt", "the player's own file");
    run_ = root_ / "run";
  }

  // Runs the whole app in this process. err_ is replaced on each call, so it holds the messages of
  // the latest run only; standard output is dropped.
  int run(std::vector<std::string> args) {
    std::ostringstream out, err;
    int status = runApp(args, registerScene, out, err);
    err_ = err.str();
    return status;
  }
  // The flags of a plain run that should succeed. Tests append their own flags, and a test that
  // needs another store path builds its list from scratch.
  std::vector<std::string> headless() const {
    return {"--headless", "--frames", "3", "--store", (run_ / "p.db").string()};
  }

  // Must stay declared before root_, which is initialised from it; members are built in the order
  // of declaration.
  TempFolder tmp_;
  const fs::path root_ = tmp_.path();
  fs::path run_;
  std::string err_;
  LogCapture log_;
};

// Makes a hostile thing at `p`; returns false when this machine cannot (no root for
// a device node).
using Plant = std::function<bool(const fs::path& p, const fs::path& outside)>;

const std::vector<std::pair<const char*, Plant>>& hostileThings() {
  static const std::vector<std::pair<const char*, Plant>> things = {
      {"folder",
       [](const fs::path& p, const fs::path&) {
         // The picture inside makes the folder non-empty, so a folder emptied, or removed and made
         // again, would change the snapshot.
         fs::create_directories(p);
         writeFile(p / "shot1.png", "a picture");
         return true;
       }},
      {"FIFO", [](const fs::path& p, const fs::path&) { return mkfifo(p.c_str(), 0600) == 0; }},
      {"device node",  // a copy of the null device
       [](const fs::path& p, const fs::path&) {
         // Making a device node needs privileges; without them mknod fails, the lambda returns
         // false and the caller skips this case.
         return mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
       }},
      {"symlink to a file",
       [](const fs::path& p, const fs::path& outside) {
         fs::create_symlink(outside / "precious.txt", p);
         return true;
       }},
  };
  return things;
}

}  // namespace

// Tries each flag against each kind of thing. The exit status must be the usage one, and the tree
// must be the same afterwards.
TEST_F(HostilePath, StoreAndDumpRefuseAnythingButARegularFileBeforeTheRun) {
  for (const char* flag : {"--store", "--dump"}) {
    for (const auto& [what, plant] : hostileThings()) {
      SCOPED_TRACE(std::string(flag) + " at a " + what);
      fs::path target = run_ / "target";
      // remove_all on a symlink removes the link and not what it points to, so precious.txt
      // outlives the symlink case.
      fs::remove_all(target);
      if (!plant(target, root_ / "outside")) continue;
      std::string before = snapshot(root_);
      std::vector<std::string> args = {"--headless", "--frames", "3"};
      if (std::string(flag) == "--store") {
        args.insert(args.end(), {"--store", target.string()});
      } else {
        // The store path is a good one here, so only the dump can cause the refusal. The unchanged
        // snapshot also shows that p.db was not made, so the dump path is checked before the store
        // is created.
        args.insert(args.end(), {"--store", (run_ / "p.db").string(), "--dump", target.string()});
      }
      EXPECT_EQ(run(args), kites::app::kExitUsage);
      EXPECT_NE(err_.find(flag), std::string::npos) << err_;
      EXPECT_EQ(snapshot(root_), before);
      fs::remove_all(target);
    }
  }
}

// Each name is tried twice, as a --dump flag and as a script's dump line. The flag is turned down
// before the run with the usage status; the script line fails the run, and its reason is looked
// for in the log.
TEST_F(HostilePath, NoOutputEverReplacesAFileOfTheGamesOwn) {
  ASSERT_EQ(run(headless()), 0) << err_;  // the store, the service's store and the log
  fs::create_directories(run_ / "replays");
  writeFile(run_ / "replays" / "replay-1.txt", "@frames 1\n");
  // The second string must appear in the message. "./p.db" is the store under another spelling, so
  // comparing path text would miss it. "replays/new.json" does not exist yet, so the whole replays
  // folder is off limits and not just the files in it.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"p.db", "progress store"},
      {"p.db-journal", "progress store"},
      {"./p.db", "progress store"},
      {"gameservice.db", "game-service store"},
      {"gameservice.db-journal", "game-service store"},
      {"kites.log", "the log"},
      {"replays/replay-1.txt", "a saved replay"},
      {"replays/new.json", "a saved replay"},
  };
  for (const auto& [name, what] : cases) {
    SCOPED_TRACE(name);
    // The log is read separately because snapshot() leaves it out.
    std::string before = snapshot(root_), log = readFile(run_ / "kites.log");
    auto args = headless();
    args.insert(args.end(), {"--dump", (run_ / name).string()});
    EXPECT_EQ(run(args), kites::app::kExitUsage);
    EXPECT_NE(err_.find(what), std::string::npos) << err_;
    EXPECT_EQ(snapshot(root_), before);
    EXPECT_EQ(readFile(run_ / "kites.log"), log) << "nothing ran";

    // A script's own dump, from a script beside the store.
    writeFile(run_ / "s.txt", "1 dump " + name + "\n");
    // Taken again after s.txt is written, or the script itself would count as a change. The
    // store's row is dropped because this time the game does start.
    before = withoutStore(snapshot(root_));
    args = headless();
    args.insert(args.end(), {"--script", (run_ / "s.txt").string()});
    EXPECT_EQ(run(args), kites::app::kExitRunFailed);
    bool said = false;
    for (const std::string& line : log_.errors) said = said || line.find(what) != std::string::npos;
    EXPECT_TRUE(said);
    EXPECT_EQ(withoutStore(snapshot(root_)), before);
    EXPECT_FALSE(fs::exists(run_ / "p.db-journal"));
    // Stands in for the snapshot, which skips the log: a dump holds a "frame" key, so finding one
    // here would mean the dump went into the log.
    EXPECT_EQ(readFile(run_ / "kites.log").find("\"frame\""), std::string::npos);
  }
  // Nor is the store itself ever the log or the service's store.
  for (const char* name : {"kites.log", "gameservice.db", "gameservice.db-journal"}) {
    SCOPED_TRACE(std::string("--store ") + name);
    std::string before = snapshot(root_), log = readFile(run_ / "kites.log");
    // The flags are written out because headless() already carries a --store of its own.
    EXPECT_EQ(run({"--headless", "--frames", "3", "--store", (run_ / name).string()}),
              kites::app::kExitUsage);
    EXPECT_NE(err_.find(name), std::string::npos) << err_;
    EXPECT_EQ(snapshot(root_), before);
    EXPECT_EQ(readFile(run_ / "kites.log"), log);
  }
}

// Runs a @fresh-store script with no --store from a folder that holds a file of the service's
// name, with the data folder pointed at another. The script's name is relative, so the current
// folder must change before the run.
TEST_F(HostilePath, AFreshStoreReplayWithoutAStoreWritesNoFileAnywhere) {
  // Another program's file of the service's name in the current folder, and a player's
  // own data folder: neither is touched.
  fs::create_directories(root_ / "cwd");
  fs::create_directories(root_ / "data" / "kites");
  writeFile(root_ / "cwd" / "gameservice.db", "another program's file");
  writeFile(root_ / "cwd" / "s.txt", "@fresh-store\n@frames 5\n1 background\n");
  writeFile(root_ / "data" / "kites" / "gameservice.db", "the player's own records");
  fs::path was = fs::current_path();
  fs::current_path(root_ / "cwd");
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Copied at once, since the setenv below may invalidate the pointer getenv returned. Afterwards
  // `xdg` serves only to tell whether the variable was set.
  std::string savedXdg = xdg ? xdg : "";
  setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
  std::string before = snapshot(root_);
  int status = run({"--headless", "--script", "s.txt"});
  std::string after = snapshot(root_);
  // The snapshots leave out kites.log, so both places where one could appear are checked by name.
  bool logMade =
      fs::exists(root_ / "cwd" / "kites.log") || fs::exists(root_ / "data" / "kites" / "kites.log");
  fs::current_path(was);
  // The current folder and the environment belong to the whole process, so both are put back for
  // later tests. A variable that was unset is unset again, not left empty.
  if (xdg) {
    setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  EXPECT_EQ(status, 0) << err_;
  EXPECT_EQ(after, before);
  EXPECT_FALSE(logMade);
}

// In each case something that cannot serve as the service's store, or as its journal, waits in the
// store's folder. The run must fail, name the store's full path in the log and leave the planted
// thing as it was.
TEST_F(HostilePath, AServiceStoreThatCannotBeUsedFailsTheRunAndIsLeftAlone) {
  const fs::path gs = run_ / "gameservice.db";
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"folder", [&] { fs::create_directories(gs / "inside"); }},
      {"symlink", [&] { fs::create_symlink(root_ / "outside" / "precious.txt", gs); }},
      {"damaged beyond moving",  // a folder where its journal must go
       [&] { fs::create_directories(run_ / "gameservice.db-journal"); }},
  };
  for (const auto& [name, plant] : cases) {
    SCOPED_TRACE(name);
    // Clears what the previous case planted and any p.db its run made. A link is removed without
    // touching its target.
    fs::remove_all(run_);
    fs::create_directories(run_);
    plant();
    std::string before = snapshot(root_);
    // Captured errors add up over runs; without this, an earlier case's line could satisfy the
    // check below.
    log_.errors.clear();
    EXPECT_EQ(run(headless()), kites::app::kExitRunFailed) << err_;
    bool named = false;
    for (const std::string& line : log_.errors)
      named = named || line.find("game-service store " + gs.string()) != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_EQ(withoutStore(snapshot(root_)), before);
  }
  // Held by another game: this one does not start. (A browser tab runs one game, and
  // node's file system keeps no file locks.)
#ifndef __EMSCRIPTEN__
  fs::remove_all(run_);
  fs::create_directories(run_);
  eng::ProgressStore other;
  // `other` lives to the end of the test, so the file is still held while run() tries to start.
  ASSERT_TRUE(other.open(gs.string()));
  EXPECT_EQ(run(headless()), kites::app::kExitRunFailed);
  EXPECT_FALSE(fs::exists(run_ / "p.db-journal"));
#endif
}

// A link waits at the dump's name plus ".tmp". The dump must still succeed with the last frame in
// it, 3, while the link stays a link and its target keeps its text.
TEST_F(HostilePath, APlantedTemporaryLinkIsNeverWrittenThrough) {
  fs::create_symlink(root_ / "outside" / "precious.txt", run_ / "out.json.tmp");
  auto args = headless();
  args.insert(args.end(), {"--dump", (run_ / "out.json").string()});
  EXPECT_EQ(run(args), 0) << err_;
  EXPECT_EQ(readFile(root_ / "outside" / "precious.txt"), "the player's own file");
  EXPECT_NE(readFile(run_ / "out.json").find("\"frame\": 3"), std::string::npos);
  EXPECT_TRUE(fs::is_symlink(run_ / "out.json.tmp"));
}

TEST_F(HostilePath, ScriptOutputStaysInsideTheScriptsFolder) {
  // The script lives beside the store, as a bug report unpacked in place would.
  fs::create_directory_symlink(root_ / "outside", run_ / "linked");
  fs::create_directories(run_ / "sub");
  fs::create_symlink(root_ / "outside" / "precious.txt", run_ / "planted.json.tmp");
  // Opening a FIFO for writing blocks until a reader comes, and none does here, so the dump has to
  // be refused by kind and not by trying it.
  ASSERT_EQ(mkfifo((run_ / "pipe").c_str(), 0600), 0);
  fs::create_directories(run_ / "afolder");
  struct Case {
    std::string line;
    int status;          // of the run
    std::string writes;  // a file the run must leave behind, or empty
  };
  // Paths that leave the folder by their text alone, through ".." or as absolute paths, give the
  // usage status. Those that only a look at the disk can rule out, such as a linked folder or a
  // FIFO, fail the run.
  const std::vector<Case> cases = {
      {"1 dump sub/ok.json", 0, "sub/ok.json"},
      {"1 dump planted.json", 0, "planted.json"},
      {"1 dump linked/x.json", kites::app::kExitRunFailed, ""},
      {"1 dump linked/precious.txt", kites::app::kExitRunFailed, ""},
      {"1 dump p.db", kites::app::kExitRunFailed, ""},
      {"1 dump p.db-journal", kites::app::kExitRunFailed, ""},
      {"1 dump pipe", kites::app::kExitRunFailed, ""},
      {"1 dump afolder", kites::app::kExitRunFailed, ""},
      {"1 dump ../outside/x.json", kites::app::kExitUsage, ""},
      {"1 dump " + (root_ / "outside" / "x.json").string(), kites::app::kExitUsage, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A plain run first, so that the stores exist before the snapshot and the script's run does
    // not add them as new files.
    ASSERT_EQ(run(headless()), 0) << err_;
    writeFile(run_ / "s.txt", c.line + "\n");
    std::string before = snapshot(root_);
    auto args = headless();
    args.insert(args.end(), {"--script", (run_ / "s.txt").string()});
    EXPECT_EQ(run(args), c.status) << err_;
    std::string after = snapshot(root_);
    if (!c.writes.empty()) {
      EXPECT_NE(readFile(run_ / c.writes).find("\"frame\": 1"), std::string::npos);
      // The permitted dump is removed once checked, so the comparison below can demand an
      // unchanged tree in both kinds of case.
      fs::remove(run_ / c.writes);
      after = snapshot(root_);
    }
    // p.db changes with every run; everything else must be as it was.
    auto withoutStore = [](std::string s) {
      // This local lambda hides the helper of the same name. It counts on a row after the store's,
      // and "run/pipe" is always there in this test.
      size_t at = s.find("run/p.db = ");
      size_t end = s.find("\nrun/", at + 1);
      return at == std::string::npos ? s : s.substr(0, at) + s.substr(end + 1);
    };
    EXPECT_EQ(withoutStore(after), withoutStore(before));
    EXPECT_EQ(readFile(root_ / "outside" / "precious.txt"), "the player's own file");
  }
}

// A regular file stands where the store's folder should be, so p.db can be neither opened nor
// created. The run reports failure, logs an error and leaves the file in its way as it was.
TEST_F(HostilePath, ProgressThatCannotBeSavedFailsTheRun) {
  writeFile(run_ / "file", "a file where the store's folder should be");
  std::vector<std::string> args = {"--headless", "--frames", "3", "--store",
                                   (run_ / "file" / "p.db").string()};
  EXPECT_EQ(run(args), kites::app::kExitRunFailed);
  EXPECT_FALSE(log_.errors.empty());
  EXPECT_EQ(readFile(run_ / "file"), "a file where the store's folder should be");
}
