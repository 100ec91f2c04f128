#include "platform/store/ProgressStore.h"

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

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

enum class Load { kOk, kUnusable, kBusy };

std::string timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

bool exists(const std::string& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Renames the file (and any journal SQLite left beside it) to a free
// "<path>.corrupt-<time>[-n]" name; returns that name, or empty when the rename failed.
std::string moveAside(const std::string& path, std::string& why) {
  std::string base = path + ".corrupt-" + timestamp();
  std::string target = base;
  for (int n = 1; exists(target); ++n) target = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    why = ec.message();
    return {};
  }
  for (const char* side : {"-journal", "-wal", "-shm"})
    if (exists(path + side)) fs::rename(path + side, target + side, ec);
  return target;
}

}  // namespace

struct ProgressStore::Db {
  sqlite3* db = nullptr;
  Stmt upsert, erase, eraseAll;
  ~Db() { close(); }

  void close() {
    for (Stmt* s : {&upsert, &erase, &eraseAll}) {
      sqlite3_finalize(s->s);
      s->s = nullptr;
    }
    sqlite3_close_v2(db);
    db = nullptr;
  }
  std::string message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
  bool exec(const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  bool prepare(const char* sql, Stmt& st) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st.s, nullptr) == SQLITE_OK;
  }
  // Runs a bound statement to completion and resets it for the next use.
  bool run(Stmt& st) {
    int rc = sqlite3_step(st.s);
    sqlite3_reset(st.s);
    sqlite3_clear_bindings(st.s);
    return rc == SQLITE_DONE;
  }
  bool bindKey(Stmt& st, const std::string& key) {
    return sqlite3_bind_text64(st.s, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8) ==
           SQLITE_OK;
  }
  Load load(const std::string& path, std::map<std::string, int32_t>& ints,
            std::map<std::string, std::string>& strings, std::string& why);
};

// Opens `path`, checks the schema (creating it in an empty file) and loads every entry.
Load ProgressStore::Db::load(const std::string& path, std::map<std::string, int32_t>& ints,
                             std::map<std::string, std::string>& strings, std::string& why) {
  ints.clear();
  strings.clear();
  auto fail = [&](Load kind) {
    why = message();
    int rc = db ? sqlite3_errcode(db) : SQLITE_NOMEM;
    close();
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? Load::kBusy : kind;
  };
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK)
    return fail(Load::kUnusable);
  sqlite3_busy_timeout(db, 2000);
  // EXTRA also syncs the folder after the journal goes, so a commit survives power loss.
  if (!exec("PRAGMA journal_mode=DELETE") || !exec("PRAGMA synchronous=EXTRA"))
    return fail(Load::kUnusable);

  Stmt count;
  if (!prepare("SELECT count(*) FROM sqlite_schema", count) || sqlite3_step(count.s) != SQLITE_ROW)
    return fail(Load::kUnusable);
  bool empty = sqlite3_column_int(count.s, 0) == 0;
  if (empty && !exec(kCreateSql)) return fail(Load::kUnusable);

  // A file of another shape fails to prepare these: wrong schema.
  Stmt select;
  if (!prepare(kSelectSql, select) || !prepare(kUpsertSql, upsert) || !prepare(kDeleteSql, erase) ||
      !prepare(kDeleteAllSql, eraseAll))
    return fail(Load::kUnusable);

  int rc;
  while ((rc = sqlite3_step(select.s)) == SQLITE_ROW) {
    const char* k = static_cast<const char*>(sqlite3_column_blob(select.s, 0));
    std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(select.s, 0)));
    switch (sqlite3_column_type(select.s, 1)) {
      case SQLITE_INTEGER: {
        sqlite3_int64 v = sqlite3_column_int64(select.s, 1);
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
          ints[key] = static_cast<int32_t>(v);
        else
          log::error("progress store " + path + ": key \"" + key +
                     "\" holds an out-of-range integer; ignored (left in the file)");
        break;
      }
      case SQLITE_TEXT:
      case SQLITE_BLOB: {
        const char* v = static_cast<const char*>(sqlite3_column_blob(select.s, 1));
        strings[key].assign(v ? v : "", static_cast<size_t>(sqlite3_column_bytes(select.s, 1)));
        break;
      }
      default:
        log::error("progress store " + path + ": key \"" + key +
                   "\" holds neither an integer nor a string; ignored (left in the file)");
    }
  }
  if (rc != SQLITE_DONE) return fail(Load::kUnusable);
  // Pages the load did not touch (free lists, the index) must be sound too, or every
  // later commit would fail.
  Stmt check;
  if (!prepare("PRAGMA quick_check(1)", check) || sqlite3_step(check.s) != SQLITE_ROW)
    return fail(Load::kUnusable);
  const unsigned char* verdict = sqlite3_column_text(check.s, 0);
  if (!verdict || std::string(reinterpret_cast<const char*>(verdict)) != "ok") {
    why = verdict ? reinterpret_cast<const char*>(verdict) : "integrity check failed";
    close();
    return Load::kUnusable;
  }
  if (sqlite3_db_readonly(db, "main") == 1)
    log::error("progress store " + path + " is read-only; changes will not be saved");
  return Load::kOk;
}

