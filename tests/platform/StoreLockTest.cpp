// One game per store, across real processes: a second one is refused while the first
// holds the file, and a kill frees it with every committed earning kept.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "app/App.h"
#include "platform/Engine.h"
#include "platform/store/ProgressStore.h"
#include "support/LogCapture.h"

using eng::ProgressStore;
namespace fs = std::filesystem;

namespace {

constexpr int kRefused = 3;

class StoreLock : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser runs one process";
#endif
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("kites-lock-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "progress.db").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A game in a child process: opens the store, tells `toParent` whether it got it, then
  // waits for a byte on `fromParent` before earning `coins` one commit at a time (and
  // telling the parent after each).
  pid_t game(int coins, int toParent[2], int fromParent[2]) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    eng::log::setQuiet(true);
    ProgressStore s;
    bool ok = s.open(path_);
    char answer = ok ? 'y' : (s.inUse() ? 'n' : 'x');
    if (::write(toParent[1], &answer, 1) != 1) _exit(1);
    char go;
    if (::read(fromParent[0], &go, 1) != 1) _exit(1);
    // A refused game earns in memory, as a game would that did not check.
    for (int i = 0; i < coins; ++i) {
      s.setInt("Score", s.getInt("Score") + 1);
      s.flush();
      char done = 'c';
      if (::write(toParent[1], &done, 1) != 1) _exit(1);
    }
    _exit(ok ? 0 : kRefused);
  }

  int wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }

  fs::path dir_;
  std::string path_;
};

struct Pipe {
  int fd[2] = {-1, -1};
  Pipe() { EXPECT_EQ(::pipe(fd), 0); }
  ~Pipe() {
    ::close(fd[0]);
    closeWriting();
  }
  void closeWriting() {
    if (fd[1] >= 0) ::close(fd[1]);
    fd[1] = -1;
  }
  char read() {
    char c = 0;
    return ::read(fd[0], &c, 1) == 1 ? c : '?';
  }
  void write() { EXPECT_EQ(::write(fd[1], "g", 1), 1); }
};

}  // namespace

TEST_F(StoreLock, ASecondGameIsRefusedAndNoEarningIsLost) {
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Pipe upA, downA, upB, downB;
    pid_t a = game(40, upA.fd, downA.fd);
    ASSERT_EQ(upA.read(), 'y');
    pid_t b = game(40, upB.fd, downB.fd);
    EXPECT_EQ(upB.read(), 'n');
    // Both earn at once; only the one holding the file saves.
    downA.write();
    downB.write();
    EXPECT_EQ(wait(a), 0);
    EXPECT_EQ(wait(b), kRefused);
    LogCapture quiet;
    ProgressStore after;
    ASSERT_TRUE(after.open(path_));
    EXPECT_EQ(after.getInt("Score"), 40 * (round + 1)) << "every earning of the game that ran";
  }
}

TEST_F(StoreLock, AKilledGameLeavesNoLockAndKeepsWhatItCommitted) {
  Pipe up, down;
  pid_t a = game(1000, up.fd, down.fd);
  ASSERT_EQ(up.read(), 'y');
  down.write();
  for (int i = 0; i < 25; ++i) ASSERT_EQ(up.read(), 'c');
  ::kill(a, SIGKILL);
  EXPECT_EQ(wait(a), -SIGKILL);
  up.closeWriting();  // so the read below ends at the child's last byte
  // Earnings after the 25th may or may not have been committed before the kill, and the
  // one in flight may have landed whole before its game could tell.
  int committed = 25;
  while (up.read() == 'c') ++committed;
  ++committed;

  LogCapture log;
  ProgressStore next;
  ASSERT_TRUE(next.open(path_)) << "the lock went with the process";
  EXPECT_FALSE(next.inUse());
  EXPECT_GE(next.getInt("Score"), 25);
  EXPECT_LE(next.getInt("Score"), committed);
  EXPECT_TRUE(log.errors.empty());
}

TEST_F(StoreLock, AStoreOpenedTwiceInOneProcessIsRefusedToo) {
  LogCapture log;
  ProgressStore first, second;
  ASSERT_TRUE(first.open(path_));
  first.setInt("Score", 5);
  first.flush();
  EXPECT_FALSE(second.open(path_));
  EXPECT_TRUE(second.inUse());
  EXPECT_TRUE(second.saveFailed());
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find(path_ + " is in use by another game"), std::string::npos)
      << log.errors[0];
  EXPECT_EQ(second.getInt("Score"), 0) << "nothing read from a file it does not hold";
  second.setInt("Score", 1);
  second.flush();
  first.flush();
  EXPECT_EQ(first.getInt("Score"), 5);
}

namespace {

// Another program (not a game) holding a write lock on the store for six seconds of
// the run, while the scene changes a value every frame; it also keeps the longest frame.
class LockHolder : public eng::Component {
 public:
  static inline std::string path;
  static inline double longestFrame = 0;
  static inline int32_t lastValue = 0;

  void onUpdate() override {
    using Clock = std::chrono::steady_clock;
    Clock::time_point now = Clock::now();
    if (frames_ > 0)
      longestFrame = std::max(longestFrame, std::chrono::duration<double>(now - last_).count());
    last_ = now;
    eng::Engine& e = gameObject().engine();
    lastValue = ++frames_;
    e.store().setInt("Frames", lastValue);
    if (frames_ == 5) {
      sqlite3_open(path.c_str(), &other_);
      // The store's writer may be in the middle of a commit: wait for it, then hold on.
      sqlite3_busy_timeout(other_, 5000);
      if (sqlite3_exec(other_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
        ADD_FAILURE() << "the other program did not get its lock: " << sqlite3_errmsg(other_);
      heldSince_ = now;
    } else if (other_ && now - heldSince_ > std::chrono::seconds(6)) {
      sqlite3_exec(other_, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(other_);
      other_ = nullptr;
      releasedAt_ = frames_;
    } else if (releasedAt_ > 0 && frames_ == releasedAt_ + 60) {
      e.quit();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // a frame's worth of work
  }

 private:
  int32_t frames_ = 0, releasedAt_ = 0;
  sqlite3* other_ = nullptr;
  std::chrono::steady_clock::time_point last_, heldSince_;
};

}  // namespace

TEST_F(StoreLock, ALockHeldBySomeoneElseNeverStallsAFrameAndSavingResumes) {
  LockHolder::path = path_;
  LockHolder::longestFrame = 0;
  LogCapture log;
  std::ostringstream out, err;
  int status = kites::app::runApp(
      {"--headless", "--frames", "100000", "--store", path_},
      [](eng::Engine& e) {
        e.addScene("Scene", [](eng::Engine& en) { en.create("Holder")->add<LockHolder>(); });
      },
      out, err);
  EXPECT_EQ(status, 0) << "everything was saved in the end";
  // A save that waited for the lock would hold a frame for seconds.
  EXPECT_LT(LockHolder::longestFrame, 1.0);
  size_t failures = 0;
  for (const std::string& line : log.errors)
    if (line.find("saving failed (database is locked)") != std::string::npos) ++failures;
  EXPECT_EQ(failures, 1u) << "one line, with SQLite's reason";
  EXPECT_TRUE(log.hasInfo("progress store " + path_ + ": saving works again"));
  ProgressStore after;
  ASSERT_TRUE(after.open(path_));
  EXPECT_EQ(after.getInt("Frames"), LockHolder::lastValue);
}
