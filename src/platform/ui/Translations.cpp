/*
 * Looks up texts in one process-wide table and parses language files into tables. A missing table
 * counts as a missing key in both lookups. Parsing fills the table it is handed and leaves current
 * alone, so putting a table in use is the caller's step.
 */
#include "platform/ui/Translations.h"

#include <utility>

#include "platform/Log.h"

namespace eng {

std::unique_ptr<Translations::Table> Translations::current;

std::string Translations::get(const std::string& key) {
  if (current) {
    auto it = current->find(key);
    if (it != current->end()) return it->second;
  }
  log::error("There is no key with name: [" + key + "] in your text files");
  return {};
}

std::string Translations::getOr(const std::string& key, const std::string& fallback) {
  if (current) {
    auto it = current->find(key);
    if (it != current->end()) return it->second;
  }
  return fallback;
}

void Translations::parse(const std::string& text, const std::string& fileName, Table& table) {
  size_t pos = 0;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;  // a byte-order mark is no key
  // Skipped lines are counted too, so a logged number matches the file. After the last line pos is
  // one past the size, which ends the loop.
  for (int lineNo = 1; pos <= text.size(); ++lineNo) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq);
    std::string value = line.substr(eq + 1);
    // The search resumes after the line break just put in.
    for (size_t at = value.find("\\n"); at != std::string::npos; at = value.find("\\n", at + 1))
      value.replace(at, 2, "\n");
    if (!table.emplace(key, std::move(value)).second) {
      log::error(fileName + " line " + std::to_string(lineNo) + ": key [" + key +
                 "] is already set above; this line is skipped");
    }
  }
}

}  // namespace eng
