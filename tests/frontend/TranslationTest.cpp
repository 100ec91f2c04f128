// Translated labels: the language file format, the shared table, the language drop-down
// and what happens with a stored language that is not ours.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backend/house/GameServiceScreens.h"
#include "backend/house/HouseAdsView.h"
#include "frontend/GameMultiLang.h"
#include "frontend/LangDropDown.h"
#include "frontend/OverlayTranslator.h"
#include "frontend/RichTextTranslator.h"
#include "frontend/TextTranslator.h"
#include "platform/Engine.h"
#include "platform/TextResources.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Phrases.h"
#include "platform/ui/Translations.h"
#include "platform/ui/Widgets.h"
#include "progress/Prefs.h"
#include "scenes/Languages.h"
#include "scenes/Scenes.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
namespace key = kites::prefs::key;

namespace {

TEST(LanguageFile, FormatTable) {
  struct Case {
    const char* name;
    std::string text;
    eng::Translations::Table expected;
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
    eng::Translations::Table table;
    eng::Translations::parse(c.text, "Languages/t", table);
    EXPECT_EQ(table, c.expected) << c.name;
  }

  // Windows and Unix line ends give the same table.
  eng::Translations::Table unix, windows;
  eng::Translations::parse("# c\na=1\n\nb=2=3\nc=x\\ny\n", "Languages/u", unix);
  eng::Translations::parse("# c\r\na=1\r\n\r\nb=2=3\r\nc=x\\ny\r\n", "Languages/w", windows);
  EXPECT_EQ(unix, windows);
  EXPECT_EQ(unix.size(), 3u);
}

TEST(LanguageFile, DuplicateKeyIsNamedAndTheRestStillLoads) {
  LogCapture log;
  eng::Translations::Table table;
  eng::Translations::parse("a=1\nb=2\na=3\nc=4\n", "Languages/eng", table);
  EXPECT_EQ(table, (eng::Translations::Table{{"a", "1"}, {"b", "2"}, {"c", "4"}}));
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("Languages/eng line 3"), std::string::npos) << log.errors[0];
  EXPECT_NE(log.errors[0].find("[a]"), std::string::npos) << log.errors[0];
}

// A data folder of its own with three languages, and a file beside the language folder
// that a hostile stored code would like to reach.
struct LangFixture {
  LogCapture log;
  eng::Engine engine;
  TempFolder tmp;
  const fs::path dir = tmp.path();
  eng::Label* title = nullptr;
  eng::RichLabel* rich = nullptr;
  eng::Dropdown* drop = nullptr;

