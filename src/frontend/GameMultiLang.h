#pragma once
// The translated texts of the current language, in one table shared by the whole
// process. Each language is a text file "Languages/<code>": one key=text entry a line.
// The first object woken stays across scene loads; every copy reloads the table when it
// wakes, which is how a reloaded menu shows a newly chosen language.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace eng {
class TextResources;
}

class GameMultiLang : public eng::Component {
 public:
  using Table = std::unordered_map<std::string, std::string>;

  static eng::Ref<GameMultiLang> Instance;
  static std::unique_ptr<Table> Fields;  // created on the first load

  std::string defaultLang = "eng";
  // The codes that have a file in this build. The stored choice is outside input: only
  // a code from this list ever becomes part of a file name.
  std::vector<std::string> shippedLangs{"eng"};

  void LoadLanguage();
  // The text of `key`, or "" with an error line when the table has no such key.
  static std::string GetTraduction(const std::string& key);
  // For texts a behaviour puts together while it runs: the text of `key`, or `fallback`
  // (the English text) with no error line when no table holds it, as in a bare fixture.
  static std::string TextOr(const std::string& key, const std::string& fallback);
  // Puts args[i] where "{i}" stands, so each language orders its own words.
  static std::string Fill(std::string text, const std::vector<std::string>& args);

  // Adds the entries of one file's text to `table`, in file order: "#" starts a comment
  // line, a line without "=" is skipped, the key is everything before the first "=" and
  // the text everything after it (nothing trimmed), "\n" in a text is a line break. A
  // key met again is logged with its line and skipped; the rest of the file still loads.
  static void parse(const std::string& text, const std::string& fileName, Table& table);

  void onAwake() override;
  void onDestroy() override;
};
