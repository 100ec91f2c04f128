/*
 * Looks up a sentence by key and replaces its numbered marks with the caller's arguments.
 */
#include "platform/ui/Phrases.h"

namespace eng {

std::string fillMarks(std::string text, const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string mark = "{" + std::to_string(i) + "}";
    // The search resumes after the inserted text, so an argument that contains its own mark cannot
    // be replaced endlessly.
    for (size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + args[i].size()))
      text.replace(at, mark.size(), args[i]);
  }
  return text;
}

std::string Phrases::say(const std::string& key, const std::vector<std::string>& args) const {
  auto it = texts.find(key);
  return fillMarks(it == texts.end() ? key : it->second, args);
}

std::string Phrases::sayOr(const std::string& key, const std::string& fallback) const {
  auto it = texts.find(key);
  return it == texts.end() ? fallback : it->second;
}

}  // namespace eng
