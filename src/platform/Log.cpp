/*
 * Sends each message, made into a single line, to stderr, the log file and the sink, whichever are
 * in use. The three share file-level state with no locking, and info() and error() both go through
 * write().
 */
#include "platform/Log.h"

#include <cstdio>
#include <string>

namespace eng::log {
namespace {
std::FILE* gFile = nullptr;
bool gQuiet = false;
std::function<void(Level, const std::string&)> gSink;

// A message may carry text from outside (a file name, SQLite's words, a player's
// name): control characters are spelled out so that one message stays one line.
std::string oneLine(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass the c < 0x20 test;
    // as unsigned they are copied unchanged.
    auto c = static_cast<unsigned char>(ch);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if ((c < 0x20 && c != '\t') || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out;
}

void write(Level level, const std::string& text) {
  const std::string line = oneLine(text);
  const char* prefix = level == Level::kError ? "[error] " : "[info] ";
  if (!gQuiet) std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
  if (gFile) {
    std::fprintf(gFile, "%s%s\n", prefix, line.c_str());
    // Flushed per line so that the lines already written survive a crash of the process.
    std::fflush(gFile);
  }
  if (gSink) gSink(level, line);
}
}  // namespace

void info(const std::string& line) { write(Level::kInfo, line); }
void error(const std::string& line) { write(Level::kError, line); }

void openFile(const std::string& path) {
  closeFile();
  gFile = std::fopen(path.c_str(), "a");
  // gFile is null here, so this report reaches only stderr and the sink.
  if (!gFile) error("cannot open log file " + path);
}

void closeFile() {
  if (gFile) std::fclose(gFile);
  gFile = nullptr;
}

void setSink(std::function<void(Level, const std::string&)> sink) { gSink = std::move(sink); }
void setQuiet(bool quiet) { gQuiet = quiet; }

}  // namespace eng::log
