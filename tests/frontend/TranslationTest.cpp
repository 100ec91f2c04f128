// Translated labels: the language file format, the shared table, the language drop-down
// and what happens with a stored language that is not ours.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/GameMultiLang.h"
#include "frontend/LangDropDown.h"
#include "frontend/RichTextTranslator.h"
#include "frontend/TextTranslator.h"
#include "platform/Engine.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Widgets.h"
#include "progress/Prefs.h"
#include "scenes/Languages.h"
#include "scenes/Scenes.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
namespace key = kites::prefs::key;

namespace {

TEST(LanguageFile, FormatTable) {
  struct Case {
    const char* name;
    std::string text;
    GameMultiLang::Table expected;
  };
  const std::vector<Case> cases = {
      {"two =", "a=b=c\n", {{"a", "b=c"}}},
      {"# with =", "#a=b\nc=d\n", {{"c", "d"}}},
      {"no =", "just words\nk=v\n", {{"k", "v"}}},
      {"nothing trimmed", " k = v \n", {{" k ", " v "}}},
      {"blank lines and no last line end", "\n\nk=v", {{"k", "v"}}},
      {"line break", "k=one\\ntwo\\n\n", {{"k", "one\ntwo\n"}}},
      {"empty text", "k=\n", {{"k", ""}}},
      {"byte-order mark", "\xEF\xBB\xBFk=v\n", {{"k", "v"}}},
  };
  for (const Case& c : cases) {
    GameMultiLang::Table table;
    GameMultiLang::parse(c.text, "Languages/t", table);
    EXPECT_EQ(table, c.expected) << c.name;
  }

  // Windows and Unix line ends give the same table.
  GameMultiLang::Table unix, windows;
  GameMultiLang::parse("# c\na=1\n\nb=2=3\nc=x\\ny\n", "Languages/u", unix);
  GameMultiLang::parse("# c\r\na=1\r\n\r\nb=2=3\r\nc=x\\ny\r\n", "Languages/w", windows);
  EXPECT_EQ(unix, windows);
  EXPECT_EQ(unix.size(), 3u);
}

TEST(LanguageFile, DuplicateKeyIsNamedAndTheRestStillLoads) {
  LogCapture log;
  GameMultiLang::Table table;
  GameMultiLang::parse("a=1\nb=2\na=3\nc=4\n", "Languages/eng", table);
  EXPECT_EQ(table, (GameMultiLang::Table{{"a", "1"}, {"b", "2"}, {"c", "4"}}));
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("Languages/eng line 3"), std::string::npos) << log.errors[0];
  EXPECT_NE(log.errors[0].find("[a]"), std::string::npos) << log.errors[0];
}

// A data folder of its own with three languages, and a file beside the language folder
// that a hostile stored code would like to reach.
struct LangFixture {
  LogCapture log;
  eng::Engine engine;
  fs::path dir;
  eng::Label* title = nullptr;
  eng::RichLabel* rich = nullptr;
  eng::Dropdown* drop = nullptr;

  LangFixture() {
    dir = fs::temp_directory_path() / ("kites-lang-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Languages");
    write("Languages/eng.txt", "title=Settings\nrich=<b>Bold</b>\n");
    write("Languages/por.txt", "title=Ajustes\nrich=<b>Negrito</b>\n");
    write("Languages/spa.txt", "title=Ajustes del juego\nrich=<b>Negrita</b>\n");
    write("x.txt", "title=OUTSIDE\n");
    write("Languages/x.txt", "title=NOT SHIPPED\n");
    engine.setResources(eng::TextResources(dir.string()));
    engine.addScene("Menu", [this](eng::Engine& e) {
      auto& table = e.create("GameMultiLang")->add<GameMultiLang>();
      table.shippedLangs = {"eng", "por", "spa", "ita"};  // "ita" has no file
      auto& t = e.create("Title")->add<eng::Label>();
      t.gameObject().add<TextTranslator>().key = "title";
      title = &t;
      auto& r = e.create("Rich")->add<eng::RichLabel>();
      r.gameObject().add<RichTextTranslator>().key = "rich";
      rich = &r;
      auto& d = e.create("Languages")->add<eng::Dropdown>();
      d.options = {"English", "Português", "Español", "Italiano"};
      d.gameObject().add<LangDropDown>().myLangs = {"eng", "por", "spa", "ita"};
      drop = &d;
    });
  }
  ~LangFixture() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void write(const std::string& rel, const std::string& text) {
    std::ofstream(dir / rel, std::ios::binary) << text;
  }
  void start() {
    engine.loadSceneNow(0);
    engine.runFrame();
  }
};

