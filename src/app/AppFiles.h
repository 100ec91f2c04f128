#pragma once
// The app's own file access (replay scripts in, dumps and screenshots out), kept in
// one place. Output only ever creates or replaces regular files, never follows a
// symlink inside the folder it writes to, and never touches a file of the game's own.
#include <optional>
#include <string>

namespace kites::app {

// The game's own files beside the progress store.
inline constexpr const char* kGameServiceFile = "gameservice.db";
inline constexpr const char* kLogFile = "kites.log";
inline constexpr const char* kReplayFolder = "replays";

std::optional<std::string> readWholeFile(const std::string& path, std::string& error);

// A folder opened once; every file written through it stays inside it.
class OutputFolder {
 public:
  explicit OutputFolder(const std::string& path);  // empty = the current folder
  ~OutputFolder();
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  // Writes `relative` (sub-folders allowed, no "..", none of them a symlink) through a
  // new temporary file that then replaces it, so an old file is never left half
  // overwritten. Refuses a name that is not a regular file, or is one of the game's own
  // files (see protectGameFiles).
  bool write(const std::string& relative, const std::string& content, std::string& error) const;
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
  std::string openError_;
};

// write() of the file's own name in its folder.
bool writeOutputFile(const std::string& path, const std::string& content, std::string& error);

// From now on no output file may replace a file of the game's own beside this store: the
// store, the game-service store, their journals, the log, or anything in the replays
// folder.
void protectGameFiles(const std::string& storePath);

// Checks before a run: `path` is absent or a regular file (a folder, FIFO, device or
// symlink is refused), and an output path is not the store or its journal.
bool checkStorePath(const std::string& path, std::string& error);
bool checkOutputPath(const std::string& path, const std::string& storePath, std::string& error);

}  // namespace kites::app
