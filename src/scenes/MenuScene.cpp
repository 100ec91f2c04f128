// Stand-in menu until the real one lands: a title and a play button.
#include "platform/Engine.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"

namespace kites {

void buildMenuScene(eng::Engine& engine) {
  auto* canvas = engine.create("Canvas");
  auto& title = engine.create("Title", canvas)->add<eng::Label>();
  title.text = "Kite Fight";
  title.pos = {440, 200};
  title.size = {400, 80};
  auto* playObj = engine.create("Play", canvas);
  auto& play = playObj->add<eng::Button>();
  play.caption = "Play";
  play.pos = {540, 400};
  play.size = {200, 70};
  play.onClick.subscribe([&engine] { engine.loadScene(kPlayScene); });
}

}  // namespace kites
