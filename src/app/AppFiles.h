#pragma once
// The app's own file access (replay scripts in, dumps out), kept in one place.
#include <optional>
#include <string>

namespace kites::app {

std::optional<std::string> readWholeFile(const std::string& path, std::string& error);
// Replaces `path` only once the new content is completely written.
bool writeWholeFile(const std::string& path, const std::string& content, std::string& error);

}  // namespace kites::app
