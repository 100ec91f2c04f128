// Background commits: the store's writer commits what it is handed in order and whole,
// keeps and retries what failed, and only the store's own thread writes log lines.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/store/ProgressStore.h"
#include "support/SaveBlocker.h"
#include "support/StorePeek.h"
#include "support/TempFolder.h"

using namespace eng;

namespace {

// Every log line with the thread that wrote it.
struct ThreadLog {
  std::vector<std::string> errors, infos;
  std::vector<std::thread::id> writers;
  ThreadLog() {
    log::setQuiet(true);
    log::setSink([this](log::Level level, const std::string& line) {
      writers.push_back(std::this_thread::get_id());
      (level == log::Level::kError ? errors : infos).push_back(line);
    });
  }
  ~ThreadLog() {
    log::setSink({});
    log::setQuiet(false);
  }
};

}  // namespace

TEST(StoreWriter, HandedOverChangesLandInOrderByTheNextFlushOrClose) {
  TempFolder tmp;
  const std::string path = (tmp / "progress.db").string();
  {
    ProgressStore s;
    s.setBackgroundCommits(true);
    ASSERT_TRUE(s.open(path));
    for (int i = 1; i <= 60; ++i) {
      s.setInt("Score", i);
      s.setString("Name", "n" + std::to_string(i));
      if (i == 20) s.setInt("Old", 1);
      if (i == 30) s.deleteAll();  // what came before goes, what comes after stays
      if (i == 40) s.setInt("Fresh", 1);
      if (i == 50) s.deleteKey("Fresh");
      s.flushInBackground();
    }
    s.flush();
    EXPECT_FALSE(s.hasPending());
    auto peek = peekStore(path);
    EXPECT_EQ(peek->getInt("Score"), 60);
    EXPECT_EQ(peek->getString("Name"), "n60");
    EXPECT_FALSE(peek->hasKey("Old"));
    EXPECT_FALSE(peek->hasKey("Fresh"));

    s.setInt("Score", 61);
    s.flushInBackground();  // then the store closes: the writer finishes first
  }
  ProgressStore again;
  ASSERT_TRUE(again.open(path));
  EXPECT_EQ(again.getInt("Score"), 61);
  EXPECT_EQ(again.ints().size(), 1u);
  EXPECT_EQ(again.strings().size(), 1u);
}

TEST(StoreWriter, AFailedCommitIsKeptRetriedAndToldOnTheStoresOwnThread) {
  TempFolder tmp;
  const std::string path = (tmp / "progress.db").string();
  ThreadLog log;
  ProgressStore s;
  s.setBackgroundCommits(true);
  ASSERT_TRUE(s.open(path));
  s.setInt("Score", 1);
  s.flush();

  SaveBlocker blocked(path);
  s.setInt("Score", 2);
  s.flushInBackground();
  s.setString("PlayerName", "Ana");
  s.flushInBackground();
  s.flush();
  EXPECT_EQ(log.errors.size(), 1u) << "one line for a run of failed tries";
  EXPECT_TRUE(s.saveFailed());
  EXPECT_TRUE(s.hasPending()) << "the failed changes wait for the next try";

  blocked.lift();
  s.flushInBackground();  // nothing new: the kept changes are tried again
  s.flush();
  EXPECT_FALSE(s.saveFailed());
  EXPECT_FALSE(s.hasPending());
  EXPECT_EQ(log.infos.size(), 1u);
  auto peek = peekStore(path);
  EXPECT_EQ(peek->getInt("Score"), 2);
  EXPECT_EQ(peek->getString("PlayerName"), "Ana");
  for (std::thread::id id : log.writers) EXPECT_EQ(id, std::this_thread::get_id());
}
