// Stand-in play scene until the match lands.
#include "platform/Engine.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"

namespace kites {

void buildPlayScene(eng::Engine& engine) {
  auto* canvas = engine.create("Canvas");
  auto& l = engine.create("Title", canvas)->add<eng::Label>();
  l.text = "Match";
}

}  // namespace kites
