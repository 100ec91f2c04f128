#pragma once
// Information and error lines: to stderr, to the log file once one is opened, and to
// any sink a test installs.
#include <functional>
#include <string>

namespace eng::log {

enum class Level { kInfo, kError };

void info(const std::string& line);
void error(const std::string& line);
// Opens (appends to) a log file; lines before this go to stderr only.
void openFile(const std::string& path);
void closeFile();
// Test hook: receives every line; pass an empty function to remove.
void setSink(std::function<void(Level, const std::string&)> sink);
// Silences stderr (tests that expect error lines).
void setQuiet(bool quiet);

}  // namespace eng::log
