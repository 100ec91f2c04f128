// What reaches the disk, counted by a file layer under SQLite that passes every call
// through: a new store's empty table goes in without a sync, every save after it is
// synced, a save costs one sync once the log is there, saves that wait for the disk go
// together, and the log copied into the file on the writer leaves the close no sync.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "platform/store/ProgressStore.h"
#include "support/StorePeek.h"
#include "support/TempFolder.h"

using namespace eng;

namespace {

// A file of the counting layer: the real one follows it in the same block.
struct CountedFile {
  sqlite3_file base;
  sqlite3_file* real;
};
sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gCounting;
sqlite3_io_methods gMethods;
std::atomic<int> gSyncs{0};

// Holds the next sync until released, so that a test can hand saves over meanwhile.
struct SyncGate {
  std::mutex m;
  std::condition_variable cv;
  bool armed = false, inside = false, open = true;
  void arm() {
    std::lock_guard<std::mutex> l(m);
    armed = true;
    inside = false;
    open = false;
  }
  void waitInside() {
    std::unique_lock<std::mutex> l(m);
    cv.wait(l, [this] { return inside; });
  }
  void release() {
    {
      std::lock_guard<std::mutex> l(m);
      open = true;
    }
    cv.notify_all();
  }
  void pass() {
    std::unique_lock<std::mutex> l(m);
    if (!armed) return;
    armed = false;
    inside = true;
    cv.notify_all();
    cv.wait(l, [this] { return open; });
  }
} gGate;

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<CountedFile*>(f)->real; }

int countedOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* f = reinterpret_cast<CountedFile*>(file);
  f->real = reinterpret_cast<sqlite3_file*>(f + 1);
  const int rc = gReal->xOpen(gReal, name, f->real, flags, outFlags);
  const sqlite3_io_methods* m = f->real->pMethods;
  if (!m) {
    f->base.pMethods = nullptr;
    return rc;
  }
  gMethods = {};
  gMethods.iVersion = 2;  // with the shared memory a write-ahead log needs
  gMethods.xClose = [](sqlite3_file* x) { return real(x)->pMethods->xClose(real(x)); };
  gMethods.xRead = [](sqlite3_file* x, void* b, int n, sqlite3_int64 o) {
    return real(x)->pMethods->xRead(real(x), b, n, o);
  };
  gMethods.xWrite = [](sqlite3_file* x, const void* b, int n, sqlite3_int64 o) {
    return real(x)->pMethods->xWrite(real(x), b, n, o);
  };
  gMethods.xTruncate = [](sqlite3_file* x, sqlite3_int64 n) {
    return real(x)->pMethods->xTruncate(real(x), n);
  };
  gMethods.xSync = [](sqlite3_file* x, int flags) {
    ++gSyncs;
    gGate.pass();
    return real(x)->pMethods->xSync(real(x), flags);
  };
  gMethods.xFileSize = [](sqlite3_file* x, sqlite3_int64* n) {
    return real(x)->pMethods->xFileSize(real(x), n);
  };
  gMethods.xLock = [](sqlite3_file* x, int l) { return real(x)->pMethods->xLock(real(x), l); };
  gMethods.xUnlock = [](sqlite3_file* x, int l) { return real(x)->pMethods->xUnlock(real(x), l); };
  gMethods.xCheckReservedLock = [](sqlite3_file* x, int* r) {
    return real(x)->pMethods->xCheckReservedLock(real(x), r);
  };
  gMethods.xFileControl = [](sqlite3_file* x, int op, void* a) {
    return real(x)->pMethods->xFileControl(real(x), op, a);
  };
  gMethods.xSectorSize = [](sqlite3_file* x) { return real(x)->pMethods->xSectorSize(real(x)); };
  gMethods.xDeviceCharacteristics = [](sqlite3_file* x) {
    return real(x)->pMethods->xDeviceCharacteristics(real(x));
  };
  gMethods.xShmMap = [](sqlite3_file* x, int page, int size, int extend, void volatile** p) {
    return real(x)->pMethods->xShmMap(real(x), page, size, extend, p);
  };
  gMethods.xShmLock = [](sqlite3_file* x, int offset, int n, int flags) {
    return real(x)->pMethods->xShmLock(real(x), offset, n, flags);
  };
  gMethods.xShmBarrier = [](sqlite3_file* x) { real(x)->pMethods->xShmBarrier(real(x)); };
  gMethods.xShmUnmap = [](sqlite3_file* x, int deleteFlag) {
    return real(x)->pMethods->xShmUnmap(real(x), deleteFlag);
  };
  f->base.pMethods = &gMethods;
  return rc;
}

