// The shipped language replay through the runner: Portuguese from the settings, then
// English again; every shown translated label of each dump holds its key's text from the
// file of the language stored at that moment.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "frontend/RichTextTranslator.h"
#include "frontend/TextTranslator.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/TextResources.h"
#include "platform/ui/Translations.h"
#include "scenes/Scenes.h"
#include "support/GameRuns.h"
#include "support/MiniJson.h"
#include "support/ReadFile.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

eng::Translations::Table table(const std::string& code) {
  eng::TextResources files;
  auto text = files.load("Languages/" + code);
  eng::Translations::Table t;
  if (text) eng::Translations::parse(*text, "Languages/" + code, t);
  return t;
}

// Object path to the key its translator shows, for the whole menu scene.
std::multimap<std::string, std::string> menuKeys() {
  eng::Engine engine;
  kites::registerScenes(engine);
  engine.loadSceneNow(kites::kMenuScene);
  std::multimap<std::string, std::string> keys;
  for (TextTranslator* t : engine.findObjectsOfType<TextTranslator>(true)) {
    // A text with numbers is checked by its fixed part only.
    if (t->args.empty()) keys.emplace(t->gameObject().path(), t->key);
  }
  for (RichTextTranslator* t : engine.findObjectsOfType<RichTextTranslator>(true))
    keys.emplace(t->gameObject().path(), t->key);
  return keys;
}

TEST(LanguageRoundTrip, PortugueseAndBackShowEveryLabelFromTheRightFile) {
  TempFolder tmp;
  const fs::path dir = tmp.path();
  // Dumps are written next to the script, so the script plays from a scratch folder.
  fs::copy_file(gameruns::kReplays / "language_round_trip.txt", dir / "lang.txt");
  eng::log::setQuiet(true);
  std::vector<std::string> args = {"--headless", "--strict",
                                   "--seed",     "7",
                                   "--frames",   "22",
                                   "--store",    (dir / "p.db").string(),
                                   "--script",   (dir / "lang.txt").string()};
  std::string err;
  ASSERT_EQ(gameruns::run(args, err), 0) << err;
  const auto keys = menuKeys();
  eng::log::setQuiet(false);

  struct Dump {
    const char* file;
    const char* code;
    std::vector<std::string> mustShow;  // keys of labels that this dump must show
  };
  const std::vector<Dump> dumps = {
      {"por_menu.json", "por", {"menu_play", "menu_shop", "menu_settings"}},
      {"por_settings.json", "por", {"settings_title", "settings_language", "settings_clear"}},
      {"eng_menu.json", "eng", {"menu_play", "menu_timed_match", "rewards_quests"}},
  };
  for (const Dump& d : dumps) {
    SCOPED_TRACE(d.file);
    const testjson::Value dump = gameruns::dump(dir / d.file);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(dump["store"]["strings"]["_language"].s, d.code);
    const eng::Translations::Table texts = table(d.code);
    std::vector<std::string> shown;
    for (const auto& o : dump["objects"].items) {
      // A label shows its key's text from its first shown frame on.
      if (!o["active"].b || !o.has("text")) continue;
      auto [from, to] = keys.equal_range(o["path"].s);
      if (from == to) continue;
      // Several objects may share a path; one of their keys must match.
      bool any = false;
      for (auto it = from; it != to; ++it) {
        auto text = texts.find(it->second);
        ASSERT_NE(text, texts.end()) << d.code << " lacks " << it->second;
        if (o["text"].s == text->second) {
          any = true;
          shown.push_back(it->second);
        }
      }
      EXPECT_TRUE(any) << o["path"].s << " shows \"" << o["text"].s << "\"";
    }
    for (const std::string& k : d.mustShow)
      EXPECT_NE(std::find(shown.begin(), shown.end(), k), shown.end()) << k;
  }
}

}  // namespace
