// The whole gift loop through the headless runner, as a player plays it: collect the
// gift, win career level 0 (the shipped replay), come back, wait 50 minutes on the
// script's clock, collect again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/App.h"
#include "app/ReplayScript.h"
#include "platform/Log.h"
#include "scenes/Scenes.h"
#include "support/GameRuns.h"
#include "support/MiniJson.h"
#include "support/ReadFile.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The career replay with the gift collected between the name entry and the level list:
// its events from frame 4 on move 4 frames later.
std::string giftLoopScript() {
  kites::app::ReplayScript career;
  std::string error;
  const fs::path file = fs::path(KITES_REPO_DIR) / "replays" / "career_level0.txt";
  EXPECT_TRUE(kites::app::parseReplayScript(readFile(file), "career", career, error)) << error;
  std::ostringstream s;
  for (const auto& e : career.events) {
    if (e.frame == 4) {
      s << "3 click Canvas/mainMenu/GiftButton\n"
           "4 click Canvas/GiftPanel/Dialog/CollectGift(1)\n"
           "5 click Canvas/MenuInfo/Dialog/Close\n"
           "6 dump collected.json\n";
    }
    s << (e.frame >= 4 ? e.frame + 4 : e.frame) << " " << e.source.substr(e.source.find(' ') + 1)
      << "\n";
  }
  s << "500 click Canvas/LevelsMenu/MainMenuPress\n"
       "502 dump back.json\n"
       "502 clock +3000\n"
       "503 dump ready.json\n"
       "504 click Canvas/mainMenu/GiftButton\n"
       "505 click Canvas/GiftPanel/Dialog/CollectGift(1)\n";
  return s.str();
}

}  // namespace

TEST(GiftLoop, CollectPlayComeBackWaitCollectFromAScript) {
  TempFolder tmp;
  const fs::path dir = tmp.path();
  { std::ofstream(dir / "loop.txt") << giftLoopScript(); }
  eng::log::setQuiet(true);
  const std::vector<std::string> args = {
      // Not --strict: the replay's taps on a hidden CUT button are meant to do nothing.
      "--headless",
      "--frames",
      "510",
      "--seed",
      "7",
      "--clock",
      "2026-12-24T10:00:00",
      "--store",
      (dir / "p.db").string(),
      "--script",
      (dir / "loop.txt").string(),
      "--dump",
      (dir / "end.json").string()};
  std::string err;
  ASSERT_EQ(gameruns::run(args, err), 0) << err;
  eng::log::setQuiet(false);

  auto dump = [&dir](const std::string& name) { return gameruns::dump(dir / name); };
  auto gift = [](const testjson::Value& d, const std::string& part) {
    const testjson::Value* o = testjson::objectAt(d, "Canvas/mainMenu/GiftButton" + part);
    EXPECT_NE(o, nullptr) << part;
    return o ? *o : testjson::Value{};
  };

  const testjson::Value collected = dump("collected.json");
  EXPECT_EQ(collected["store"]["ints"]["Spin"].n, 1);
  EXPECT_EQ(collected["store"]["ints"]["Score"].n, 1000);
  EXPECT_EQ(collected["store"]["ints"]["Gems"].n, 30);
  EXPECT_FALSE(gift(collected, "")["interactable"].b);
  EXPECT_EQ(gift(collected, "/RewardTimerText")["text"].s, "0h 50m : 00s");

  // Back from the won level: the menu reloaded, and the same 50 minutes count on.
  const testjson::Value back = dump("back.json");
  EXPECT_EQ(back["scene"]["index"].n, kites::kMenuScene);
  EXPECT_EQ(back["store"]["ints"]["UnlockedLevel"].n, 1);
  EXPECT_FALSE(gift(back, "")["interactable"].b);
  const std::string left = gift(back, "/RewardTimerText")["text"].s;
  EXPECT_EQ(left.rfind("0h 49m : ", 0), 0u) << left;

  const testjson::Value ready = dump("ready.json");
  EXPECT_TRUE(gift(ready, "")["interactable"].b);
  EXPECT_TRUE(gift(ready, "/RewardAvailImg")["active"].b);

  const testjson::Value end = dump("end.json");
  EXPECT_EQ(end["store"]["ints"]["Spin"].n, 2);
  EXPECT_EQ(end["store"]["ints"]["Gems"].n, 60);
  EXPECT_EQ(end["store"]["ints"]["Score"].n, 2010);  // two gifts and the cut kite
  EXPECT_FALSE(gift(end, "")["interactable"].b);
}