ProgressStore::ProgressStore() = default;
ProgressStore::~ProgressStore() = default;

bool ProgressStore::open(const std::string& path) {
  db_.reset();
  path_ = path;
  dirty_.clear();
  clearPending_ = false;

  fs::path parent = fs::path(path).parent_path();
  std::error_code ec;
  if (!parent.empty()) fs::create_directories(parent, ec);

  auto db = std::make_unique<Db>();
  std::string why;
  Load result = db->load(path, ints_, strings_, why);
  if (result == Load::kUnusable && exists(path)) {
    std::string moveWhy;
    std::string moved = moveAside(path, moveWhy);
    if (moved.empty()) {
      log::error("progress store " + path + " cannot be read (" + why + ") nor moved aside (" +
                 moveWhy + "); progress stays in memory only");
      return false;
    }
    log::error("progress store " + path + " cannot be read (" + why + "); moved it to " + moved +
               " and started fresh at " + path);
    result = db->load(path, ints_, strings_, why);
  }
  if (result == Load::kBusy) {
    log::error("progress store " + path + " is in use by another program (" + why +
               "); progress stays in memory only");
    return false;
  }
  if (result != Load::kOk) {
    log::error("cannot create progress store " + path + " (" + why +
               "); progress stays in memory only");
    return false;
  }
  db_ = std::move(db);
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

void ProgressStore::flush() {
  if (!db_ || (dirty_.empty() && !clearPending_)) return;
  Db& d = *db_;
  bool ok = d.exec("BEGIN IMMEDIATE");
  if (ok && clearPending_) ok = d.run(d.eraseAll);
  for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
    const std::string& key = *it;
    if (auto i = ints_.find(key); i != ints_.end()) {
      ok = d.bindKey(d.upsert, key) && sqlite3_bind_int(d.upsert.s, 2, i->second) == SQLITE_OK &&
           d.run(d.upsert);
    } else if (auto s = strings_.find(key); s != strings_.end()) {
      ok = d.bindKey(d.upsert, key) &&
           sqlite3_bind_blob64(d.upsert.s, 2, s->second.data(), s->second.size(),
                               SQLITE_TRANSIENT) == SQLITE_OK &&
           d.run(d.upsert);
    } else {
      ok = d.bindKey(d.erase, key) && d.run(d.erase);
    }
  }
  if (ok) ok = d.exec("COMMIT");
  if (!ok) {
    std::string why = d.message();
    if (!sqlite3_get_autocommit(d.db)) d.exec("ROLLBACK");
    log::error("progress store " + path_ + ": saving failed (" + why +
               "); changes kept in memory, will retry at the next flush");
    return;
  }
  dirty_.clear();
  clearPending_ = false;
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
