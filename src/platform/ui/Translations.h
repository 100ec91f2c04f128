#pragma once
// The texts of the language in use, by key: one table shared by the whole process, since
// a language outlives scene loads and the labels of every scene read it. Which language
// file fills it, and when, is the game's choice; code on any floor asks it for its words.
#include <memory>
#include <string>
#include <unordered_map>

namespace eng {

class Translations {
 public:
  using Table = std::unordered_map<std::string, std::string>;

  // The table of the language loaded last; null until one first loads.
  static std::unique_ptr<Table> current;

  // The text of `key`, or "" with an error line when the table has no such key.
  static std::string get(const std::string& key);
  // For texts code puts together as it runs: the text of `key`, or `fallback` (the
  // English text) with no error line when no table holds it, as in a bare fixture.
  static std::string getOr(const std::string& key, const std::string& fallback);

  // Adds the entries of one file's text to `table`, in file order: "#" starts a comment
  // line, a line without "=" is skipped, the key is everything before the first "=" and
  // the text everything after it (nothing trimmed), "\n" in a text is a line break. A
  // key met again is logged with its line and skipped; the rest of the file still loads.
  static void parse(const std::string& text, const std::string& fileName, Table& table);
};

}  // namespace eng
