// The shipped shop replay end to end through the runner: coins buy kite 1, gems buy
// spins, the seeded wheel pays, and the next career level flies kite 1 on the thread
// the wheel gave, with that thread's health.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../app/MiniJson.h"
#include "app/App.h"
#include "match/PlayerHealth.h"
#include "platform/Log.h"
#include "scenes/Scenes.h"
#include "support/ReadFile.h"

namespace fs = std::filesystem;

namespace {}  // namespace

TEST(ShopLoop, CoinsBuyAKiteGemsBuySpinsAndTheMatchFliesThem) {
  const fs::path script = fs::path(KITES_REPO_DIR) / "replays" / "shop_loop.txt";
  const fs::path dir = fs::temp_directory_path() / ("kites_shoploop_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  eng::log::setQuiet(true);

  // The flags the replay was recorded with are on its first line.
  std::istringstream first(readFile(script));
  std::string line, word;
  std::getline(first, line);
  std::istringstream words(line.substr(1));
  std::vector<std::string> args;
  while (words >> word) args.push_back(word);
  for (const std::string& a : {std::string("--headless"), std::string("--strict"),
                               std::string("--frames"), std::string("1660"), std::string("--store"),
                               (dir / "p.db").string(), std::string("--script"), script.string(),
                               std::string("--dump"), (dir / "end.json").string()})
    args.push_back(a);
  std::ostringstream out, err;
  ASSERT_EQ(kites::app::runApp(args, kites::registerScenes, out, err), 0) << err.str();
  eng::log::setQuiet(false);
  std::string why;
  auto d = testjson::parse(readFile(dir / "end.json"), &why);
  ASSERT_TRUE(d) << why;
  fs::remove_all(dir);

  EXPECT_EQ((*d)["scene"]["index"].n, kites::kPlayScene);
  const auto& ints = (*d)["store"]["ints"];
  EXPECT_EQ(ints["Gems"].n, 0);
  EXPECT_EQ(ints["Kite1"].n, 1);
  EXPECT_EQ(ints["KiteTexture"].n, 1);
  // This seed's wheel: a spin back, thread 1, 200 coins, 100 coins.
  EXPECT_EQ(ints["Spin"].n, 0);
  EXPECT_EQ(ints["SpinWheelCollected"].n, 4);
  EXPECT_EQ(ints["Threads1"].n, 1);
  EXPECT_EQ(ints["ThreadTexture"].n, 1);
  EXPECT_EQ(ints["Score"].n, 2000 - 300 + 200 + 100);

  const testjson::Value* kite = testjson::objectAt(*d, "PlayerKite/Kite Picture");
  ASSERT_NE(kite, nullptr);
  EXPECT_EQ((*kite)["picture"].s, "kite_1");
  const testjson::Value* tail = testjson::objectAt(*d, "PlayerKite/Kite Picture/Red Tail");
  ASSERT_NE(tail, nullptr);
  EXPECT_TRUE((*tail)["active"].b);
  const testjson::Value* health = testjson::objectAt(*d, "Canvas/healthSlider");
  ASSERT_NE(health, nullptr);
  const auto [lo, hi] = PlayerHealth::healthRange(1);
  EXPECT_GE((*health)["value"].n, lo);
  EXPECT_LT((*health)["value"].n, hi);
}
