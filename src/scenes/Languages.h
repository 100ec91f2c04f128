#pragma once
// The languages this build ships (a file data/Languages/<code>.txt each) and the two
// helpers every scene uses to carry translated labels.
#include <string>
#include <utility>
#include <vector>

#include "frontend/TextTranslator.h"
#include "platform/GameObject.h"

namespace eng {
class Engine;
}

namespace kites {

struct Language {
  std::string code;  // file name under data/Languages
  std::string name;  // as the drop-down shows it, in the language itself
};

// In drop-down order; entry 0 is the default language.
const std::vector<Language>& languages();

// The scene's language table object; the first one made stays, later copies reload it.
void addLanguageTable(eng::Engine& engine);

// Sets the texts of the screens that outlive scenes (house ads, game service) again in the
// current language at the scene's first frame.
void addOverlayTranslator(eng::Engine& engine);

// Gives a label or a button the text of `key` in the current language.
template <class W>
W& keyed(W& widget, const std::string& key) {
  widget.gameObject().template add<TextTranslator>().key = key;
  return widget;
}

// The same for a text with numbers in it, put where "{0}", "{1}"... stand.
template <class W>
W& keyed(W& widget, const std::string& key, std::vector<std::string> args) {
  auto& t = widget.gameObject().template add<TextTranslator>();
  t.key = key;
  t.args = std::move(args);
  return widget;
}

}  // namespace kites
