// Every key the game asks the language table for as it runs is in every shipped language
// file: the keys the scenes' labels carry, those of the screens that outlive scenes, the
// fight's words, and every key written out where the sources look one up. A look-up
// whose key is made as the game runs must say below where its keys come from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "backend/house/GameServiceScreens.h"
#include "backend/house/HouseAdsView.h"
#include "frontend/OverlayTranslator.h"
#include "frontend/RichTextTranslator.h"
#include "frontend/TextTranslator.h"
#include "match/RealFight.h"
#include "platform/Engine.h"
#include "platform/TextResources.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Phrases.h"
#include "platform/ui/Translations.h"
#include "progress/Prefs.h"
#include "scenes/Languages.h"
#include "scenes/Scenes.h"
#include "support/LogCapture.h"
#include "support/ReadFile.h"

namespace fs = std::filesystem;

namespace {

// A key and the first place that asks for it.
using Keys = std::map<std::string, std::string>;

// A look-up whose key is not written at the call: where its keys come from, and the
// keys themselves when the scenes' labels do not carry them.
struct MadeKeys {
  std::string from;
  std::function<std::vector<std::string>()> keys;  // empty: the scenes carry them
};

std::vector<std::string> texts(const std::string& file, const std::string& type, size_t argument);
std::vector<std::string> fightWords() {
  std::vector<std::string> keys;
  for (const RealFight::Words& w : RealFight::kWords) keys.push_back(w.key);
  return keys;
}

// The look-ups whose key is made as the game runs, by file and argument. Each must still
// be in the sources.
const std::map<std::pair<std::string, std::string>, MadeKeys>& keysMadeAsItRuns() {
  static const std::map<std::pair<std::string, std::string>, MadeKeys> made = {
      {{"src/frontend/GameMultiLang.h", "key"}, {"its caller's key", {}}},
      {{"src/frontend/TextTranslator.cpp", "key"}, {"the labels of the scenes", {}}},
      {{"src/frontend/RichTextTranslator.cpp", "key"}, {"the labels of the scenes", {}}},
      {{"src/frontend/OverlayTranslator.cpp", "key"}, {"the overlay translator", {}}},
      {{"src/backend/house/GameServiceScreens.cpp", "key"}, {"the overlay translator", {}}},
      {{"src/backend/house/GameServiceScreens.cpp", "key + \"_rule\""},
       {"the overlay translator", {}}},
      {{"src/backend/house/GameServiceScreens.cpp", "gameservice::textKey(b.id)"},
       {"the overlay translator", {}}},
      {{"src/match/RealFight.cpp", "RealFight::kWords[w].key"}, {"RealFight::kWords", fightWords}},
      {{"src/match/TutorialSteps.cpp", "next->key"},
       {"its Step table", [] { return texts("src/match/TutorialSteps.cpp", "Step", 1); }}},
      {{"src/scenes/RealFightSwitch.cpp", "onKey"},
       {"its Setting table", [] { return texts("src/scenes/RealFightSwitch.cpp", "Setting", 2); }}},
      {{"src/scenes/RealFightSwitch.cpp", "offKey"},
       {"its Setting table", [] { return texts("src/scenes/RealFightSwitch.cpp", "Setting", 4); }}},
  };
  return made;
}

bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The text with its comments blanked out, line breaks kept; string and character
// literals, raw ones too, stay as they are.
std::string withoutComments(const std::string& s) {
  std::string out = s;
  size_t i = 0;
  auto blank = [&out](size_t from, size_t to) {
    for (size_t k = from; k < to && k < out.size(); ++k)
      if (out[k] != '\n') out[k] = ' ';
  };
  while (i < s.size()) {
    if (s.compare(i, 2, "//") == 0) {
      size_t end = s.find('\n', i);
      if (end == std::string::npos) end = s.size();
      blank(i, end);
      i = end;
    } else if (s.compare(i, 2, "/*") == 0) {
      size_t end = s.find("*/", i + 2);
      end = end == std::string::npos ? s.size() : end + 2;
      blank(i, end);
      i = end;
    } else if (s.compare(i, 2, "R\"") == 0 && (i == 0 || !identChar(s[i - 1]))) {
      const size_t open = s.find('(', i);
      const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
      const size_t end = s.find(close, open);
      i = end == std::string::npos ? s.size() : end + close.size();
    } else if (s[i] == '"' || (s[i] == '\'' && (i == 0 || !std::isxdigit(s[i - 1])))) {
      const char quote = s[i];
      for (++i; i < s.size() && s[i] != quote; ++i)
        if (s[i] == '\\') ++i;
      ++i;
    } else {
      ++i;
    }
  }
  return out;
}

// The arguments of the call whose "(" is at `open`, each trimmed, split at the commas
// outside brackets and literals.
std::vector<std::string> callArguments(const std::string& s, size_t open) {
  std::vector<std::string> args;
  std::string arg;
  int depth = 0;
  for (size_t i = open; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') {
      const size_t start = i;
      for (++i; i < s.size() && s[i] != '"'; ++i)
        if (s[i] == '\\') ++i;
      arg += s.substr(start, i - start + 1);
      continue;
    }
    if (c == '(' || c == '[' || c == '{') {
      if (depth++ == 0) continue;
    } else if (c == ')' || c == ']' || c == '}') {
      if (--depth == 0) {
        args.push_back(arg);
        break;
      }
    } else if (c == ',' && depth == 1) {
      args.push_back(arg);
      arg.clear();
      continue;
    }
    arg += c;
  }
  for (std::string& a : args) {
    std::string squeezed;
    for (char c : a)
      if (!std::isspace(static_cast<unsigned char>(c)) ||
          (!squeezed.empty() && squeezed.back() != ' '))
        squeezed += std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
    while (!squeezed.empty() && squeezed.back() == ' ') squeezed.pop_back();
    a = squeezed;
  }
  return args;
}

