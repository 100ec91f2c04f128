#pragma once
// Collects the log's lines for the length of a test and keeps them off stderr.
#include <string>
#include <vector>

#include "platform/Log.h"

struct LogCapture {
  std::vector<std::string> errors;
  std::vector<std::string> infos;
  LogCapture() {
    eng::log::setQuiet(true);
    eng::log::setSink([this](eng::log::Level level, const std::string& line) {
      (level == eng::log::Level::kError ? errors : infos).push_back(line);
    });
  }
  ~LogCapture() {
    eng::log::setSink({});
    eng::log::setQuiet(false);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  bool hasInfo(const std::string& line) const {
    for (const auto& s : infos)
      if (s == line) return true;
    return false;
  }
};
