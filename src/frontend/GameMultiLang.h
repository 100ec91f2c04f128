#pragma once
// Loads the stored language into the translation table shared by the whole process.
// Each language is a text file "Languages/<code>": one key=text entry a line. The first
// object woken stays across scene loads; every copy reloads the table when it wakes,
// which is how a reloaded menu shows a newly chosen language.
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Translations.h"

namespace eng {
class TextResources;
}

class GameMultiLang : public eng::Component {
 public:
  static eng::Ref<GameMultiLang> Instance;
  // The shared table, created on the first load; code below the menu reads it through
  // eng::Translations.
  static inline std::unique_ptr<eng::Translations::Table>& Fields = eng::Translations::current;

  std::string defaultLang = "eng";
  // The codes that have a file in this build. The stored choice is outside input: only
  // a code from this list ever becomes part of a file name.
  std::vector<std::string> shippedLangs{"eng"};

  void LoadLanguage();
  // The text of `key`, or "" with an error line when the table has no such key.
  static std::string GetTraduction(const std::string& key) { return eng::Translations::get(key); }

  void onAwake() override;
  void onDestroy() override;
};
