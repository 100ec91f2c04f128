/*
 * Keeps the shipped languages in one list and feeds their codes to the scene's language table, so
 * a language added to the list reaches shippedLangs without a second edit.
 */
#include "scenes/Languages.h"

#include "frontend/GameMultiLang.h"
#include "platform/Engine.h"

namespace kites {

const std::vector<Language>& languages() {
  static const std::vector<Language> list = {{"eng", "English"},
                                             {"por", "Português"},
                                             {"spa", "Español"},
                                             {"fra", "Français"},
                                             {"ind", "Bahasa Indonesia"}};
  return list;
}

void addLanguageTable(eng::Engine& engine) {
  auto& table = engine.create("GameMultiLang")->add<GameMultiLang>();
  table.defaultLang = languages().front().code;
  // Emptied first so that the table holds exactly the codes listed here, with no entries it
  // already had.
  table.shippedLangs.clear();
  for (const Language& l : languages()) table.shippedLangs.push_back(l.code);
  addOverlayTranslator(engine);
}

}  // namespace kites
