// The shipped shop replay end to end through the runner: coins buy kite 1, gems buy
// spins, the seeded wheel pays, and the next career level flies kite 1 on the thread
// the wheel gave, with that thread's health.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "match/PlayerHealth.h"
#include "platform/Log.h"
#include "scenes/Scenes.h"
#include "support/GameRuns.h"
#include "support/MiniJson.h"
#include "support/ReadFile.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {}  // namespace

TEST(ShopLoop, CoinsBuyAKiteGemsBuySpinsAndTheMatchFliesThem) {
  const fs::path script = gameruns::kReplays / "shop_loop.txt";
  TempFolder tmp;
  const fs::path dir = tmp.path();
  eng::log::setQuiet(true);

  std::vector<std::string> args = gameruns::recordedFlags(script);
  for (const std::string& a : {std::string("--headless"), std::string("--strict"),
                               std::string("--frames"), std::string("1660"), std::string("--store"),
                               (dir / "p.db").string(), std::string("--script"), script.string(),
                               std::string("--dump"), (dir / "end.json").string()})
    args.push_back(a);
  std::string err;
  ASSERT_EQ(gameruns::run(args, err), 0) << err;
  eng::log::setQuiet(false);
  const testjson::Value d = gameruns::dump(dir / "end.json");
  ASSERT_FALSE(HasFailure());

  EXPECT_EQ(d["scene"]["index"].n, kites::kPlayScene);
  const auto& ints = d["store"]["ints"];
  EXPECT_EQ(ints["Gems"].n, 0);
  EXPECT_EQ(ints["Kite1"].n, 1);
  EXPECT_EQ(ints["KiteTexture"].n, 1);
  // This seed's wheel: a spin back, thread 1, 200 coins, 100 coins.
  EXPECT_EQ(ints["Spin"].n, 0);
  EXPECT_EQ(ints["SpinWheelCollected"].n, 4);
  EXPECT_EQ(ints["Threads1"].n, 1);
  EXPECT_EQ(ints["ThreadTexture"].n, 1);
  EXPECT_EQ(ints["Score"].n, 2000 - 300 + 200 + 100);

  const testjson::Value* kite = testjson::objectAt(d, "PlayerKite/Kite Picture");
  ASSERT_NE(kite, nullptr);
  EXPECT_EQ((*kite)["picture"].s, "kite_1");
  const testjson::Value* tail = testjson::objectAt(d, "PlayerKite/Kite Picture/Red Tail");
  ASSERT_NE(tail, nullptr);
  EXPECT_TRUE((*tail)["active"].b);
  const testjson::Value* health = testjson::objectAt(d, "Canvas/healthSlider");
  ASSERT_NE(health, nullptr);
  const auto [lo, hi] = PlayerHealth::healthRange(1);
  EXPECT_GE((*health)["value"].n, lo);
  EXPECT_LT((*health)["value"].n, hi);
}