TEST(Translation, FirstStartIsEnglishAndStoresEntryZero) {
  LangFixture f;
  f.start();
  EXPECT_EQ(f.engine.store().getInt(key::kLanguageIndex, -1), 0);
  EXPECT_EQ(f.drop->value(), 0);
  EXPECT_EQ(f.title->text, "Settings");
  EXPECT_EQ(f.rich->text, "<b>Bold</b>");
  EXPECT_TRUE(f.log.errors.empty());
}

TEST(Translation, ChoosingAnEntryReloadsTheMenuInThatLanguage) {
  LangFixture f;
  f.start();
  f.drop->setValue(2);
  EXPECT_EQ(f.engine.store().getInt(key::kLanguageIndex), 2);
  EXPECT_EQ(f.engine.store().getString(key::kLanguage), "spa");
  EXPECT_TRUE(f.log.hasInfo("language changed to spa"));
  f.engine.runFrame();  // the reload
  f.engine.runFrame();  // the new labels' first frame
  EXPECT_EQ(f.title->text, "Ajustes del juego");
  EXPECT_EQ(f.rich->text, "<b>Negrita</b>");
  EXPECT_EQ(f.drop->value(), 2);
  // One table object lives on; the reloaded scene's copy went, after reloading the table.
  EXPECT_EQ(f.engine.findObjectsOfType<GameMultiLang>().size(), 1u);
  EXPECT_EQ(GameMultiLang::GetTraduction("title"), "Ajustes del juego");
}

TEST(Translation, StoredLanguageOutsideTheShippedOnesReadsTheDefault) {
  const std::vector<std::string> hostile = {
      "../x", "../../x", "eng/../../x", "/etc/passwd", std::string(300, 'a'), "x", ""};
  for (const std::string& code : hostile) {
    LangFixture f;
    f.engine.store().setString(key::kLanguage, code);
    f.start();
    EXPECT_EQ(f.title->text, "Settings") << code;
    ASSERT_EQ(f.log.errors.size(), 1u) << code;
    EXPECT_NE(f.log.errors[0].find("using \"eng\""), std::string::npos) << f.log.errors[0];
    EXPECT_LT(f.log.errors[0].size(), 160u);
  }
}

TEST(Translation, UnreadableFileFallsBackToTheDefaultOne) {
  LangFixture f;
  f.engine.store().setString(key::kLanguage, "ita");  // shipped, but its file is gone
  f.start();
  EXPECT_EQ(f.title->text, "Settings");
  EXPECT_FALSE(f.log.errors.empty());

  // With no file at all every label is empty and says which key it missed.
  LangFixture g;
  fs::remove(g.dir / "Languages/eng.txt");
  g.start();
  EXPECT_EQ(g.title->text, "");
  EXPECT_TRUE(std::find(g.log.errors.begin(), g.log.errors.end(),
                        "There is no key with name: [title] in your text files") !=
              g.log.errors.end());
}

TEST(Translation, EveryKeyTheScenesUseIsInEveryShippedFile) {
  LogCapture log;
  eng::TextResources files;
  for (const kites::Language& l : kites::languages()) {
    auto text = files.load("Languages/" + l.code);
    ASSERT_TRUE(text) << l.code;
    GameMultiLang::Table table;
    GameMultiLang::parse(*text, "Languages/" + l.code, table);
    EXPECT_TRUE(log.errors.empty()) << l.code << ": " << log.errors.front();

    for (int scene : {0, 1, 2, 3}) {
      eng::Engine engine;
      kites::registerScenes(engine);
      engine.store().setInt(key::kMenuCutScene, 1);  // the intro's labels too
      engine.loadSceneNow(scene);
      for (TextTranslator* t : engine.findObjectsOfType<TextTranslator>(true))
        EXPECT_TRUE(table.count(t->key))
            << l.code << " lacks " << t->key << " (scene " << scene << ")";
      for (RichTextTranslator* t : engine.findObjectsOfType<RichTextTranslator>(true))
        EXPECT_TRUE(table.count(t->key))
            << l.code << " lacks " << t->key << " (scene " << scene << ")";
    }
  }
}

}  // namespace