// Every connection opened while it lives goes through the counting layer.
class CountingLayer {
 public:
  CountingLayer() {
    gReal = sqlite3_vfs_find(nullptr);
    gCounting = *gReal;
    gCounting.zName = "counting";
    gCounting.pNext = nullptr;
    gCounting.szOsFile = static_cast<int>(sizeof(CountedFile)) + gReal->szOsFile;
    gCounting.xOpen = countedOpen;
    sqlite3_vfs_register(&gCounting, 1);
    gSyncs = 0;
  }
  ~CountingLayer() {
    sqlite3_vfs_unregister(&gCounting);
    sqlite3_vfs_register(gReal, 1);
  }
};

}  // namespace

TEST(StoreSync, ANewFilesTableGoesInUnsyncedAndEverySaveIsSynced) {
  TempFolder tmp;
  const std::string path = (tmp.path() / "progress.db").string();
  CountingLayer layer;
  {
    ProgressStore unsaved;
    ASSERT_TRUE(unsaved.open((tmp.path() / "unsaved.db").string()));
  }
  EXPECT_EQ(gSyncs, 0) << "a new file closed without a save";
  {
    ProgressStore s;
    ASSERT_TRUE(s.open(path));
    EXPECT_EQ(gSyncs, 0) << "the empty table of a new file";
    s.setInt("Score", 10);
    s.flush();
  }
  // The journal, then the file (EXTRA: the folder too, within those calls).
  EXPECT_GE(gSyncs, 2) << "the save after it";
  const int afterFirst = gSyncs;
  {
    ProgressStore s;
    ASSERT_TRUE(s.open(path));
    EXPECT_EQ(s.getInt("Score"), 10);
    s.setInt("Score", 20);
    s.flush();
  }
  EXPECT_GE(gSyncs - afterFirst, 2) << "a save to a file that was there";
  EXPECT_EQ(peekStore(path)->getInt("Score"), 20);
}

#ifndef __EMSCRIPTEN__
TEST(StoreSync, ASaveIsOneSyncOfTheLogAndSavesThatWaitedGoAsOne) {
  TempFolder tmp;
  const std::string path = (tmp.path() / "progress.db").string();
  CountingLayer layer;
  ProgressStore s;
  s.setBackgroundCommits(true);
  ASSERT_TRUE(s.open(path));
  s.setInt("Score", 1);
  s.flush();  // the first also syncs the new file, the log's header and the folder
  int before = gSyncs;
  s.setInt("Score", 2);
  s.flush();
  EXPECT_EQ(gSyncs - before, 1) << "a save to a store that has its log";

  // The writer held inside the next save's sync; ten saves are handed over meanwhile.
  gGate.arm();
  s.setInt("Score", 3);
  s.flushInBackground();
  gGate.waitInside();
  const uint64_t commits = s.commits();
  before = gSyncs;
  for (int i = 4; i <= 13; ++i) {
    s.setInt("Score", i);
    s.setInt("Kite" + std::to_string(i), 1);
    if (i == 8) s.deleteKey("Kite5");
    s.flushInBackground();
  }
  gGate.release();
  s.flush();
  EXPECT_EQ(s.commits() - commits, 2u) << "the save held, then the ten that waited, together";
  EXPECT_EQ(gSyncs - before, 1);
  auto peek = peekStore(path);
  EXPECT_EQ(peek->getInt("Score"), 13);
  EXPECT_EQ(peek->ints().size(), 10u) << "Score and Kite4 to Kite13 but Kite5";
  EXPECT_FALSE(peek->hasKey("Kite5"));
}
#endif

#ifndef __EMSCRIPTEN__
TEST(StoreSync, TheLogCopiedOnTheWriterLeavesTheCloseNothingToSync) {
  namespace fs = std::filesystem;
  TempFolder tmp;
  const std::string path = (tmp.path() / "progress.db").string();
  CountingLayer layer;
  auto s = std::make_unique<ProgressStore>();
  s->setBackgroundCommits(true);
  ASSERT_TRUE(s->open(path));
  s->setInt("Score", 7);
  s->setString("PlayerName", "Ana");
  s->flushInBackground();
  s->checkpointInBackground();
  s->flush();  // waits for the copy too
  EXPECT_EQ(fs::file_size(path + "-wal"), 0u) << "the log is emptied once copied";
  const std::string alone = (tmp.path() / "alone.db").string();
  fs::copy_file(path, alone);
  {
    ProgressStore copy;
    ASSERT_TRUE(copy.open(alone));
    EXPECT_EQ(copy.getInt("Score"), 7) << "the file alone holds the save";
    EXPECT_EQ(copy.getString("PlayerName"), "Ana");
  }
  const int before = gSyncs;
  s.reset();
  EXPECT_EQ(gSyncs, before);
  EXPECT_FALSE(fs::exists(path + "-wal"));
  EXPECT_FALSE(fs::exists(path + "-shm"));
}
#endif
