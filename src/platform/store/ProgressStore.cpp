#include "platform/store/ProgressStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

// Integers are stored as INTEGER, strings as BLOB so any bytes survive; the untyped
// value column keeps whichever it was given.
constexpr const char* kCreateSql =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
constexpr const char* kSelectSql = "SELECT key, value FROM entries";
constexpr const char* kUpsertSql =
    "INSERT INTO entries(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM entries WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM entries";

struct Stmt {
  sqlite3_stmt* s = nullptr;
  ~Stmt() { sqlite3_finalize(s); }
};

// What the read-only check found.
enum class Verdict {
  kSound,       // our schema, integrity ok, entries loaded
  kNoSchema,    // an empty database (or a zero-byte file): nothing to lose
  kDamaged,     // fails the integrity check or is not our schema: move aside
  kHotJournal,  // an interrupted commit must be rolled back first
  kUnavailable  // cannot be read for a reason that is not damage
};

std::string timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

bool exists(const std::string& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0;
}

bool isRegular(const std::string& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Renames the file (and any journal SQLite left beside it) to a free
// "<path>.corrupt-<time>[-n]" name; returns that name, or empty when the rename failed.
// An empty log and its index that the check's own read made beside the file go: they
// hold nothing of the file's.
std::string moveAside(const std::string& path, bool hadLog, bool hadIndex, std::string& why) {
  std::string base = path + ".corrupt-" + timestamp();
  std::string target = base;
  for (int n = 1; exists(target); ++n) target = base + "-" + std::to_string(n);
  if (!isRegular(path)) {
    why = "no longer a regular file";
    return {};
  }
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    why = ec.message();
    return {};
  }
  struct stat made {};
  if (!hadLog && ::lstat((path + "-wal").c_str(), &made) == 0 && S_ISREG(made.st_mode) &&
      made.st_size == 0) {
    ::unlink((path + "-wal").c_str());
    if (!hadIndex && isRegular(path + "-shm")) ::unlink((path + "-shm").c_str());
  }
  for (const char* side : {"-journal", "-wal", "-shm"})
    if (isRegular(path + side)) fs::rename(path + side, target + side, ec);
  return target;
}

// Opens the file at `path` (an empty one when there is none: it reads as a fresh store)
// and takes its lock, which the system drops when this process ends in any way. The
// lock is on the open file, not on SQLite's own locks, so it never meets them. Returns
// the descriptor, or -1 with `why` (and `busy` when another process holds it).
int lockFile(const std::string& path, bool& busy, std::string& why) {
  busy = false;
  for (int tries = 0; tries < 10; ++tries) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
      why = std::strerror(errno);
      return -1;
    }
    struct stat held {
    }, now{};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
      ::close(fd);
      why = "no longer a regular file";
      return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      int err = errno;
      ::close(fd);
      busy = err == EWOULDBLOCK;
      why = busy ? "in use by another game" : std::strerror(err);
      return -1;
    }
    // Another game may have moved the file aside between the open and the lock.
    if (::lstat(path.c_str(), &now) == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino)
      return fd;
    ::close(fd);
  }
  why = "the file keeps being replaced";
  return -1;
}

bool isDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// Threads are not to be had in the browser build: its commits stay on the frame.
// The desktop keeps a write-ahead log beside the file: a commit is one sync of the log
// instead of the rollback journal's five (journal twice, folder twice, file), and as
// durable. The browser keeps the rollback journal: its saves copy the folder's files to
// IndexedDB, and it has no shared memory for the log's index.
#ifdef __EMSCRIPTEN__
constexpr bool kWriterThreads = false;
constexpr bool kWriteAheadLog = false;
#else
constexpr bool kWriterThreads = true;
constexpr bool kWriteAheadLog = true;
#endif
// Pages the log may hold before a commit copies them into the file: the log stays a
// few hundred kilobytes beside a save of a few pages, and the copy (two syncs) comes
// once in dozens of commits.
constexpr int kLogPages = 100;

}  // namespace

