// Paths that must never be written through: the store and every output file only
// ever touch regular files inside their own folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/Engine.h"
#include "support/LogCapture.h"
#include "support/ReadFile.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using kites::app::runApp;

namespace {

void writeFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

void registerScene(eng::Engine& e) {
  e.addScene("Scene", [](eng::Engine& en) { en.create("Thing"); });
}

// Everything under a folder but the log, as (relative path, kind, bytes of regular
// files), so a test sees any file made, replaced or written through.
std::string snapshot(const fs::path& root) {
  std::vector<std::string> rows;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const fs::path& p = it->path();
    std::string rel = p.lexically_relative(root).string();
    if (p.filename() == "kites.log") continue;  // every run appends to it
    auto st = fs::symlink_status(p);
    if (fs::is_symlink(st)) {
      rows.push_back(rel + " -> " + fs::read_symlink(p).string());
      it.disable_recursion_pending();
    } else if (fs::is_regular_file(st)) {
      rows.push_back(rel + " = " + readFile(p));
    } else {
      rows.push_back(rel + " (" + std::to_string(static_cast<int>(st.type())) + ")");
    }
  }
  std::sort(rows.begin(), rows.end());
  std::string out;
  for (auto& r : rows) out += r + "\n";
  return out;
}

class HostilePath : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "run");
    fs::create_directories(root_ / "outside");
    writeFile(root_ / "outside" / "precious.txt", "the player's own file");
    run_ = root_ / "run";
  }

  int run(std::vector<std::string> args) {
    std::ostringstream out, err;
    int status = runApp(args, registerScene, out, err);
    err_ = err.str();
    return status;
  }
  std::vector<std::string> headless() const {
    return {"--headless", "--frames", "3", "--store", (run_ / "p.db").string()};
  }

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
         fs::create_directories(p);
         writeFile(p / "shot1.png", "a picture");
         return true;
       }},
      {"FIFO", [](const fs::path& p, const fs::path&) { return mkfifo(p.c_str(), 0600) == 0; }},
      {"device node",  // a copy of the null device
       [](const fs::path& p, const fs::path&) {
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

TEST_F(HostilePath, StoreAndDumpRefuseAnythingButARegularFileBeforeTheRun) {
  for (const char* flag : {"--store", "--dump"}) {
    for (const auto& [what, plant] : hostileThings()) {
      SCOPED_TRACE(std::string(flag) + " at a " + what);
      fs::path target = run_ / "target";
      fs::remove_all(target);
      if (!plant(target, root_ / "outside")) continue;
      std::string before = snapshot(root_);
      std::vector<std::string> args = {"--headless", "--frames", "3"};
      if (std::string(flag) == "--store") {
        args.insert(args.end(), {"--store", target.string()});
      } else {
        args.insert(args.end(), {"--store", (run_ / "p.db").string(), "--dump", target.string()});
      }
      EXPECT_EQ(run(args), kites::app::kExitUsage);
      EXPECT_NE(err_.find(flag), std::string::npos) << err_;
      EXPECT_EQ(snapshot(root_), before);
      fs::remove_all(target);
    }
  }
}

TEST_F(HostilePath, DumpNeverReplacesTheStoreOrItsJournal) {
  for (const char* name : {"p.db", "p.db-journal", "./p.db"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(run(headless()), 0) << err_;  // the store exists from here on
    std::string before = readFile(run_ / "p.db");
    auto args = headless();
    args.insert(args.end(), {"--dump", (run_ / name).string()});
    EXPECT_EQ(run(args), kites::app::kExitUsage);
    EXPECT_NE(err_.find("progress store"), std::string::npos) << err_;
    EXPECT_EQ(readFile(run_ / "p.db"), before);
    EXPECT_FALSE(fs::exists(run_ / "p.db-journal"));
  }
}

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
  ASSERT_EQ(mkfifo((run_ / "pipe").c_str(), 0600), 0);
  fs::create_directories(run_ / "afolder");
  struct Case {
    std::string line;
    int status;          // of the run
    std::string writes;  // a file the run must leave behind, or empty
  };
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
    ASSERT_EQ(run(headless()), 0) << err_;
    writeFile(run_ / "s.txt", c.line + "\n");
    std::string before = snapshot(root_);
    auto args = headless();
    args.insert(args.end(), {"--script", (run_ / "s.txt").string()});
    EXPECT_EQ(run(args), c.status) << err_;
    std::string after = snapshot(root_);
    if (!c.writes.empty()) {
      EXPECT_NE(readFile(run_ / c.writes).find("\"frame\": 1"), std::string::npos);
      fs::remove(run_ / c.writes);
      after = snapshot(root_);
    }
    // p.db changes with every run; everything else must be as it was.
    auto withoutStore = [](std::string s) {
      size_t at = s.find("run/p.db = ");
      size_t end = s.find("\nrun/", at + 1);
      return at == std::string::npos ? s : s.substr(0, at) + s.substr(end + 1);
    };
    EXPECT_EQ(withoutStore(after), withoutStore(before));
    EXPECT_EQ(readFile(root_ / "outside" / "precious.txt"), "the player's own file");
  }
}

TEST_F(HostilePath, ProgressThatCannotBeSavedFailsTheRun) {
  writeFile(run_ / "file", "a file where the store's folder should be");
  std::vector<std::string> args = {"--headless", "--frames", "3", "--store",
                                   (run_ / "file" / "p.db").string()};
  EXPECT_EQ(run(args), kites::app::kExitRunFailed);
  EXPECT_FALSE(log_.errors.empty());
  EXPECT_EQ(readFile(run_ / "file"), "a file where the store's folder should be");
}
