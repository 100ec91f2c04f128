// The save warning line, laid over the bottom edge of any scene's canvas.
#include "frontend/SaveWarning.h"
#include "scenes/Languages.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuild.h"

namespace kites {

void addSaveWarning(eng::Engine& engine) {
  eng::GameObject* canvas = engine.findByPath("Canvas");
  if (!canvas) return;
  // Below everything else on both scenes' layouts, so it covers no control.
  eng::GameObject* holder = ui::node(engine, canvas, "SaveWarning");
  auto& strip = ui::panel(engine, holder, "Text", {390, eng::kCanvasHeight - 24}, {500, 24},
                          eng::Color::rgb(0x8b0015, 0.9f));
  keyed(ui::label(engine, &strip.gameObject(), "Label", "Progress cannot be saved on this device",
                  {0, 0}, {500, 24}, 18),
        "save_warning");
  strip.gameObject().setActive(false);
  holder->add<SaveWarning>().message = &strip;
}

}  // namespace kites
