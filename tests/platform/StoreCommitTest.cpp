// A frame that changes the store commits it soon after, without a scene load or a
// flush call, and no more often than a few times a second.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Engine.h"
#include "platform/store/ProgressStore.h"
#include "support/StorePeek.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

// Counts its frames into the store: each frame is a change.
class Counter : public Component {
 public:
  void onUpdate() override {
    ProgressStore& s = gameObject().engine().store();
    s.setInt("frames", s.getInt("frames") + 1);
  }
};

int32_t onDisk(const std::string& path) {
  auto reader = peekStore(path);
  return reader->getInt("frames", -1);
}

}  // namespace

TEST(StoreCommit, AFrameThatChangedAValueReachesTheFileWithinAQuarterSecond) {
  TempFolder tmp;
  const std::string path = (tmp / "store" / "progress.db").string();
  {
    Engine e;
    int64_t wall = 0;  // a wall clock that moves 1/60 s a frame, as a 60 Hz window's does
    e.wallClockNs = [&wall] { return wall; };
    e.inputPump = [&wall](Engine&) { wall += 16'666'667; };
    ASSERT_TRUE(e.store().open(path));
    e.addScene("s", [](Engine& en) { en.create("counter")->add<Counter>(); });
    e.loadSceneNow(0);

    e.runFrame();  // nothing committed yet: the first change goes at once
    EXPECT_EQ(onDisk(path), 1);
    for (int f = 2; f <= 15; ++f) {
      e.runFrame();
      EXPECT_EQ(onDisk(path), 1) << "frame " << f << " is within 0.25 s of the last commit";
    }
    e.runFrame();  // frame 16: 15 frames = 0.25 s later
    EXPECT_EQ(onDisk(path), 16);
  }
}