bool isLiteral(const std::string& arg) {
  return arg.size() >= 2 && arg.front() == '"' && arg.back() == '"' &&
         arg.find('"', 1) == arg.size() - 1;
}

// The texts at `argument` of every object of `type` that `file` sets up with braces,
// "Step kFly{"fly", "tutorial_fly", ...}": a table of keys beside the look-up that reads it.
std::vector<std::string> texts(const std::string& file, const std::string& type, size_t argument) {
  const std::string text = withoutComments(readFile(fs::path(KITES_REPO_DIR) / file));
  std::vector<std::string> out;
  for (size_t at = text.find(type + " "); at != std::string::npos;
       at = text.find(type + " ", at + 1)) {
    if (at > 0 && identChar(text[at - 1])) continue;
    size_t i = at + type.size() + 1;
    while (i < text.size() && (identChar(text[i]) || text[i] == ' ')) ++i;
    if (i >= text.size() || text[i] != '{' || !identChar(text[at + type.size() + 1])) continue;
    const std::vector<std::string> args = callArguments(text, i);
    EXPECT_TRUE(args.size() > argument && isLiteral(args[argument]))
        << file << ": a " << type << " whose text " << argument << " is not written out";
    if (args.size() > argument && isLiteral(args[argument]))
      out.push_back(args[argument].substr(1, args[argument].size() - 2));
  }
  EXPECT_FALSE(out.empty()) << file << " sets up no " << type << " any more";
  return out;
}

