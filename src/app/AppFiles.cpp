/*
 * Reads whole files, and writes output files by filling a temporary file and renaming it over the
 * target, so a failed write leaves the old content in place. The two check functions vet paths
 * given up front, while OutputFolder::write does its own checks again at the moment of writing.
 * Both sides ask ourFile whether a name belongs to the game. The write side takes the store from
 * gStorePath, so protectGameFiles has to be called before the first write it should guard.
 * Failures come back as a false or empty result with a message in error.
 */
#include "app/AppFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace kites::app {

namespace fs = std::filesystem;

namespace {

std::string gStorePath;  // protected from every output file

std::string inQuotes(const std::string& p) { return "'" + p + "'"; }

// A link shows up here only if the mode came from a call that does not follow links, such as
// lstat.
std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

const char* const kStoreSides[] = {"", "-journal", "-wal", "-shm"};

// Inode numbers are unique only within one device, so both must match. Two spellings of a path, or
// two hard links, then compare equal.
bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// What `name` in the folder `dir` is among the game's own files beside the store `store`
// (the progress store, the game-service store, their journals, the log, the saved
// replays), or null. `file` is the name's own status when it exists.
const char* ourFile(const std::string& store, const struct stat& dir, const std::string& name,
                    const struct stat* file) {
  if (store.empty()) return nullptr;
  fs::path storePath(store);
  // A bare name like "save.db" has an empty parent, and stat on an empty path fails.
  fs::path folder = storePath.parent_path().empty() ? fs::path(".") : storePath.parent_path();
  const std::pair<std::string, const char*> files[] = {
      {storePath.filename().string(), "the progress store or its journal"},
      {std::string(kGameServiceFile), "the game-service store or its journal"},
  };
  struct stat st {};
  // The folder is compared by identity, not by spelling. The name tests also hold for files that
  // do not exist yet, such as a journal still to be created.
  if (::stat(folder.c_str(), &st) == 0 && sameFile(st, dir)) {
    for (const auto& [base, what] : files)
      for (const char* side : kStoreSides)
        if (name == base + side) return what;
    if (name == kLogFile) return "the log";
  }
  // Every file in the replays folder is a saved replay (or one being saved).
  if (::stat((folder / kReplayFolder).c_str(), &st) == 0 && sameFile(st, dir))
    return "a saved replay";
  // A name that does not exist cannot be a second link to anything.
  if (!file) return nullptr;
  // The same file under another name (a hard link).
  for (const auto& [base, what] : files)
    for (const char* side : kStoreSides)
      if (::stat((folder / (base + side)).c_str(), &st) == 0 && sameFile(st, *file)) return what;
  if (::stat((folder / kLogFile).c_str(), &st) == 0 && sameFile(st, *file)) return "the log";
  return nullptr;
}

// Empty parts and "." are dropped but ".." is kept for the caller to refuse: "a//./b/../c" gives
// a, b, .., c.
std::vector<std::string> splitPath(const std::string& p) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= p.size()) {
    size_t slash = p.find('/', start);
    std::string part =
        p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!part.empty() && part != ".") parts.push_back(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

// Closes its descriptor at the end of the scope. Don't copy one: both copies would close the same
// number.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::optional<std::string> readWholeFile(const std::string& path, std::string& error) {
  std::error_code ec;
  // Opening a folder as a stream can succeed and fail only on reading, so folders are ruled out
  // first.
  if (fs::is_directory(path, ec)) {
    error = "'" + path + "' is a folder";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read '" + path + "': " + std::strerror(errno);
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A failed open does not throw: the reason is kept as text, since errno will have changed by the
// time write reports it.
OutputFolder::OutputFolder(const std::string& path) : path_(path) {
  fd_ = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0)
    openError_ = "cannot open the folder " + inQuotes(path) + ": " + std::strerror(errno);
}

OutputFolder::~OutputFolder() {
  if (fd_ >= 0) ::close(fd_);
}

bool OutputFolder::write(const std::string& relative, const std::string& content,
                         std::string& error) const {
  std::string shown = path_.empty() ? relative : (fs::path(path_) / relative).string();
  if (fd_ < 0) {
    error = "cannot write " + inQuotes(shown) + ": " + openError_;
    return false;
  }
  std::vector<std::string> parts = splitPath(relative);
  // splitPath drops a leading slash, so an absolute path must be caught here or it would pass as a
  // relative one.
  if (parts.empty() || relative.front() == '/') {
    error = inQuotes(relative) + " is not a file name inside " + inQuotes(path_);
    return false;
  }
  // Walk down without following a link, so nothing lands outside this folder.
  Fd sub;
  int dir = fd_;
  // For "a/b/c.png" this opens a, then b inside it, and leaves c.png as the name. Missing folders
  // are not created.
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    if (parts[i] == "..") {
      error = "cannot write " + inQuotes(shown) + ": '..' leaves the folder";
      return false;
    }
    int next = ::openat(dir, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      error = "cannot write " + inQuotes(shown) + ": " + inQuotes(parts[i]) +
              (errno == ELOOP || errno == ENOTDIR ? " is not a folder (links are not followed)"
                                                  : std::string(": ") + std::strerror(errno));
      return false;
    }
    // The parent may be closed only once its child is open. fd_ itself never goes into sub, so it
    // stays open for later writes.
    if (sub.fd >= 0) ::close(sub.fd);
    sub.fd = dir = next;
  }
  const std::string& name = parts.back();
  if (name == "..") {
    error = "cannot write " + inQuotes(shown) + ": '..' leaves the folder";
    return false;
  }
  struct stat dirStat {
  }, st{};
  bool present = ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (present && !S_ISREG(st.st_mode)) {
    error = "refusing to write " + inQuotes(shown) + ": it is " + kindOf(st.st_mode);
    return false;
  }
  const char* ours = ::fstat(dir, &dirStat) == 0
                         ? ourFile(gStorePath, dirStat, name, present ? &st : nullptr)
                         : nullptr;
  if (ours) {
    error = "refusing to write " + inQuotes(shown) + ": it is " + ours;
    return false;
  }

  // A fresh, exclusive temporary name: a planted file or link of that name is never used.
  static std::atomic<unsigned> counter{0};
  // It sits in the target's folder because a rename cannot cross file systems. The process id and
  // counter keep writers apart: a.png in process 42 starts with .a.png.tmp-42-0.
  std::string tmp = "." + name + ".tmp-" + std::to_string(::getpid()) + "-" +
                    std::to_string(counter.fetch_add(1));
  Fd out;
  out.fd = ::openat(dir, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (out.fd < 0) {
    error = "cannot write " + inQuotes(shown) + ": " + std::strerror(errno);
    return false;
  }
  // The temporary file exists from here on, so a failure must also remove it.
  auto fail = [&](int err) {
    error = "cannot write " + inQuotes(shown) + ": " + std::strerror(err);
    ::unlinkat(dir, tmp.c_str(), 0);
    return false;
  };
  // A write may take only part: with 10 bytes and 4 taken, the next round offers the remaining 6.
  for (size_t done = 0; done < content.size();) {
    ssize_t n = ::write(out.fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A result of zero sets no errno and would loop forever, so it is reported as a full disk.
    if (n <= 0) return fail(n < 0 ? errno : ENOSPC);
    done += static_cast<size_t>(n);
  }
  // A full disk may only show at the sync or the close.
  if (::fsync(out.fd) != 0) return fail(errno);
  int fd = out.fd;
  // Given up before the close, or the destructor would close the number again, perhaps after
  // another thread has reused it.
  out.fd = -1;
  if (::close(fd) != 0) return fail(errno);
  if (::renameat(dir, tmp.c_str(), dir, name.c_str()) != 0) {
    // Saved first, because unlinkat may overwrite errno.
    int err = errno;
    ::unlinkat(dir, tmp.c_str(), 0);
    error = "cannot replace " + inQuotes(shown) + ": " + std::strerror(err);
    return false;
  }
  return true;
}

// A path ending in a slash has an empty file name, which write refuses.
bool writeOutputFile(const std::string& path, const std::string& content, std::string& error) {
  fs::path p(path);
  OutputFolder folder(p.parent_path().string());
  return folder.write(p.filename().string(), content, error);
}

// A relative path is resolved anew at each write, so it depends on the working folder staying the
// same.
void protectGameFiles(const std::string& storePath) { gStorePath = storePath; }

// A path where nothing exists yet is accepted unless its name is taken by the log or the
// game-service store.
bool checkStorePath(const std::string& path, std::string& error) {
  struct stat st {};
  bool present = ::lstat(path.c_str(), &st) == 0;
  if (present && !S_ISREG(st.st_mode)) {
    error = inQuotes(path) + " is " + kindOf(st.st_mode) + ", not a store file";
    return false;
  }
  // The log and the game-service store live beside the progress store: none may be it.
  fs::path p(path);
  std::string name = p.filename().string();
  std::string folder = p.parent_path().empty() ? "." : p.parent_path().string();
  struct stat other {};
  // The name alone decides for a missing file; st holds a usable identity only when present is
  // true.
  bool log =
      name == kLogFile || (present && ::stat((fs::path(folder) / kLogFile).c_str(), &other) == 0 &&
                           sameFile(st, other));
  if (log) {
    error = inQuotes(path) + " is the log (" + kLogFile + " beside the store), not a store file";
    return false;
  }
  for (const char* side : kStoreSides)
    if (name == std::string(kGameServiceFile) + side ||
        (present &&
         ::stat((fs::path(folder) / (std::string(kGameServiceFile) + side)).c_str(), &other) == 0 &&
         sameFile(st, other))) {
      error = inQuotes(path) + " is the game-service store (" + kGameServiceFile +
              " beside the store) or its journal";
      return false;
    }
  return true;
}

// Takes the store path as an argument because runApp calls this before protectGameFiles has set
// the global one.
bool checkOutputPath(const std::string& path, const std::string& storePath, std::string& error) {
  fs::path p(path);
  if (p.filename().empty() || p.filename() == "." || p.filename() == "..") {
    error = inQuotes(path) + " names no file";
    return false;
  }
  struct stat st {};
  bool present = ::lstat(path.c_str(), &st) == 0;
  if (present && !S_ISREG(st.st_mode)) {
    error = inQuotes(path) + " is " + kindOf(st.st_mode) + "; only a regular file is replaced";
    return false;
  }
  std::string folder = p.parent_path().empty() ? "." : p.parent_path().string();
  struct stat dir {};
  // A folder that cannot be examined passes here, and the write itself then reports the problem.
  const char* ours = ::stat(folder.c_str(), &dir) == 0
                         ? ourFile(storePath, dir, p.filename().string(), present ? &st : nullptr)
                         : nullptr;
  if (ours) {
    error = inQuotes(path) + " is " + ours;
    return false;
  }
  return true;
}

}  // namespace kites::app
