// Stand-in interface until the match manager lands.
#include "platform/Engine.h"
#include "scenes/PlayScene.h"
#include "scenes/UiBuild.h"

namespace kites {

void buildPlayHud(eng::Engine& engine, PlaySceneParts& parts) {
  parts.canvas = ui::node(engine, nullptr, "Canvas");
  ui::label(engine, parts.canvas, "Title", "Match", {540, 20}, {200, 50});
}

}  // namespace kites