// The keys written out where the sources look a text up (the table's get and getOr,
// GetTraduction, a screen's say and sayOr, and the scenes' keyed labels). Look-ups with
// a key made as the game runs must be in keysMadeAsItRuns; `seen` gets those met.
Keys keysInTheSources(std::set<std::pair<std::string, std::string>>& seen) {
  struct Lookup {
    std::string name;
    size_t keyArgument;
  };
  const std::vector<Lookup> lookups = {{"Translations::get", 0},
                                       {"Translations::getOr", 0},
                                       {"GetTraduction", 0},
                                       {"say", 0},
                                       {"sayOr", 0},
                                       {"keyed", 1}};
  const fs::path repo(KITES_REPO_DIR);
  Keys keys;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(repo / "src")) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  EXPECT_GT(files.size(), 100u) << "the sources are not where the test looks";
  for (const fs::path& file : files) {
    const std::string rel = file.lexically_relative(repo).generic_string();
    const std::string text = withoutComments(readFile(file));
    for (const Lookup& l : lookups) {
      for (size_t at = text.find(l.name); at != std::string::npos; at = text.find(l.name, at + 1)) {
        const size_t after = at + l.name.size();
        if ((at > 0 && identChar(text[at - 1]) && text[at - 1] != ':') ||
            (after < text.size() && identChar(text[after])))
          continue;
        size_t open = after;
        while (open < text.size() && std::isspace(static_cast<unsigned char>(text[open]))) ++open;
        if (open >= text.size() || text[open] != '(') continue;
        const std::vector<std::string> args = callArguments(text, open);
        if (args.size() <= l.keyArgument) continue;
        const std::string& arg = args[l.keyArgument];
        if (arg.rfind("const ", 0) == 0) continue;  // the function's own declaration
        const std::string where =
            rel + ":" + std::to_string(1 + std::count(text.begin(), text.begin() + at, '\n'));
        if (isLiteral(arg)) {
          keys.emplace(arg.substr(1, arg.size() - 2), where);
        } else if (keysMadeAsItRuns().count({rel, arg})) {
          seen.insert({rel, arg});
        } else if (l.name != "keyed" || rel.rfind("src/scenes/", 0) != 0) {
          // A scene's keyed label is content: the scenes' labels below carry its key.
          ADD_FAILURE() << where << ": " << l.name << "(" << arg
                        << ") asks for a key made as the game runs; say where its keys come "
                           "from in keysMadeAsItRuns, and have this test read them there";
        }
      }
    }
  }
  return keys;
}

// The keys the labels and the screens' texts of every scene carry, the intro's included.
Keys keysInTheScenes() {
  Keys keys;
  for (int scene :
       {kites::kMenuScene, kites::kPlayScene, kites::kPracticeScene, kites::kDodgeScene}) {
    eng::Engine engine;
    eng::HouseAdsView::install(engine);
    eng::GameServiceScreens::install(engine);
    kites::registerScenes(engine);
    engine.store().setInt(kites::prefs::key::kMenuCutScene, 1);
    engine.loadSceneNow(scene);
    const std::string where = "scene " + std::to_string(scene) + ", ";
    for (TextTranslator* t : engine.findObjectsOfType<TextTranslator>(true))
      keys.emplace(t->key, where + t->gameObject().path());
    for (RichTextTranslator* t : engine.findObjectsOfType<RichTextTranslator>(true))
      keys.emplace(t->key, where + t->gameObject().path());
    for (OverlayTranslator* t : engine.findObjectsOfType<OverlayTranslator>(true)) {
      for (const auto& [path, k] : t->texts) keys.emplace(k, where + path);
      for (const auto& [path, k] : t->phrases) keys.emplace(k, where + path + " (phrases)");
    }
    for (eng::Phrases* p : engine.findObjectsOfType<eng::Phrases>(true))
      for (const auto& [k, text] : p->texts) keys.emplace(k, where + p->gameObject().path());
  }
  return keys;
}

// Every key the game asks for: written in the sources, made as it runs, and carried by
// the scenes' labels.
Keys keysTheGameAsksFor() {
  std::set<std::pair<std::string, std::string>> seen;
  Keys keys = keysInTheSources(seen);
  for (const auto& [site, made] : keysMadeAsItRuns()) {
    EXPECT_TRUE(seen.count(site)) << site.first << " no longer looks up " << site.second
                                  << ": take it out of keysMadeAsItRuns";
    if (made.keys)
      for (const std::string& k : made.keys()) keys.emplace(k, site.first + ", " + made.from);
  }
  const size_t written = keys.size();
  EXPECT_GT(written, 20u) << "the scan found too few keys to be reading the look-ups";
  for (const auto& [key, where] : keysInTheScenes()) keys.emplace(key, where);
  EXPECT_GT(keys.size(), written) << "the scenes gave no keys";
  return keys;
}

eng::Translations::Table loadLanguage(eng::TextResources& files, const std::string& code) {
  eng::Translations::Table table;
  if (const auto text = files.load("Languages/" + code))
    eng::Translations::parse(*text, "Languages/" + code, table);
  return table;
}