struct ProgressStore::Line {
  log::Level level;
  std::string text;
};

namespace {
void logAll(const std::vector<ProgressStore::Line>& lines) {
  for (const auto& [level, text] : lines) {
    if (level == log::Level::kError) {
      log::error(text);
    } else {
      log::info(text);
    }
  }
}
}  // namespace

struct ProgressStore::Batch {
  struct Change {
    enum Kind : uint8_t { kErase, kInt, kString } kind = kErase;
    int32_t number = 0;
    std::string text;
  };
  bool clearAll = false;                  // every key written before goes first
  std::map<std::string, Change> changes;  // in key order, as they are written
  bool empty() const { return !clearAll && changes.empty(); }
  // `later` on top of this one, as if it had been made after this one's changes.
  void merge(Batch&& later) {
    if (later.clearAll) {
      *this = std::move(later);
      return;
    }
    for (auto& [key, change] : later.changes) changes[key] = std::move(change);
  }
};

// Takes batches in the order they are handed over and commits each on a thread of its
// own, so that no frame waits for a sync. Everything here is guarded by `m`.
struct ProgressStore::Writer {
  explicit Writer(ProgressStore& s) : store(s), thread([this] { run(); }) {}
  ~Writer() { finish(); }
  // Commits what was handed over, then ends the thread.
  void finish() {
    {
      std::lock_guard<std::mutex> l(m);
      stop = true;
    }
    wake.notify_one();
    if (thread.joinable()) thread.join();
  }
  void hand(Batch b) {
    {
      std::lock_guard<std::mutex> l(m);
      queue.push_back(std::move(b));
    }
    wake.notify_one();
  }
  void waitIdle() {
    std::unique_lock<std::mutex> l(m);
    idle.wait(l, [this] { return queue.empty() && !busy && !checkpoint; });
  }
  bool pending() {
    std::lock_guard<std::mutex> l(m);
    return busy || kept || !queue.empty();
  }
  void askCheckpoint() {
    {
      std::lock_guard<std::mutex> l(m);
      checkpoint = true;
    }
    wake.notify_one();
  }
  bool keeps() {
    std::lock_guard<std::mutex> l(m);
    return kept;
  }
  std::vector<Line> takeLines() {
    std::lock_guard<std::mutex> l(m);
    return std::exchange(lines, {});
  }
  void run() {
    std::unique_lock<std::mutex> l(m);
    for (;;) {
      wake.wait(l, [this] { return stop || checkpoint || !queue.empty(); });
      if (queue.empty() && checkpoint) {
        checkpoint = false;
        busy = true;
        l.unlock();
        store.checkpointNow();
        l.lock();
        busy = false;
        idle.notify_all();
        continue;
      }
      if (queue.empty()) return;  // stopped, and everything handed over is done
      // What waited while the last commit synced goes in one transaction: one sync for
      // all of it, and still nothing of it lands without the rest.
      Batch b = std::move(queue.front());
      queue.pop_front();
      for (; !queue.empty(); queue.pop_front()) b.merge(std::move(queue.front()));
      busy = true;
      l.unlock();
      std::vector<Line> out;
      store.commitNow(std::move(b), out);
      const bool failed = store.failed_ != nullptr;
      l.lock();
      busy = false;
      kept = failed;
      lines.insert(lines.end(), std::make_move_iterator(out.begin()),
                   std::make_move_iterator(out.end()));
      if (queue.empty()) idle.notify_all();
    }
  }

  ProgressStore& store;  // its database, failed_ and failing_ are the writer's alone
  std::mutex m;
  std::condition_variable wake, idle;
  std::deque<Batch> queue;
  bool busy = false;  // a batch is being committed
  bool kept = false;  // a failed batch waits for the next try
  bool stop = false;
  bool checkpoint = false;  // copy the log into the file once the queue is done
  std::vector<Line> lines;  // for the store's own thread to log: the log is not shared
  std::thread thread;       // last: it starts once everything above is ready
};

