// What reaches the disk, counted by a file layer under SQLite that passes every call
// through: a new store's empty table goes in without a sync, and every save after it
// is synced as before.
#include <gtest/gtest.h>
#include <sqlite3.h>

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
int gSyncs = 0;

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
  gMethods.iVersion = 1;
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
