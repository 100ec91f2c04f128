/*
 * Loads one language file into a static table and answers lookups from it. Waking checks the
 * stored code against the shipped list, reads that file or the default one, and parses it into
 * Fields; the static lookups then need no instance, only that table.
 */
#include "frontend/GameMultiLang.h"

#include <algorithm>
#include <utility>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Phrases.h"
#include "progress/Prefs.h"

namespace prefs = kites::prefs;

eng::Ref<GameMultiLang> GameMultiLang::Instance;
std::unique_ptr<GameMultiLang::Table> GameMultiLang::Fields;

namespace {

const std::string kFolder = "Languages/";

// Enough of a stored value to recognise it in the log, without flooding the line.
std::string shown(const std::string& s) {
  // The cut counts bytes, not characters; control characters become "?" below so that a stored
  // value cannot break the log line.
  std::string out = s.size() > 40 ? s.substr(0, 40) + "..." : s;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  return "\"" + out + "\"";
}

}  // namespace

void GameMultiLang::onAwake() {
  if (!Instance) {
    Instance = this;
    gameObject().engine().keepOnLoad(&gameObject());
  } else if (Instance.get() != this) {
    gameObject().engine().destroy(&gameObject());
  }
  // Runs for a surplus copy as well, even though its object has just been marked for destruction:
  // the table is static, so the survivor uses what the copy loads.
  LoadLanguage();
}

void GameMultiLang::onDestroy() {
  // A surplus copy going away must leave the survivor's reference in place.
  if (Instance.get() == this) Instance = nullptr;
}

void GameMultiLang::LoadLanguage() {
  if (!Fields) Fields = std::make_unique<Table>();
  // Emptied first because parse keeps the entry it finds already set: old texts would otherwise
  // win over the new language. If no file can be read, the table stays empty.
  Fields->clear();

  std::string code = prefs::getString(prefs::key::kLanguage, defaultLang);
  // -1 stands for an index never stored; it becomes 0, the default language's entry in the
  // drop-down.
  if (prefs::getInt(prefs::key::kLanguageIndex, -1) == -1)
    prefs::setInt(prefs::key::kLanguageIndex, 0);

  if (std::find(shippedLangs.begin(), shippedLangs.end(), code) == shippedLangs.end()) {
    eng::log::error("stored \"_language\" = " + shown(code) +
                    " is not a language of this build; using \"" + defaultLang + "\"");
    // Only this load uses the default; the stored code is left as it was.
    code = defaultLang;
  }
  eng::TextResources& files = gameObject().engine().resources();
  std::string name = kFolder + code;
  std::optional<std::string> text = files.load(name);
  // When the default itself failed, a second try would read the same file again. The name changes
  // along with the text so that parse's messages point to the file really used.
  if (!text && code != defaultLang) {
    eng::log::error("language file " + name + " cannot be read; showing " + kFolder + defaultLang +
                    " instead");
    name = kFolder + defaultLang;
    text = files.load(name);
  }
  if (!text) {
    eng::log::error("no language file could be read: every label stays empty");
    return;
  }
  parse(*text, name, *Fields);
}

void GameMultiLang::parse(const std::string& text, const std::string& fileName, Table& table) {
  size_t pos = 0;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;  // a byte-order mark is no key
  // Blank and comment lines count too, because continue still runs the increment, so lineNo
  // matches the file. A last line without a line break is read as well: end becomes the text's
  // size and pos then passes it.
  for (int lineNo = 1; pos <= text.size(); ++lineNo) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    // Files with Windows line endings would otherwise keep a carriage return at the end of each
    // text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq);
    std::string value = line.substr(eq + 1);
    // Two characters, a backslash and an n, become one line break, and the search resumes just
    // after it. Keys are not changed.
    for (size_t at = value.find("\\n"); at != std::string::npos; at = value.find("\\n", at + 1))
      value.replace(at, 2, "\n");
    // emplace does not overwrite, so the first entry for a key stands.
    if (!table.emplace(key, std::move(value)).second) {
      eng::log::error(fileName + " line " + std::to_string(lineNo) + ": key [" + key +
                      "] is already set above; this line is skipped");
    }
  }
}

std::string GameMultiLang::GetTraduction(const std::string& key) {
  if (Fields) {
    auto it = Fields->find(key);
    if (it != Fields->end()) return it->second;
  }
  eng::log::error("There is no key with name: [" + key + "] in your text files");
  return {};
}

std::string GameMultiLang::TextOr(const std::string& key, const std::string& fallback) {
  if (Fields) {
    auto it = Fields->find(key);
    if (it != Fields->end()) return it->second;
  }
  return fallback;
}

std::string GameMultiLang::Fill(std::string text, const std::vector<std::string>& args) {
  return eng::fillMarks(std::move(text), args);
}