struct ProgressStore::Db {
  sqlite3* db = nullptr;
  std::string label;  // the store's name in log lines
  Stmt upsert, erase, eraseAll;
  ~Db() { close(); }

  void close() {
    for (Stmt* s : {&upsert, &erase, &eraseAll}) {
      sqlite3_finalize(s->s);
      s->s = nullptr;
    }
    // A new file that never took a save holds nothing a power cut could lose: the log's
    // copy into it at the close goes unsynced, as its empty table went in.
    if (db && log && fileUnsynced)
      sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    fileUnsynced = false;
    sqlite3_close_v2(db);
    db = nullptr;
  }
  // The first failure since forget(), kept as SQLite gave it: a later call (a finalize,
  // a rollback) resets SQLite's own message to "not an error".
  std::string failure;
  int failureCode = SQLITE_OK;
  void forget() {
    failure.clear();
    failureCode = SQLITE_OK;
  }
  bool note(bool ok) {
    if (ok || failureCode != SQLITE_OK) return ok;
    failureCode = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
    failure = db ? sqlite3_errmsg(db) : "out of memory";
    if (failureCode == SQLITE_OK) failureCode = SQLITE_ERROR;
    // Under "disk I/O error" and its kin lies the system's own reason.
    int sys = db ? sqlite3_system_errno(db) : 0;
    if (sys != 0 && failure.find(std::strerror(sys)) == std::string::npos)
      failure += std::string(": ") + std::strerror(sys);
    return ok;
  }
  std::string message() {
    note(false);
    return failure;
  }
  int code() {
    note(false);
    return failureCode;
  }
  bool exec(const char* sql) {
    return note(sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK);
  }
  bool prepare(const char* sql, Stmt& st) {
    return note(sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st.s, nullptr) ==
                SQLITE_OK);
  }
  // Runs a bound statement to completion and resets it for the next use.
  bool run(Stmt& st) {
    bool ok = note(sqlite3_step(st.s) == SQLITE_DONE);
    sqlite3_reset(st.s);
    sqlite3_clear_bindings(st.s);
    return ok;
  }
  bool bindKey(Stmt& st, const std::string& key) {
    return sqlite3_bind_text64(st.s, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8) ==
           SQLITE_OK;
  }
  bool openFile(const std::string& path, int flags) {
    close();
    forget();
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (db) {
      sqlite3_extended_result_codes(db, 1);
      // Before the first frame a short wait for another program's lock is fine; see open.
      sqlite3_busy_timeout(db, 2000);
    }
    return note(rc == SQLITE_OK);
  }
  Verdict check(const std::string& path, std::map<std::string, int32_t>& ints,
                std::map<std::string, std::string>& strings, std::string& why);
  // One transaction; on failure it is rolled back and `why` says what went wrong.
  bool commit(const Batch& b, std::string& why);
  bool setJournal();
  bool syncFile();
  // The log's commits copied into the file as far as no reader holds them back; a
  // failure leaves them in the log, as safe, for the close to copy.
  void checkpoint() {
    if (log) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  }
  bool log = false;           // the file keeps a write-ahead log
  bool fileUnsynced = false;  // made here, unsynced: the log's first commit needs it on disk
  // On failure `damaged` tells whether SQLite found the file damaged.
  bool openForWriting(const std::string& path, bool create, std::string& why, bool& damaged);
};