TEST(TranslationKeys, EveryKeyTheGameAsksForIsInEveryShippedLanguageFile) {
  LogCapture log;
  const Keys keys = keysTheGameAsksFor();

  eng::TextResources files;
  for (const kites::Language& l : kites::languages()) {
    SCOPED_TRACE(l.code);
    log.errors.clear();
    const auto text = files.load("Languages/" + l.code);
    ASSERT_TRUE(text);
    eng::Translations::Table table;
    eng::Translations::parse(*text, "Languages/" + l.code, table);
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    for (const auto& [key, where] : keys)
      EXPECT_TRUE(table.count(key))
          << l.code << " lacks " << key << " (asked for at " << where << ")";
  }
}

// A player who picked another language never meets an English label, unless the word
// is the same in their language (OK, Menu, Chat), a sign (x2) or a name (the game's).
TEST(TranslationKeys, NoLabelStaysEnglishInAnotherLanguageUnlessTheWordIsTheSame) {
  LogCapture log;
  const Keys keys = keysTheGameAsksFor();
  const std::set<std::string> everywhere = {"ok", "x", "kite", "fight"};  // x: as in x2
  const std::map<std::string, std::set<std::string>> sameWords = {
      {"fra", {"menu", "vibration", "pause", "chat", "date", "champion", "points", "code"}},
      {"ind", {"menu", "video"}},
      {"por", {"menu", "chat"}},
      {"spa", {"chat", "no"}},
  };
  eng::TextResources files;
  const eng::Translations::Table english = loadLanguage(files, "eng");
  ASSERT_FALSE(english.empty());
  for (const kites::Language& l : kites::languages()) {
    if (l.code == "eng") continue;
    SCOPED_TRACE(l.code);
    const eng::Translations::Table table = loadLanguage(files, l.code);
    const auto same = sameWords.find(l.code);
    for (const auto& [key, where] : keys) {
      auto mine = table.find(key), theirs = english.find(key);
      if (mine == table.end() || theirs == english.end() || mine->second != theirs->second)
        continue;
      // Each word of the text, marks and numbers aside, must be one the language shares.
      std::string word;
      std::vector<std::string> foreign;
      const std::string text = mine->second + " ";
      for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (text[i] == '{') {
          i = text.find('}', i);
          if (i == std::string::npos) break;
        } else if (std::isalpha(c) || c >= 0x80) {
          word += static_cast<char>(std::tolower(c));
          continue;
        }
        const bool shared =
            everywhere.count(word) || (same != sameWords.end() && same->second.count(word));
        if (!word.empty() && !shared) foreign.push_back(word);
        word.clear();
      }
      EXPECT_TRUE(foreign.empty()) << l.code << " shows " << key << " in English: \""
                                   << mine->second << "\" (asked for at " << where << ")";
    }
  }
}

// The scan itself, on a made-up source: literal keys found across line breaks and past
// comments and strings that look like calls; a made key named.
TEST(TranslationKeys, TheSourceScanReadsCallsNotCommentsOrStrings) {
  const std::string src =
      "// say(\"in_a_comment\")\n"
      "auto a = eng::Translations::getOr(\n    \"wrapped\", \"Wrapped\");\n"
      "const char* s = \"say(\\\"in_a_string\\\")\";  /* sayOr(\"also_comment\") */\n"
      "keyed(ui::label(e, box, \"Title\", \"A, B\", {0, 0}), \"second_argument\");\n"
      "x = phrases->sayOr(key + \"_rule\", a.title);\n";
  const std::string text = withoutComments(src);
  EXPECT_EQ(text.find("in_a_comment"), std::string::npos);
  EXPECT_EQ(text.find("also_comment"), std::string::npos);
  EXPECT_NE(text.find("in_a_string"), std::string::npos) << "strings are kept whole";
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6) << "line breaks kept";

  const size_t get = text.find("getOr(") + 5;
  EXPECT_EQ(callArguments(text, get), (std::vector<std::string>{"\"wrapped\"", "\"Wrapped\""}));
  const size_t keyed = text.find("keyed(") + 5;
  const std::vector<std::string> args = callArguments(text, keyed);
  ASSERT_EQ(args.size(), 2u);
  EXPECT_EQ(args[1], "\"second_argument\"");
  EXPECT_TRUE(isLiteral(args[1]));
  const size_t sayOr = text.find("sayOr(key") + 5;
  EXPECT_EQ(callArguments(text, sayOr)[0], "key + \"_rule\"");
  EXPECT_FALSE(isLiteral(callArguments(text, sayOr)[0]));
}

}  // namespace
