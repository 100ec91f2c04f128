/*
 * Fills the shared text table from the stored language code. The code is checked against the
 * shipped list, its file is read with the default language as the fallback, and the text is parsed
 * into the table. One instance survives scene loads; a later copy refreshes the table and is
 * destroyed.
 */
#include "frontend/GameMultiLang.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Translations.h"
#include "progress/Prefs.h"

namespace prefs = kites::prefs;

eng::Ref<GameMultiLang> GameMultiLang::Instance;

namespace {

const std::string kFolder = "Languages/";

// Enough of a stored value to recognise it in the log, without flooding the line.
std::string shown(const std::string& s) {
  // A 60-character value is logged as its first 40 characters and "..."; a line break in it
  // becomes '?', so the entry stays on one line.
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
  LoadLanguage();
}

void GameMultiLang::onDestroy() {
  // A copy being destroyed must not clear the reference to the surviving instance.
  if (Instance.get() == this) Instance = nullptr;
}

void GameMultiLang::LoadLanguage() {
  if (!Fields) Fields = std::make_unique<eng::Translations::Table>();
  // Emptied before reading, so a failed load leaves no texts of the previous language.
  Fields->clear();

  std::string code = prefs::getString(prefs::key::kLanguage, defaultLang);
  if (prefs::getInt(prefs::key::kLanguageIndex, -1) == -1)
    prefs::setInt(prefs::key::kLanguageIndex, 0);

  if (std::find(shippedLangs.begin(), shippedLangs.end(), code) == shippedLangs.end()) {
    eng::log::error("stored \"_language\" = " + shown(code) +
                    " is not a language of this build; using \"" + defaultLang + "\"");
    code = defaultLang;
  }
  eng::TextResources& files = gameObject().engine().resources();
  std::string name = kFolder + code;
  std::optional<std::string> text = files.load(name);
  // Skipped for the default language, whose file has just been tried.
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
  eng::Translations::parse(*text, name, *Fields);
}