// Reads the file without writing a byte to it: schema, integrity, then every entry.
Verdict ProgressStore::Db::check(const std::string& path, std::map<std::string, int32_t>& ints,
                                 std::map<std::string, std::string>& strings, std::string& why) {
  ints.clear();
  strings.clear();
  auto fail = [&]() {
    why = message();
    int rc = code();
    close();
    // A commit cut short, or a log whose index must be rebuilt: both need a writer.
    if (rc == SQLITE_READONLY_ROLLBACK || rc == SQLITE_READONLY_RECOVERY ||
        rc == SQLITE_READONLY_CANTINIT)
      return Verdict::kHotJournal;
    // Reading its own schema only fails with a plain error when the header is nonsense
    // ("unsupported file format").
    return isDamage(rc) || rc == SQLITE_ERROR ? Verdict::kDamaged : Verdict::kUnavailable;
  };
  auto damaged = [&](const std::string& what) {
    why = what;
    close();
    return Verdict::kDamaged;
  };
  // Format 1 is the rollback journal's, 2 the write-ahead log's. Where the game keeps
  // no log, SQLite would still make -wal and -shm files beside a file of format 2 even
  // to read it, so such a file is not one of ours.
  {
    char header[20] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(header, sizeof header);
    const bool ours = (header[18] == 1 && header[19] == 1) ||
                      (kWriteAheadLog && header[18] == 2 && header[19] == 2);
    if (in.gcount() == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0 && !ours)
      return damaged(!kWriteAheadLog && (header[18] == 2 || header[19] == 2)
                         ? "a database in write-ahead-log mode, which the game never uses"
                         : "an unknown database file format version");
  }
  if (!openFile(path, SQLITE_OPEN_READONLY)) return fail();

  // Keys and strings are read as the UTF-8 bytes the game wrote: in a file of another
  // text encoding they would arrive as other bytes and every save would miss its row.
  Stmt encoding;
  if (!prepare("PRAGMA encoding", encoding) || sqlite3_step(encoding.s) != SQLITE_ROW)
    return fail();
  const unsigned char* enc = sqlite3_column_text(encoding.s, 0);
  std::string textEncoding = enc ? reinterpret_cast<const char*>(enc) : "unknown";
  if (textEncoding != "UTF-8")
    return damaged("text encoded as " + textEncoding + ", the game writes UTF-8");

  Stmt schema;
  if (!prepare("SELECT type, name, tbl_name, sql FROM sqlite_schema", schema)) return fail();
  int rows = 0, rc;
  bool table = false, index = false;
  while ((rc = sqlite3_step(schema.s)) == SQLITE_ROW) {
    ++rows;
    auto col = [&](int i) {
      const unsigned char* t = sqlite3_column_text(schema.s, i);
      return t ? std::string(reinterpret_cast<const char*>(t)) : std::string("(null)");
    };
    std::string type = col(0), name = col(1), owner = col(2), sql = col(3);
    if (type == "table" && name == "entries" && sql == kCreateSql) {
      table = true;
    } else if (type == "index" && name == "sqlite_autoindex_entries_1" && owner == "entries" &&
               sqlite3_column_type(schema.s, 3) == SQLITE_NULL) {
      index = true;
    } else {
      return damaged("unexpected " + type + " '" + name + "' in the schema");
    }
  }
  if (rc != SQLITE_DONE) return fail();

  // The whole check, not the quick one: an index that no longer matches its table
  // would send later saves to the wrong rows. An empty schema is checked too: its
  // pages may still be damaged.
  Stmt verdict;
  if (!prepare("PRAGMA integrity_check(1)", verdict) || sqlite3_step(verdict.s) != SQLITE_ROW)
    return fail();
  const unsigned char* v = sqlite3_column_text(verdict.s, 0);
  std::string result = v ? reinterpret_cast<const char*>(v) : "integrity check failed";
  if (result != "ok") return damaged(result);
  if (rows == 0) {
    close();
    return Verdict::kNoSchema;
  }
  if (!table || !index) return damaged("the entries table or its key index is missing");

  Stmt select;
  if (!prepare(kSelectSql, select)) return fail();
  while ((rc = sqlite3_step(select.s)) == SQLITE_ROW) {
    // A key of another type is a second row beside the text key a save would write.
    if (sqlite3_column_type(select.s, 0) != SQLITE_TEXT) {
      ints.clear();
      strings.clear();
      return damaged("a key that is not text");
    }
    const char* k = static_cast<const char*>(sqlite3_column_blob(select.s, 0));
    std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(select.s, 0)));
    switch (sqlite3_column_type(select.s, 1)) {
      case SQLITE_INTEGER: {
        sqlite3_int64 n = sqlite3_column_int64(select.s, 1);
        if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())
          ints[key] = static_cast<int32_t>(n);
        else
          log::error(label + " " + path + ": key \"" + key +
                     "\" holds an out-of-range integer; ignored (left in the file)");
        break;
      }
      case SQLITE_TEXT:
      case SQLITE_BLOB: {
        const char* s = static_cast<const char*>(sqlite3_column_blob(select.s, 1));
        strings[key].assign(s ? s : "", static_cast<size_t>(sqlite3_column_bytes(select.s, 1)));
        break;
      }
      default:
        log::error(label + " " + path + ": key \"" + key +
                   "\" holds neither an integer nor a string; ignored (left in the file)");
    }
  }
  if (rc != SQLITE_DONE) {
    ints.clear();
    strings.clear();
    return fail();
  }
  close();
  return Verdict::kSound;
}