  LangFixture() {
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
  // The fallback of -1 tells a stored 0 from an entry that was never written.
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
  // Both entries are written during setValue, before a frame runs; only the reload waits for the
  // next frame.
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
  // Seen from the Languages folder, "../x" leads to the x.txt beside it, whose title is OUTSIDE,
  // and "x" leads to the unlisted file inside. The 300 letters test the length of the message.
  const std::vector<std::string> hostile = {
      "../x", "../../x", "eng/../../x", "/etc/passwd", std::string(300, 'a'), "x", ""};
  for (const std::string& code : hostile) {
    LangFixture f;
    f.engine.store().setString(key::kLanguage, code);
    f.start();
    EXPECT_EQ(f.title->text, "Settings") << code;
    // One message for the whole start, although two labels read the table.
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
  // Both fixtures are in one process and so share a folder. The constructor of g has written
  // eng.txt again, so it has to be removed after that and before start.
  fs::remove(g.dir / "Languages/eng.txt");
  g.start();
  EXPECT_EQ(g.title->text, "");
  EXPECT_TRUE(std::find(g.log.errors.begin(), g.log.errors.end(),
                        "There is no key with name: [title] in your text files") !=
              g.log.errors.end());
}

}  // namespace

namespace {

TEST(LanguageFile, FillPutsEachNumberWhereItsMarkStands) {
  struct Case {
    std::string text;
    std::vector<std::string> args;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"{0} of {1} left", {"4", "6"}, "4 of 6 left"},
      {"sisa {1}: {0}", {"4", "6"}, "sisa 6: 4"},  // another word order
      {"{0} and {0}", {"7"}, "7 and 7"},           // a mark used twice
      {"{0}", {"{0}"}, "{0}"},                     // an argument is not read again
      {"no marks", {"1"}, "no marks"},
      {"{1} stays", {"1"}, "{1} stays"},  // a mark with no argument
  };
  for (const Case& c : cases) EXPECT_EQ(eng::fillMarks(c.text, c.args), c.expected) << c.text;
}

// The interface font atlas carries Latin with its accents (up to U+017F), Cyrillic and a
// few signs; a letter outside it would show as a box.
TEST(LanguageFile, EveryShippedFileKeepsToTheFontsLettersAndMarks) {
  eng::TextResources files;
  auto english = files.load("Languages/eng");
  ASSERT_TRUE(english);
  eng::Translations::Table eng;
  eng::Translations::parse(*english, "Languages/eng", eng);
  auto marks = [](const std::string& s) {
    std::string m;
    for (size_t at = s.find('{'); at != std::string::npos; at = s.find('{', at + 1))
      m += s.substr(at, 3);
    return m;
  };
  for (const kites::Language& l : kites::languages()) {
    auto text = files.load("Languages/" + l.code);
    ASSERT_TRUE(text) << l.code;
    const std::string& t = *text;
    for (size_t i = 0; i < t.size();) {
      unsigned char c = static_cast<unsigned char>(t[i]);
      char32_t cp = c;
      size_t n = 1;
      if (c >= 0xF0)
        cp = c & 0x07, n = 4;
      else if (c >= 0xE0)
        cp = c & 0x0F, n = 3;
      else if (c >= 0xC0)
        cp = c & 0x1F, n = 2;
      for (size_t k = 1; k < n && i + k < t.size(); ++k) cp = (cp << 6) | (t[i + k] & 0x3F);
      const bool inAtlas = (cp >= 0x20 && cp <= 0x17F) || cp == '\n' || cp == '\r' ||
                           (cp >= 0x400 && cp <= 0x45F) || (cp >= 0x2013 && cp <= 0x2026) ||
                           cp == 0x20AC || cp == 0x2605 || cp == 0x2606;
      EXPECT_TRUE(inAtlas) << l.code << " at byte " << i << ": U+" << std::hex
                           << static_cast<uint32_t>(cp);
      i += n;
    }
    // Each language keeps the English text's number marks.
    eng::Translations::Table table;
    eng::Translations::parse(t, "Languages/" + l.code, table);
    for (const auto& [key, value] : eng)
      if (table.count(key)) {
        EXPECT_EQ(marks(table[key]), marks(value)) << l.code << " " << key;
      }
  }
}

// The screens that outlive scenes are found by path; a renamed object would keep its
// English text without a word in the log.
TEST(LanguageFile, OverlayTextsNameObjectsThatExist) {
  eng::Engine engine;
  eng::HouseAdsView::install(engine);
  eng::GameServiceScreens::install(engine);
  kites::registerScenes(engine);
  engine.loadSceneNow(kites::kMenuScene);
  auto* t = engine.findObjectOfType<OverlayTranslator>(true);
  ASSERT_NE(t, nullptr);
  for (const auto& [path, k] : t->texts) {
    eng::GameObject* o = engine.findByPath(path);
    ASSERT_NE(o, nullptr) << path;
    EXPECT_TRUE(o->get<eng::Label>() || o->get<eng::Button>()) << path;
  }
  // The sentences they write as they run have their keys in every shipped file.
  auto phrases = engine.findObjectsOfType<eng::Phrases>(true);
  ASSERT_EQ(phrases.size(), 2u);
  eng::TextResources files;
  for (const kites::Language& l : kites::languages()) {
    eng::Translations::Table table;
    eng::Translations::parse(files.load("Languages/" + l.code).value_or(""), l.code, table);
    for (const eng::Phrases* p : phrases)
      for (const auto& [k, text] : p->texts)
        EXPECT_TRUE(table.count(k)) << l.code << " lacks " << k;
    for (const auto& [path, k] : t->phrases)
      EXPECT_TRUE(table.count(k)) << l.code << " lacks " << k;
  }
  for (const auto& [path, k] : t->phrases) {
    eng::GameObject* o = engine.findByPath(path);
    EXPECT_TRUE(o && o->get<eng::Phrases>()) << path;
  }
}

}  // namespace
