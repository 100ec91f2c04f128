#include "platform/Log.h"

#include <cstdio>

namespace eng::log {
namespace {
std::FILE* gFile = nullptr;
bool gQuiet = false;
std::function<void(Level, const std::string&)> gSink;

void write(Level level, const std::string& line) {
  const char* prefix = level == Level::kError ? "[error] " : "[info] ";
  if (!gQuiet) std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
  if (gFile) {
    std::fprintf(gFile, "%s%s\n", prefix, line.c_str());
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
  if (!gFile) error("cannot open log file " + path);
}

void closeFile() {
  if (gFile) std::fclose(gFile);
  gFile = nullptr;
}

void setSink(std::function<void(Level, const std::string&)> sink) { gSink = std::move(sink); }
void setQuiet(bool quiet) { gQuiet = quiet; }

}  // namespace eng::log