// Opens a checked (or new) file for the commits and proves that one can be made: a
// read-only file or folder would otherwise fail every save in silence.
bool ProgressStore::Db::openForWriting(const std::string& path, bool create, std::string& why,
                                       bool& damaged) {
  damaged = false;
  fileUnsynced = false;
  int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  bool ok = openFile(path, flags) && sqlite3_db_readonly(db, "main") == 0;
  // Where no log is kept, EXTRA also syncs the folder after the journal goes, so that a
  // commit survives power loss; with the log, FULL syncs it at every commit, which is
  // as durable. A file of an older build goes over to the log in a commit as durable.
  ok = ok && exec("PRAGMA synchronous=EXTRA");
  bool wrote = false;  // a write has been committed here: the trial below would prove no more
  if (ok && create) {
    Stmt count;
    ok = prepare("SELECT count(*) FROM sqlite_schema", count) &&
         note(sqlite3_step(count.s) == SQLITE_ROW);
    // The empty table goes in unsynced: the journal (or the log) still undoes a write cut
    // short by a kill, and a power cut can only damage a file that holds nothing yet (the
    // check then moves it aside). The first save syncs the file before its own commit.
    const bool empty = ok && sqlite3_column_int(count.s, 0) == 0;
    sqlite3_reset(count.s);  // its read would keep the journal mode from changing
    if (empty) {
      ok = wrote = exec("PRAGMA synchronous=OFF") && setJournal() && exec(kCreateSql);
      fileUnsynced = ok && log;
    }
  }
  if (ok && !wrote) ok = setJournal();
  ok = ok && exec(log ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=EXTRA");
  if (ok && log) {
    const std::string limit = "PRAGMA wal_autocheckpoint=" + std::to_string(kLogPages);
    ok = exec(limit.c_str());
  }
  // Rewriting the header's user version needs the journal or the log's write lock: a
  // trial that rolls back.
  ok = ok && (wrote || exec("BEGIN IMMEDIATE"));
  if (ok && !wrote) {
    Stmt version;
    ok = prepare("PRAGMA user_version", version) && note(sqlite3_step(version.s) == SQLITE_ROW);
    std::string set = "PRAGMA user_version=" + std::to_string(sqlite3_column_int(version.s, 0));
    ok = ok && exec(set.c_str());
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  ok = ok && prepare(kUpsertSql, upsert) && prepare(kDeleteSql, erase) &&
       prepare(kDeleteAllSql, eraseAll);
  if (ok) forget();
  if (!ok) {
    damaged = isDamage(code());
    why = db && sqlite3_db_readonly(db, "main") == 1 ? "the file is read-only" : message();
    close();
  }
  return ok;
}

// Puts the file in the journal mode of this build; `log` says which it is in now (a
// file system without the log's shared memory keeps the rollback journal).
bool ProgressStore::Db::setJournal() {
  Stmt mode;
  if (!prepare(kWriteAheadLog ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE", mode) ||
      !note(sqlite3_step(mode.s) == SQLITE_ROW))
    return false;
  const unsigned char* m = sqlite3_column_text(mode.s, 0);
  log = m && std::strcmp(reinterpret_cast<const char*>(m), "wal") == 0;
  return true;
}

// The file itself to the disk, through SQLite's own handle of it.
bool ProgressStore::Db::syncFile() {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      !file->pMethods)
    return note(false);
  return note(file->pMethods->xSync(file, SQLITE_SYNC_NORMAL) == SQLITE_OK);
}

ProgressStore::ProgressStore() = default;
ProgressStore::~ProgressStore() { unlock(); }

void ProgressStore::unlock() {
  // The writer ends once what it was handed is committed; it alone uses the connection.
  if (writer_) {
    writer_->finish();
    reportWriter();
    writer_.reset();
  }
  // SQLite's connection first: closing any descriptor of the file would drop its locks.
  db_.reset();
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
}

bool ProgressStore::open(const std::string& path, const std::string& label) {
  unlock();
  path_ = path;
  label_ = label;
  inUse_ = false;
  ints_.clear();
  strings_.clear();
  dirty_.clear();
  clearPending_ = false;
  saveFailed_ = false;
  failing_ = false;
  failed_.reset();

  bool created = false;  // the empty file the lock made, taken back if it is not used
  auto inMemory = [&](const std::string& what) {
    struct stat made {};
    if (created && lockFd_ >= 0 && ::fstat(lockFd_, &made) == 0 && made.st_size == 0)
      ::unlink(path.c_str());
    unlock();
    log::error(label_ + " " + path + " " + what +
               "; progress stays in memory only and will not be saved");
    saveFailed_ = true;
    return false;
  };

  fs::path parent = fs::path(path).parent_path();
  std::error_code ec;
  if (!parent.empty()) fs::create_directories(parent, ec);

  struct stat st {};
  bool existed = ::lstat(path.c_str(), &st) == 0;
  if (existed && !S_ISREG(st.st_mode)) return inMemory("is not a regular file; left as it is");
  auto relock = [&] {
    if (lockFd_ >= 0) ::close(lockFd_);
    bool busy = false;
    std::string why;
    created = ::lstat(path.c_str(), &st) != 0;
    lockFd_ = lockFile(path, busy, why);
    if (lockFd_ >= 0) return true;
    inUse_ = busy;
    if (busy)
      return inMemory("is in use by another game (one game at a time per store); left as it is");
    return inMemory(std::string(existed ? "cannot be read" : "cannot be created") + " (" + why +
                    "); left as it is");
  };
  if (!relock()) return false;

  const bool hadLog = exists(path + "-wal"), hadIndex = exists(path + "-shm");
  // Moves a damaged file aside and logs both names; false (in memory) when it cannot.
  auto setAside = [&](const std::string& what) {
    std::string moveWhy;
    std::string moved = moveAside(path, hadLog, hadIndex, moveWhy);
    if (moved.empty())
      return inMemory("is damaged (" + what + ") and cannot be moved aside (" + moveWhy + ")");
    log::error(label_ + " " + path + " is damaged (" + what + "); moved it to " + moved +
               " and started fresh at " + path);
    // The lock stays with the file moved aside; the fresh file needs its own.
    return relock();
  };

  auto db = std::make_unique<Db>();
  db->label = label_;
  std::string why;
  bool create = true, movedAside = false;
  // A log beside an empty (or no) file is not one this store left: its own file holds a
  // page before any log is written. SQLite would delete it at the first read.
  struct stat file {
  }, side{};
  if (kWriteAheadLog && ::fstat(lockFd_, &file) == 0 && file.st_size == 0 &&
      ::lstat((path + "-wal").c_str(), &side) == 0 && S_ISREG(side.st_mode) && side.st_size > 0) {
    if (!setAside("a write-ahead log beside an empty file")) return false;
    movedAside = true;
    existed = false;
  }
  if (existed) {
    Verdict v = db->check(path, ints_, strings_, why);
    if (v == Verdict::kHotJournal) {
      // A commit was cut short: opening for writing lets SQLite roll it back.
      if (db->openFile(path, SQLITE_OPEN_READWRITE)) db->exec("SELECT count(*) FROM sqlite_schema");
      db->close();
      v = db->check(path, ints_, strings_, why);
      if (v == Verdict::kHotJournal) v = Verdict::kUnavailable;
      if (v == Verdict::kSound)
        log::info(label_ + " " + path + ": rolled back a save that was cut short");
    }
    switch (v) {
      case Verdict::kSound:
        create = false;
        break;
      case Verdict::kNoSchema:
        break;
      case Verdict::kUnavailable:
        ints_.clear();
        strings_.clear();
        return inMemory("cannot be read (" + why + "); left as it is");
      case Verdict::kDamaged:
      case Verdict::kHotJournal:
        if (!setAside(why)) return false;
        movedAside = true;
        break;
    }
  }
  bool damaged = false;
  bool ok = db->openForWriting(path, create, why, damaged);
  // Damage the read-only check could not see shows when SQLite first writes.
  if (!ok && damaged && !movedAside) {
    if (!setAside(why)) return false;
    ints_.clear();
    strings_.clear();
    create = true;
    ok = db->openForWriting(path, create, why, damaged);
  }
  if (!ok)
    return inMemory(std::string(create ? "cannot be created" : "cannot be written") + " (" + why +
                    ")");
  // From now on a save meets another program's lock in a frame: it fails at once and
  // the next frame tries again, rather than the frame waiting.
  sqlite3_busy_timeout(db->db, 0);
  db_ = std::move(db);
  if (wantBackground_) writer_ = std::make_unique<Writer>(*this);
  return true;
}

int32_t ProgressStore::getInt(const std::string& key, int32_t def) const {
  auto it = ints_.find(key);
  return it == ints_.end() ? def : it->second;
}

void ProgressStore::setInt(const std::string& key, int32_t value) {
  strings_.erase(key);
  ints_[key] = value;
  dirty_.insert(key);
}

std::string ProgressStore::getString(const std::string& key, const std::string& def) const {
  auto it = strings_.find(key);
  return it == strings_.end() ? def : it->second;
}

void ProgressStore::setString(const std::string& key, const std::string& value) {
  ints_.erase(key);
  strings_[key] = value;
  dirty_.insert(key);
}

bool ProgressStore::hasKey(const std::string& key) const {
  return ints_.count(key) > 0 || strings_.count(key) > 0;
}

void ProgressStore::deleteKey(const std::string& key) {
  if (ints_.erase(key) + strings_.erase(key) > 0) dirty_.insert(key);
}

void ProgressStore::deleteAll() {
  ints_.clear();
  strings_.clear();
  dirty_.clear();  // the pending clear covers every key written before now
  clearPending_ = true;
}

bool ProgressStore::Db::commit(const Batch& b, std::string& why) {
  forget();
  // The log's commits are synced, the file it rests on must be too, before the first.
  bool ok = !fileUnsynced || syncFile();
  if (ok) fileUnsynced = false;
  ok = ok && exec("BEGIN IMMEDIATE");
  if (ok && b.clearAll) ok = run(eraseAll);
  for (auto it = b.changes.begin(); ok && it != b.changes.end(); ++it) {
    const auto& [key, c] = *it;
    switch (c.kind) {
      case Batch::Change::kInt:
        ok = bindKey(upsert, key) && sqlite3_bind_int(upsert.s, 2, c.number) == SQLITE_OK &&
             run(upsert);
        break;
      case Batch::Change::kString:
        ok = bindKey(upsert, key) &&
             sqlite3_bind_blob64(upsert.s, 2, c.text.data(), c.text.size(), SQLITE_TRANSIENT) ==
                 SQLITE_OK &&
             run(upsert);
        break;
      case Batch::Change::kErase:
        ok = bindKey(erase, key) && run(erase);
        break;
    }
  }
  if (ok) ok = exec("COMMIT");
  if (!ok) {
    why = message();
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return ok;
}

ProgressStore::Batch ProgressStore::takeChanges() {
  Batch b;
  b.clearAll = clearPending_;
  for (const std::string& key : dirty_) {
    Batch::Change& c = b.changes[key];
    if (auto i = ints_.find(key); i != ints_.end()) {
      c.kind = Batch::Change::kInt;
      c.number = i->second;
    } else if (auto t = strings_.find(key); t != strings_.end()) {
      c.kind = Batch::Change::kString;
      c.text = t->second;
    }
  }
  dirty_.clear();
  clearPending_ = false;
  return b;
}

// On the writer's thread while there is one, else on the caller's.
void ProgressStore::commitNow(Batch batch, std::vector<Line>& lines) {
  if (failed_) {
    failed_->merge(std::move(batch));
    batch = std::move(*failed_);
    failed_.reset();
  }
  if (batch.empty()) return;
  std::string why;
  if (!db_->commit(batch, why)) {
    // Frames retry a few times a second: one line per run of failures, not per try.
    if (!failing_)
      lines.push_back(
          {log::Level::kError, label_ + " " + path_ + ": saving failed (" + why +
                                   "); changes kept in memory, will retry at the next flush"});
    saveFailed_ = failing_ = true;
    failed_ = std::make_unique<Batch>(std::move(batch));
    return;
  }
  // Everything kept while saving failed is on disk now: nothing is lost any more.
  if (failing_) {
    lines.push_back({log::Level::kInfo, label_ + " " + path_ + ": saving works again"});
    saveFailed_ = false;
  }
  failing_ = false;
  ++commits_;
}

void ProgressStore::reportWriter() {
  if (writer_) logAll(writer_->takeLines());
}

void ProgressStore::flush() {
  if (!db_) return;
  if (writer_) {
    flushInBackground();
    writer_->waitIdle();
    reportWriter();
    return;
  }
  std::vector<Line> lines;
  commitNow(takeChanges(), lines);
  logAll(lines);
}

void ProgressStore::flushInBackground() {
  if (!writer_) {
    flush();
    return;
  }
  reportWriter();
  Batch b = takeChanges();
  // An empty hand-over still retries what failed before.
  if (b.empty() && !writer_->keeps()) return;
  writer_->hand(std::move(b));
}

void ProgressStore::setBackgroundCommits(bool on) {
  wantBackground_ = on && kWriterThreads;
  if (wantBackground_ && db_ && !writer_) writer_ = std::make_unique<Writer>(*this);
  if (!wantBackground_ && writer_) {
    writer_->waitIdle();
    reportWriter();
    writer_.reset();
  }
}

void ProgressStore::checkpointNow() { db_->checkpoint(); }

void ProgressStore::checkpointInBackground() {
  if (writer_) writer_->askCheckpoint();
}

bool ProgressStore::hasPending() const {
  return clearPending_ || !dirty_.empty() || (writer_ ? writer_->pending() : failed_ != nullptr);
}

std::string ProgressStore::defaultPath() {
  // A relative XDG_DATA_HOME is invalid and ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return (fs::path(xdg) / "kites" / "progress.db").string();
  const char* home = std::getenv("HOME");
  if (home && home[0]) return (fs::path(home) / ".local/share/kites/progress.db").string();
  return "progress.db";
}

}  // namespace eng
