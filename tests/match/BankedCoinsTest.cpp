// The coins of a won level are in the store while its result panel is up, plain and
// after the double-coins video: a close there (the run ends) or a kill (nothing more is
// written) loses none, and the next start neither loses nor banks them again.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayScript.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/store/ProgressStore.h"
#include "scenes/Scenes.h"
#include "support/GameRuns.h"
#include "support/MiniJson.h"
#include "support/ReadFile.h"
#include "support/StorePeek.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

const fs::path kScript = gameruns::kReplays / "rewards" / "double_coins.txt";

struct Row {
  const char* what;
  int frames;         // the run ends here, on the panel
  const char* panel;  // what is up at that frame
  int coins;
};
// The level pays 10; the video is asked for at frame 355 and has closed by 590.
const Row kRows[] = {{"the result panel", 350, "Canvas/PlayResultPanel", 10},
                     {"after the double-coins video", 590, "Canvas/GameCompleteMenu", 20}};

class BankedCoins : public ::testing::Test {
 protected:
  void SetUp() override { eng::log::setQuiet(true); }
  void TearDown() override { eng::log::setQuiet(false); }
  std::string store(const std::string& name) const { return (dir_ / (name + ".db")).string(); }

  // One headless run on `db`; returns its last state.
  testjson::Value run(const std::string& db, std::vector<std::string> extra) {
    std::vector<std::string> args = {
        "--headless", "--seed", "7", "--store", db, "--dump", (dir_ / "end.json").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::string err;
    EXPECT_EQ(gameruns::run(args, err), 0) << err;
    return gameruns::dump(dir_ / "end.json");
  }

  TempFolder tmp_;
  const fs::path dir_ = tmp_.path();
};

}  // namespace

TEST_F(BankedCoins, AClosedRunOnTheResultLeavesItsCoinsForTheNextStart) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    const std::string db = store(std::to_string(row.frames));
    testjson::Value last =
        run(db, {"--frames", std::to_string(row.frames), "--script", kScript.string()});
    const testjson::Value* panel = testjson::objectAt(last, row.panel);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE((*panel)["active"].b) << "the run ends on the panel";
    {
      auto onDisk = peekStore(db);  // what the next launch finds
      EXPECT_EQ(onDisk->getInt("Score"), row.coins);
    }
    testjson::Value next = run(db, {"--frames", "60"});
    EXPECT_EQ(next["scene"]["index"].n, kites::kMenuScene);
    EXPECT_EQ(next["store"]["ints"]["Score"].n, row.coins) << "not banked again";
  }
}

// Played in this process and read from the file while the game still runs: what a
// kill at that frame would leave behind.
TEST_F(BankedCoins, AKillOnTheResultLosesNone) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    kites::app::ReplayScript script;
    std::string error;
    ASSERT_TRUE(kites::app::parseReplayScript(readFile(kScript), "double_coins.txt", script, error))
        << error;
    kites::app::ReplayPlayer player(std::move(script), {});
    const std::string db = store("kill" + std::to_string(row.frames));
    eng::Engine e;
    ASSERT_TRUE(e.store().open(db));
    kites::registerScenes(e);
    e.random().seed(7);
    e.loadSceneNow(kites::kMenuScene);
    int64_t frame = 0;
    e.inputPump = [&](eng::Engine& en) { player.runFrame(en, frame); };
    for (; frame < row.frames; ++frame) e.runFrame();
    e.inputPump = nullptr;
    eng::GameObject* panel = e.findByPath(row.panel);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->activeInHierarchy());
    auto onDisk = peekStore(db);
    EXPECT_EQ(onDisk->getInt("Score"), row.coins);
  }
}
