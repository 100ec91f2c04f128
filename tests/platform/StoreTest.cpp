/*
 * Exercises a ProgressStore against real files in a temporary folder. Most tests set values,
 * flush, and then read the file back through a second store or a peek, so that what memory holds
 * and what the disk holds are checked apart. Others first plant a damaged, foreign, locked or
 * unusable file and check whether open moves it aside, refuses it or uses it in place. A log
 * capture stands before the open whose error lines are counted. The last test needs no file: it
 * checks how the default path follows the environment.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/store/ProgressStore.h"
#include "support/LogCapture.h"
#include "support/SaveBlocker.h"
#include "support/StorePeek.h"
#include "support/TempFolder.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, with no error. A corpus file that was not
// found would so turn into a zero-byte case and fail its moved-aside expectation.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content; the folder must exist already. The stream closes on return, so a
// store opened next sees every byte.
void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Collects error lines and keeps stderr quiet while a test provokes them.
std::vector<fs::path> movedFiles(const fs::path& dir) {
  // Matches on the start of the name, since a time and perhaps a counter follow it. A moved log
  // ending in -wal would count too, so a size of 1 also says that nothing else was moved. The
  // folder must exist, or the iterator throws.
  std::vector<fs::path> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("progress.db.corrupt-", 0) == 0) out.push_back(e.path());
  return out;
}

// Each test gets its own folder. The members build on one another in declaration order, so tmp_
// must stay first; it is also destroyed last.
class StoreTest : public ::testing::Test {
 protected:
  TempFolder tmp_;
  // Not made yet: the store makes the folders it needs.
  const fs::path dir_ = tmp_ / "store";
  // Not const, as the round-trip test points it at a deeper folder.
  std::string path_ = (dir_ / "progress.db").string();
};

}  // namespace

TEST_F(StoreTest, RoundTripAcrossReopenKeepsKeysAndBytesExactly) {
  // The length is given because the text starts with a NUL: without it the string would end there
  // and be empty. The seven bytes include two that are not valid UTF-8 and both kinds of quote.
  const std::string binary("\0\x01\xff\xfe'\"\n", 7);
  // Keys that would break if they were pasted into SQL, folded in case, trimmed or cut at a NUL.
  // The last is seven bytes long and would shrink to "nul" if handled as a C string.
  const std::vector<std::pair<std::string, int32_t>> ints = {
      {"Score", 1250},
      {"score", -7},  // keys are case-sensitive
      {"Kite34", 1},
      {"min", std::numeric_limits<int32_t>::min()},
      {"max", std::numeric_limits<int32_t>::max()},
      {"it's \"quoted\"", 3},
      {"two words ", 4},
      {"Robert'); DROP TABLE entries;--", 5},
      {"", 6},
      {std::string("nul\0key", 7), 8},
  };
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"PlayerName", "Zoë \"Kite\" O'Neil"},
      {"凧揚げ", "パタン"},
      {"GiftLastOpen", "638400000000000000"},
      {"empty", ""},
      {"binary", binary},
      {"long", std::string(200000, 'x')},
  };
  {
    // The folders under the temp dir do not exist yet.
    std::string nested = (dir_ / "a" / "b" / "progress.db").string();
    // The block ends this store before the file is opened again, because a file still held by one
    // store is refused to a second, even in the same process.
    ProgressStore s;
    ASSERT_TRUE(s.open(nested));
    for (auto& [k, v] : ints) s.setInt(k, v);
    for (auto& [k, v] : strings) s.setString(k, v);
    s.flush();
    path_ = nested;
  }
  LogCapture log;
  ProgressStore s;
  ASSERT_TRUE(s.open(path_));
  // The sizes catch keys that were merged or added, which the lookups below might not show.
  EXPECT_EQ(s.ints().size(), ints.size());
  EXPECT_EQ(s.strings().size(), strings.size());
  // The defaults 99 and "?" are not among the stored values, so a lost key cannot pass for a kept
  // one. This also tells the stored empty string from a missing one.
  for (auto& [k, v] : ints) EXPECT_EQ(s.getInt(k, 99), v) << k;
  for (auto& [k, v] : strings) EXPECT_EQ(s.getString(k, "?"), v) << k;
  // A sound file is used in place: nothing moved, nothing logged.
  EXPECT_TRUE(log.errors.empty());
  EXPECT_TRUE(movedFiles(fs::path(path_).parent_path()).empty());
}

TEST_F(StoreTest, DefaultsKindReplacementAndDeleteKey) {
  ProgressStore s;
  ASSERT_TRUE(s.open(path_));
  EXPECT_EQ(s.getInt("Gems"), 0);
  EXPECT_EQ(s.getInt("_language_index", -1), -1);
  EXPECT_EQ(s.getString("PlayerName"), "");
  EXPECT_EQ(s.getString("_language", "en"), "en");
  EXPECT_FALSE(s.hasKey("Gems"));

  // One key changes kind in each direction before the first flush, so the later kind has to win
  // both in memory and in the file.
  s.setInt("IntThenString", 5);
  s.setString("IntThenString", "five");
  s.setString("StringThenInt", "six");
  s.setInt("StringThenInt", 6);
  s.setInt("Gone", 1);
  // "Gone" is committed first, so the delete has to remove a row from the file and not just cancel
  // a waiting write.
  s.flush();
  s.deleteKey("Gone");
  s.flush();

  auto r = peekStore(path_);
  // The same checks run on the live store and on what the file holds, so the two cannot drift
  // apart unseen.
  for (ProgressStore* st : {&s, r.get()}) {
    EXPECT_EQ(st->getString("IntThenString"), "five");
    // Asking for the other kind gives the caller's default, not a converted value: "five" read as
    // an int is -3 here.
    EXPECT_EQ(st->getInt("IntThenString", -3), -3);
    EXPECT_EQ(st->getInt("StringThenInt"), 6);
    EXPECT_EQ(st->getString("StringThenInt", "none"), "none");
    // Each count is 0 or 1, so a sum of 0 means that neither key is left under its old kind.
    EXPECT_EQ(st->ints().count("IntThenString") + st->strings().count("StringThenInt"), 0u);
    EXPECT_FALSE(st->hasKey("Gone"));
  }
}

TEST_F(StoreTest, OnlyFlushedWritesReachTheFile) {
  ProgressStore s;
  ASSERT_TRUE(s.open(path_));
  s.setInt("Score", 10);
  // Puts an older value in the file, so the peek below can tell an unflushed 20 from the committed
  // 10.
  s.flush();
  s.setInt("Score", 20);
  s.setString("PlayerName", "Ana");
  EXPECT_EQ(s.getInt("Score"), 20);  // visible in memory at once
  {
    auto peek = peekStore(path_);
    EXPECT_EQ(peek->getInt("Score"), 10);
    EXPECT_FALSE(peek->hasKey("PlayerName"));
  }
  s.flush();
  auto peek = peekStore(path_);
  EXPECT_EQ(peek->getInt("Score"), 20);
  EXPECT_EQ(peek->getString("PlayerName"), "Ana");
}

TEST_F(StoreTest, DeleteAllReachesTheFileAtTheNextFlush) {
  ProgressStore s;
  ASSERT_TRUE(s.open(path_));
  s.setInt("Score", 500);
  s.setString("PlayerName", "Ana");
  s.flush();
  // Clears memory at once, but the file keeps its 500 until the next flush, as the peek shows.
  s.deleteAll();
  EXPECT_FALSE(s.hasKey("Score"));
  {
    auto peek = peekStore(path_);
    EXPECT_EQ(peek->getInt("Score"), 500);
  }
  s.flush();
  {
    auto peek = peekStore(path_);
    EXPECT_TRUE(peek->ints().empty());
    EXPECT_TRUE(peek->strings().empty());
  }
  // Writes after the clear survive it, as the shop's refresh does.
  s.setInt("Score", 1);
  // The file is already empty here, so a Score found later could only come from the write waiting
  // before the clear. The flush has to keep the order set, clear, set and leave Kite0 alone.
  s.deleteAll();
  s.setInt("Kite0", 1);
  s.flush();
  auto peek = peekStore(path_);
  EXPECT_EQ(peek->ints(), (std::map<std::string, int32_t>{{"Kite0", 1}}));
  EXPECT_TRUE(peek->strings().empty());
}

TEST_F(StoreTest, UnreadableFileIsMovedAsideAndTheStoreStartsFresh) {
  std::string valid;
  {
    fs::create_directories(dir_);
    ProgressStore s;
    ASSERT_TRUE(s.open(path_));
    // 300 values of 100 bytes make at least 30000 bytes, well over the three 4096-byte pages that
    // the damage below needs.
    for (int i = 0; i < 300; ++i) s.setString("Key" + std::to_string(i), std::string(100, 'v'));
    s.flush();
  }
  // Read after the store has closed, when the file holds the entries without a log beside it.
  valid = readBytes(path_);
  ASSERT_GT(valid.size(), 3 * 4096u);
  // Page 2 holds the entries, page 3 the key index, which loading alone never reads.
  auto damage = [&](size_t page) {
    // Pages count from 1: page 2 is bytes 4096 to 8191 and page 3 is bytes 8192 to 12287. The copy
    // leaves `valid` intact for the next case.
    std::string bytes = valid;
    for (size_t i = (page - 1) * 4096; i < page * 4096; ++i)
      bytes[i] = static_cast<char>(i * 31 + 7);
    return bytes;
  };

  struct Case {
    const char* name;
    std::string bytes;
  };
  // The truncated case keeps just the 100 bytes of SQLite's file header, so the file names itself
  // a database but has no complete page.
  const std::vector<Case> cases = {
      {"garbage", "this is not a database at all \x01\x02\x03 but some player's bytes"},
      {"truncated", valid.substr(0, 100)},
      {"damaged entries", damage(2)},
      {"damaged index", damage(3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    writeBytes(path_, c.bytes);

    LogCapture log;
    ProgressStore s;
    ASSERT_TRUE(s.open(path_));
    auto moved = movedFiles(dir_);
    ASSERT_EQ(moved.size(), 1u);
    // The player's bytes must survive the move unchanged, and the one error line must name both
    // the old path and the new one.
    EXPECT_EQ(readBytes(moved[0]), c.bytes);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find(path_), std::string::npos) << log.errors[0];
    EXPECT_NE(log.errors[0].find(moved[0].string()), std::string::npos) << log.errors[0];

    EXPECT_TRUE(s.ints().empty() && s.strings().empty());
    s.setInt("Score", 42);
    s.flush();
    // Opening the fresh file again must not move or report anything, so both counts stay at 1.
    auto again = peekStore(path_);
    EXPECT_EQ(again->getInt("Score"), 42);
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(movedFiles(dir_).size(), 1u);
  }
}

TEST_F(StoreTest, MovingAsideNeverOverwritesAnEarlierMovedFile) {
  fs::create_directories(dir_);
  // Occupy the names for this second and the next several, so the counter must step in
  // even when the clock ticks between here and the store's own reading of it (a slow
  // machine once crossed a second in between).
  constexpr int kTaken = 10;
  // Remembers the occupied names, to check afterwards that their contents are untouched and that
  // the new name extends one of them.
  std::vector<fs::path> taken;
  std::time_t now = std::time(nullptr);
  for (int d = 0; d < kTaken; ++d) {
    std::time_t t = now + d;
    std::tm tm{};
    // Local time, to match the names the store makes. The formatted time takes 15 characters and a
    // terminator, so the buffer has room to spare.
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    fs::path p = path_ + ".corrupt-" + buf;
    writeBytes(p, "earlier " + std::to_string(d));
    taken.push_back(p);
  }
  writeBytes(path_, "garbage");
  LogCapture log;
  ProgressStore s;
  ASSERT_TRUE(s.open(path_));
  for (int d = 0; d < kTaken; ++d) EXPECT_EQ(readBytes(taken[d]), "earlier " + std::to_string(d));
  auto moved = movedFiles(dir_);
  // Ten occupied names and the one new file. A move that overwrote an earlier file would leave
  // ten.
  ASSERT_EQ(moved.size(), kTaken + 1u);
  int found = 0;
  for (auto& m : moved)
    if (readBytes(m) == "garbage") {
      ++found;
      bool counted = false;
      // The new name must be an occupied one followed by "-" and more. A plain time would mean the
      // clock had left the ten seconds covered, and the counter had not been tried.
      for (auto& t : taken) counted |= m.string().rfind(t.string() + "-", 0) == 0;
      EXPECT_TRUE(counted) << m << " should be an occupied name with a counter after it";
    }
  EXPECT_EQ(found, 1);
}

TEST_F(StoreTest, FailedCommitKeepsChangesAndRetries) {
  ProgressStore s;
  ASSERT_TRUE(s.open(path_));
  s.setInt("Score", 1);
  s.flush();

  LogCapture log;
  SaveBlocker blocked(path_);
  s.setInt("Score", 2);
  s.setString("PlayerName", "Ana");
  // A waiting change is not a failure: the flag stays down until a flush has been tried and has
  // failed.
  EXPECT_FALSE(s.saveFailed());
  s.flush();
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find(path_), std::string::npos) << log.errors[0];
  EXPECT_TRUE(s.saveFailed());
  // A further change and a second failed flush, to show that the error is logged when the failures
  // start and not at each try.
  s.setInt("Gems", 1);
  s.flush();
  EXPECT_EQ(log.errors.size(), 1u) << "one line for a run of failed tries";
  EXPECT_EQ(s.getInt("Score"), 2);
  EXPECT_EQ(s.getString("PlayerName"), "Ana");

  blocked.lift();
  {
    // Lifting the block saves nothing by itself: the file still has the value from before the
    // failures.
    auto peek = peekStore(path_);
    EXPECT_EQ(peek->getInt("Score"), 1);
    EXPECT_FALSE(peek->hasKey("PlayerName"));
  }
  // Nothing is set anew here, so this flush can write just what the failed ones kept.
  s.flush();
  EXPECT_EQ(log.errors.size(), 1u);
  EXPECT_TRUE(log.hasInfo("progress store " + path_ + ": saving works again"));
  EXPECT_FALSE(s.saveFailed()) << "everything kept in memory is on disk now";
  auto peek = peekStore(path_);
  EXPECT_EQ(peek->getInt("Score"), 2);
  EXPECT_EQ(peek->getString("PlayerName"), "Ana");
}

namespace {

// Builds a file straight through SQLite, the way another program (or damage) might.
void makeDb(const std::string& path, const std::vector<std::string>& sql) {
  // An ASSERT ends this helper and not the test that called it. On success the connection is
  // closed, so it holds no lock when the store opens the file.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  for (const std::string& q : sql)
    ASSERT_EQ(sqlite3_exec(db, q.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << q;
  sqlite3_close(db);
}

// The value column has no declared type, so SQLite keeps a number as a number and a text as a
// text. The text primary key gets an index of its own, which skewIndex relies on.
const char* kOurTable = "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
const char* kRows = "INSERT INTO entries VALUES('Score', 100), ('Gems', 7)";

// Points the key index's entry for "Score" at row 0 instead of row 1 (the record
// header's serial type 9, "the constant 1", becomes 8, "the constant 0"): the table
// itself reads fine, only the index no longer matches it.
std::string skewIndex(std::string bytes) {
  // The index is the third page, so the search starts at byte 8192 and passes over the same text
  // in the table's page. This counts on 4096-byte pages.
  size_t page = 4096, indexPage = 2;  // pages 1 and 2: schema and table
  size_t at = bytes.find("Score", indexPage * page);
  // EXPECT, since ASSERT cannot be used in a function that returns a value. The test goes on after
  // a failure, hence the second check before the write.
  EXPECT_TRUE(at != std::string::npos && bytes[at - 1] == 9);
  if (at != std::string::npos) bytes[at - 1] = 8;
  return bytes;
}

// Root passes over permission bits, so a file made read-only would open normally and its case
// would prove nothing.
bool rootIgnoresModes() { return geteuid() == 0; }

}  // namespace

TEST_F(StoreTest, DamagedOrForeignFilesAreMovedAsideUntouchedOthersAreLeftAlone) {
  enum class Outcome { kMovedAside, kFresh, kLeftAlone };
  // A case gives either SQL for a new file or raw bytes; `damage` then changes the bytes of a file
  // made by SQL.
  struct Case {
    const char* name;
    std::vector<std::string> sql;  // run on a new file; empty = use `bytes`
    std::string bytes;
    Outcome outcome;
    std::function<std::string(std::string)> damage = nullptr;
  };
  std::string randomBytes;
  // A fixed sequence (13, 151, ...), so a failure repeats on every run. Its 6000 bytes reach past
  // one 4096-byte page.
  for (int i = 0; i < 6000; ++i) randomBytes += static_cast<char>((i * 7919 + 13) % 251);
  // Many of these files open well in SQLite but would spoil a later save. A TEXT column would turn
  // 100 into '100', an extra NOT NULL column would fail an insert of key and value alone, the
  // trigger aborts updates, and the check refuses 42. The empty UTF-16 case makes and drops a
  // table, because that fixes the encoding in the file.
  const std::vector<Case> cases = {
      {"index skew", {kOurTable, kRows}, "", Outcome::kMovedAside, skewIndex},
      {"text-typed value column",
       {"CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)", kRows},
       "",
       Outcome::kMovedAside},
      {"extra NOT NULL column",
       {"CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL, x NOT NULL)",
        "INSERT INTO entries VALUES('Score', 100, 0)"},
       "",
       Outcome::kMovedAside},
      {"trigger",
       {kOurTable, kRows,
        "CREATE TRIGGER t BEFORE UPDATE ON entries BEGIN SELECT RAISE(ABORT, 'no'); END"},
       "",
       Outcome::kMovedAside},
      {"check constraint",
       {"CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL CHECK(value < 0))"},
       "",
       Outcome::kMovedAside},
#ifdef __EMSCRIPTEN__
      // Where no log is kept, even reading it would make -wal and -shm files beside it.
      {"write-ahead-log mode",
       {kOurTable, kRows, "PRAGMA journal_mode=WAL"},
       "",
       Outcome::kMovedAside},
#endif
      {"another program's table",
       {kOurTable, kRows, "CREATE TABLE other(x)"},
       "",
       Outcome::kMovedAside},
      // The exact schema, but keys would arrive as UTF-16 bytes and saves miss the rows.
      {"UTF-16 text", {"PRAGMA encoding='UTF-16le'", kOurTable, kRows}, "", Outcome::kMovedAside},
      {"UTF-16 with nothing in it",
       {"PRAGMA encoding='UTF-16be'", "CREATE TABLE x(y)", "DROP TABLE x"},
       "",
       Outcome::kMovedAside},
      // A key stored as bytes is a second row beside the one a save would write.
      {"key stored as a blob",
       {kOurTable, "INSERT INTO entries VALUES(CAST('Score' AS BLOB), 100)"},
       "",
       Outcome::kMovedAside},
      {"random bytes", {}, randomBytes, Outcome::kMovedAside},
      // No table at all, yet damaged pages: found by the store fuzzer.
      {"empty schema over damaged pages",
       {},
       readBytes(fs::path(KITES_REPO_DIR) /
                 "tests/fuzz/corpus/StoreLoader/empty_schema_damaged.db"),
       Outcome::kMovedAside},
      {"unsupported header",
       {},
       readBytes(fs::path(KITES_REPO_DIR) / "tests/fuzz/corpus/StoreLoader/unsupported_format.db"),
       Outcome::kMovedAside},
      {"zero bytes", {}, "", Outcome::kFresh},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without a new folder, files moved aside in earlier cases would be counted again.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    if (!c.sql.empty()) {
      makeDb(path_, c.sql);
      if (c.damage) writeBytes(path_, c.damage(readBytes(path_)));
    } else {
      writeBytes(path_, c.bytes);
    }
    // Taken after any damage and before the open, so it is exactly what the store finds.
    const std::string before = readBytes(path_);

    LogCapture log;
    ProgressStore s;
    EXPECT_TRUE(s.open(path_));
    EXPECT_FALSE(s.saveFailed());
    // Holds for files with readable rows too: a Score of 100 in a rejected file is not carried
    // over.
    EXPECT_TRUE(s.ints().empty() && s.strings().empty());
    auto moved = movedFiles(dir_);
    if (c.outcome == Outcome::kMovedAside) {
      ASSERT_EQ(moved.size(), 1u);
      EXPECT_EQ(readBytes(moved[0]), before);
      ASSERT_EQ(log.errors.size(), 1u);
      EXPECT_NE(log.errors[0].find(path_), std::string::npos) << log.errors[0];
      EXPECT_NE(log.errors[0].find(moved[0].string()), std::string::npos) << log.errors[0];
    } else {
      EXPECT_TRUE(moved.empty());
      EXPECT_TRUE(log.errors.empty());
    }
    // Saves land where they belong in the fresh file.
    s.setInt("Score", 42);
    s.setInt("Gems", 3);
    s.flush();
    EXPECT_FALSE(s.saveFailed());
    auto again = peekStore(path_);
    EXPECT_EQ(again->getInt("Score"), 42);
    EXPECT_EQ(again->getInt("Gems"), 3);
  }
}

#ifndef __EMSCRIPTEN__
// The desktop keeps a write-ahead log beside the file: an older build's file (rollback
// journal) goes over to it with everything in it, commits still in the log when a game
// is killed are there at the next start, and a close folds them into the file alone. A
// log whose file is gone is moved aside, not lost.
TEST_F(StoreTest, OlderFilesAndCommitsLeftInTheLogOpenWhole) {
  const std::vector<std::pair<const char*, std::vector<std::string>>> origins = {
      {"an older build's file", {kOurTable, kRows}},
      {"a file with a log", {kOurTable, kRows, "PRAGMA journal_mode=WAL"}},
  };
  for (const auto& [name, sql] : origins) {
    SCOPED_TRACE(name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    makeDb(path_, sql);
    // Three leftovers are made from one store: killed.db with its log, orphan.db-wal with no file,
    // and later alone.db with no log.
    const fs::path killed = dir_ / "killed.db";
    LogCapture log;
    {
      ProgressStore s;
      ASSERT_TRUE(s.open(path_));
      EXPECT_EQ(s.getInt("Score"), 100);
      EXPECT_EQ(s.getInt("Gems"), 7);
      s.setInt("Score", 101);
      s.flush();
      s.setString("PlayerName", "Ana");
      s.flush();
      // What a kill leaves: the file and its log as they are now.
      ASSERT_TRUE(fs::exists(path_ + "-wal"));
      // Copied while the store is open, because its close would fold the log in and remove it. The
      // log's copy takes the new file's name plus -wal, which is how SQLite finds it.
      fs::copy_file(path_, killed);
      fs::copy_file(path_ + "-wal", killed.string() + "-wal");
      fs::copy_file(path_ + "-wal", dir_ / "orphan.db-wal");
    }
    EXPECT_FALSE(fs::exists(path_ + "-wal"));
    EXPECT_FALSE(fs::exists(path_ + "-shm"));
    // Bytes 18 and 19 of an SQLite header are the write and read versions; 2 in both stands for a
    // write-ahead log.
    EXPECT_EQ(readBytes(path_).substr(18, 2), "\x02\x02") << "the file says it keeps a log";
    const fs::path alone = dir_ / "alone.db";  // the file copied without anything beside it
    fs::copy_file(path_, alone);
    // Both must give the same values: one gets the last two commits from its log, the other from
    // the file, where the close put them.
    for (const fs::path& p : {killed, alone}) {
      SCOPED_TRACE(p.filename().string());
      ProgressStore s;
      ASSERT_TRUE(s.open(p.string()));
      EXPECT_EQ(s.getInt("Score"), 101);
      EXPECT_EQ(s.getInt("Gems"), 7);
      EXPECT_EQ(s.getString("PlayerName"), "Ana");
    }
    EXPECT_TRUE(log.errors.empty());
    EXPECT_TRUE(movedFiles(dir_).empty());

    // Read before the open, which moves the log to another name.
    const std::string orphanLog = readBytes(dir_ / "orphan.db-wal");
    LogCapture orphan;
    ProgressStore s;
    ASSERT_TRUE(s.open((dir_ / "orphan.db").string()));
    EXPECT_TRUE(s.ints().empty() && s.strings().empty());
    EXPECT_EQ(orphan.errors.size(), 1u);
    // Adds 1 for a moved log whose bytes equal the orphan's, so a log that was emptied or
    // rewritten on the way does not count.
    int keptLogs = 0;
    for (auto& e : fs::directory_iterator(dir_)) {
      const std::string n = e.path().filename().string();
      if (n.rfind("orphan.db.corrupt-", 0) == 0 && n.size() > 4 && n.substr(n.size() - 4) == "-wal")
        keptLogs += readBytes(e.path()) == orphanLog;
    }
    EXPECT_EQ(keptLogs, 1);
  }
}
#endif

TEST_F(StoreTest, AFileThatCannotBeUsedForAnotherReasonIsNeverMovedAside) {
  struct Case {
    const char* name;
    std::function<void()> arrange, undo;
    bool needsModes;  // root writes through file modes
  };
  // Lives outside the cases because one lambda opens the connection and the other has to roll back
  // and close the same one.
  sqlite3* locker = nullptr;
  // The read-only folder leaves the file itself writable but lets no journal or log be made beside
  // it. The locker's insert is rolled back in its undo, so the file can still match its earlier
  // bytes.
  const std::vector<Case> cases = {
      {"read-only file", [&] { fs::permissions(path_, fs::perms::owner_read); },
       [&] { fs::permissions(path_, fs::perms::owner_all); }, true},
      {"read-only folder",
       [&] { fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec); },
       [&] { fs::permissions(dir_, fs::perms::owner_all); }, true},
      {"unreadable file", [&] { fs::permissions(path_, fs::perms::none); },
       [&] { fs::permissions(path_, fs::perms::owner_all); }, true},
      {"locked by another program",
       [&] {
         sqlite3_open(path_.c_str(), &locker);
         sqlite3_exec(locker, "BEGIN EXCLUSIVE; INSERT INTO entries VALUES('x', 1)", nullptr,
                      nullptr, nullptr);
       },
       [&] {
         sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
         sqlite3_close(locker);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsModes && rootIgnoresModes()) continue;
    fs::remove_all(dir_);
    {
      ProgressStore s;
      ASSERT_TRUE(s.open(path_));
      s.setInt("Score", 100);
      s.flush();
    }
    // Taken before the arranging, as an unreadable file would read back as empty.
    const std::string before = readBytes(path_);
    c.arrange();
    {
      LogCapture log;
      ProgressStore s;
      EXPECT_FALSE(s.open(path_));
      EXPECT_TRUE(s.saveFailed());
      EXPECT_EQ(log.errors.size(), 1u);
      s.setInt("Score", 5);  // runs on in memory
      // A store whose open failed still takes a flush: the value stays in memory and the file
      // keeps its bytes.
      s.flush();
      EXPECT_EQ(s.getInt("Score"), 5);
    }
    // Undone before the checks, since the file's bytes cannot be read back while its mode forbids
    // it.
    c.undo();
    EXPECT_TRUE(movedFiles(dir_).empty());
    EXPECT_EQ(readBytes(path_), before);
  }
}

TEST_F(StoreTest, OnlyARegularFileIsEverOpened) {
  fs::create_directories(dir_ / "shots");
  writeBytes(dir_ / "shots" / "a.png", "picture");
  writeBytes(dir_ / "real.db", "");
  // Opening a pipe to read normally waits for a writer, so a store that tried it could hang the
  // test here.
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  fs::create_symlink(dir_ / "real.db", dir_ / "link.db");
  for (const char* name : {"shots", "fifo", "link.db"}) {
    SCOPED_TRACE(name);
    LogCapture log;
    ProgressStore s;
    EXPECT_FALSE(s.open((dir_ / name).string()));
    EXPECT_TRUE(s.saveFailed());
    EXPECT_EQ(log.errors.size(), 1u);
  }
  EXPECT_EQ(readBytes(dir_ / "shots" / "a.png"), "picture");
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.db"));
  // An empty regular file would be taken as a new store, so a link that was followed would show as
  // growth here.
  EXPECT_EQ(fs::file_size(dir_ / "real.db"), 0u);
  // The four entries are shots, real.db, fifo and link.db: nothing was moved aside or created next
  // to them.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 4);
}

TEST_F(StoreTest, UnusablePathLeavesAWorkingInMemoryStore) {
  fs::create_directories(dir_);
  writeBytes(dir_ / "file", "a file where a folder should be");
  LogCapture log;
  ProgressStore s;
  // The parent is a regular file, so the folder cannot be made, and the store must not replace
  // that file to make room.
  EXPECT_FALSE(s.open((dir_ / "file" / "progress.db").string()));
  EXPECT_EQ(log.errors.size(), 1u);
  EXPECT_EQ(readBytes(dir_ / "file"), "a file where a folder should be");
  s.setInt("Score", 3);
  s.flush();
  EXPECT_EQ(s.getInt("Score"), 3);
}

TEST(StoreDefaultPath, FollowsTheDataFolderVariables) {
  // Copies the value out, since the pointer from getenv may not outlive a later setenv. An unset
  // variable stays distinct from an empty one.
  auto saved = [](const char* n) -> std::optional<std::string> {
    const char* v = std::getenv(n);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto set = [](const char* n, const std::optional<std::string>& v) {
    if (v)
      setenv(n, v->c_str(), 1);
    else
      unsetenv(n);
  };
  const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
  struct Case {
    std::optional<std::string> xdg, home;
    std::string expected;
  };
  // XDG_DATA_HOME counts when it is an absolute path; unset, empty or relative, it gives way to
  // HOME. With HOME unset or empty as well, the result is a bare file name in the current folder.
  const std::vector<Case> cases = {
      {"/data", "/home/ana", "/data/kites/progress.db"},
      {std::nullopt, "/home/ana", "/home/ana/.local/share/kites/progress.db"},
      {"", "/home/ana", "/home/ana/.local/share/kites/progress.db"},
      {"relative", "/home/ana", "/home/ana/.local/share/kites/progress.db"},
      {std::nullopt, std::nullopt, "progress.db"},
      {std::nullopt, "", "progress.db"},
  };
  for (const Case& c : cases) {
    set("XDG_DATA_HOME", c.xdg);
    set("HOME", c.home);
    // EXPECT and not ASSERT, so that a failure still reaches the lines that restore both variables
    // for the tests that follow.
    EXPECT_EQ(ProgressStore::defaultPath(), c.expected);
  }
  set("XDG_DATA_HOME", xdg);
  set("HOME", home);
}
