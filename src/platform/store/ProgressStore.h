#pragma once
// The persistent key-value store: signed 32-bit integers and strings under
// case-sensitive keys. Reads come from memory; writes are kept in memory and committed
// to SQLite in one transaction on flush(), or, with background commits on, by a writer
// thread of the store's own, in order, while the frames run on. On the desktop the file
// keeps a write-ahead log beside it ("-wal", with its index "-shm") while it is open; a
// close copies the log into the file and removes both, so the file alone is the save.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace eng {

class ProgressStore {
 public:
  // In-memory store with no file (tests, benchmarks).
  ProgressStore();
  ~ProgressStore();
  ProgressStore(const ProgressStore&) = delete;
  ProgressStore& operator=(const ProgressStore&) = delete;

  // Opens or creates the store file, checking it before a byte is written to it. A
  // damaged file (integrity, schema) is moved aside untouched with an error line and
  // the store starts fresh. Anything that is not a regular file, or a file that cannot
  // be read or written for another reason (permission, full disk, locked), is left
  // alone: open returns false, the store runs in memory and saveFailed() is true.
  // One process per file: the store holds a lock on it that the system drops when the
  // process ends, however it ends; a file another process holds is left alone the same
  // way, and inUse() says so. `label` names the store in its log lines.
  bool open(const std::string& path, const std::string& label = "progress store");
  const std::string& path() const { return path_; }
  // The file is held by another process (see open).
  bool inUse() const { return inUse_; }

  int32_t getInt(const std::string& key, int32_t def = 0) const;
  void setInt(const std::string& key, int32_t value);
  std::string getString(const std::string& key, const std::string& def = "") const;
  void setString(const std::string& key, const std::string& value);
  bool hasKey(const std::string& key) const;
  void deleteKey(const std::string& key);
  void deleteAll();
  // Commits every change so far; a no-op when nothing changed or there is no file.
  // On return the changes are on disk, or an error was logged and they stay pending
  // for the next flush. It waits for the writer's commits still in flight first.
  void flush();
  // With background commits on, hands every change so far to the writer and returns at
  // once: the writer commits them in the order they were handed over, each in one
  // transaction (hand-overs that wait for the writer go together in one), so a kill
  // loses at most the commit in flight and never half of one. A
  // commit that fails is kept and tried again with the next one; its error line comes
  // from the next call here or to flush(). Off (the default, and always in the browser,
  // which has no threads), it is flush().
  void flushInBackground();
  // Background commits for the game's own frames: off until turned on; turning them off
  // waits for the writer. Threads are not to be had in the browser: there it stays off.
  void setBackgroundCommits(bool on);
  // With background commits on and a write-ahead log beside the file, has the writer copy
  // the log's commits into the file once it has committed what it holds, and returns at
  // once: the close that follows has only the log to remove. Otherwise nothing: the
  // close copies it.
  void checkpointInBackground();
  bool backgroundCommits() const { return writer_ != nullptr; }
  // Changes not yet committed: not yet handed over, in flight, or kept after a failure.
  bool hasPending() const;
  // Some progress could not be written to the file since open(): it could not be used
  // for saving, or a commit failed. Never true for a store without a file.
  bool saveFailed() const { return saveFailed_; }
  // Transactions committed so far; a platform whose files need saving watches it.
  uint64_t commits() const { return commits_; }

  // One transaction's worth of changes; a later one overrides an earlier one key by key.
  struct Batch;
  struct Line;  // a log line the writer leaves for the store's own thread

  const std::map<std::string, int32_t>& ints() const { return ints_; }
  const std::map<std::string, std::string>& strings() const { return strings_; }

  // The default store file in the user's data folder.
  static std::string defaultPath();

 private:
  struct Db;
  struct Writer;
  void unlock();
  Batch takeChanges();  // what changed since the last hand-over, copied out
  void commitNow(Batch batch, std::vector<Line>& lines);
  void checkpointNow();  // on the writer's thread
  void reportWriter();   // logs the writer's lines on the store's own thread

  std::unique_ptr<Db> db_;
  std::unique_ptr<Batch> failed_;   // kept after a failed commit, for the next try
  std::unique_ptr<Writer> writer_;  // while background commits are on and a file is open
  bool wantBackground_ = false;
  int lockFd_ = -1;  // an open file description of the store file, holding its lock
  std::string path_;
  std::string label_ = "progress store";
  std::map<std::string, int32_t> ints_;
  std::map<std::string, std::string> strings_;
  std::set<std::string> dirty_;  // keys changed since the last flush
  bool clearPending_ = false;    // deleteAll() since the last flush
  std::atomic<bool> saveFailed_{false};
  bool inUse_ = false;
  bool failing_ = false;  // the last commit failed
  std::atomic<uint64_t> commits_{0};
};

}  // namespace eng
