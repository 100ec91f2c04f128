// What guides a player through a match: the tag over their own kite, told apart from the
// opponents' at a glance and drawn over whatever hides it, with an arrow at the screen's
// edge while the kite is off it; the first level's steps; the tag on a falling kite.
#include <string>
#include <vector>

#include "match/CatchTag.h"
#include "match/CrashForecast.h"
#include "match/HelicopterController.h"
#include "match/KiteSight.h"
#include "match/PlayerRope.h"
#include "match/SPGameManager.h"
#include "match/TutorialSteps.h"
#include "platform/Engine.h"
#include "platform/Ref.h"
#include "platform/render/Renderers.h"
#include "platform/ui/Widgets.h"
#include "scenes/Languages.h"
#include "scenes/Palette.h"
#include "scenes/PlayScene.h"
#include "scenes/UiBuild.h"

namespace kites {

namespace {

using eng::Align;
using eng::GameObject;

// The views the match can show.
std::vector<eng::Camera*> views(const PlaySceneParts& parts) {
  std::vector<eng::Camera*> out;
  for (GameObject* o : parts.cameras)
    if (o)
      for (eng::Camera* c : o->getAll<eng::Camera>()) out.push_back(c);
  return out;
}

void buildKiteSight(eng::Engine& e, PlaySceneParts& parts) {
  GameObject* layer = parts.markers ? parts.markers : parts.canvas;
  auto& sight = parts.playerKite->add<KiteSight>();
  sight.kite = parts.playerKite;
  sight.cameras = views(parts);
  sight.occluders = parts.houses;
  eng::Ref<PlayerRope> rope(parts.playerKite->get<PlayerRope>());
  sight.quiet = [rope] { return rope && rope->isPeach; };

  auto& tag = ui::image(e, layer, "PlayerKiteTag", {"you_marker"}, {0, 0}, {120, 86});
  tag.touchable = false;
  auto& you = keyed(ui::label(e, &tag.gameObject(), "Text", "YOU", {0, 2}, {120, 46}, 30,
                              Align::kCenter, palette::kText),
                    "play_you");
  you.touchable = false;
  tag.gameObject().setActive(false);
  sight.tag = &tag;

  auto& arrow = ui::image(e, layer, "PlayerKiteArrow", {"edge_arrow"}, {0, 0}, {84, 84});
  arrow.touchable = false;
  arrow.gameObject().setActive(false);
  sight.edgeArrow = &arrow;
}

// What a falling kite is worth, over it while it falls.
void buildCatchTag(eng::Engine& e, PlaySceneParts& parts) {
  GameObject* layer = parts.markers ? parts.markers : parts.canvas;
  auto& catcher = e.create("Catch Tag")->add<CatchTag>();
  catcher.rope = parts.playerKite->get<PlayerRope>();
  catcher.cameras = views(parts);
  auto& tag = ui::image(e, layer, "CatchTag", {"catch_marker"}, {0, 0}, {110, 80});
  tag.touchable = false;
  auto& text = ui::label(e, &tag.gameObject(), "Text", "+10", {0, 2}, {110, 44}, 30, Align::kCenter,
                         palette::kText);
  text.touchable = false;
  tag.gameObject().setActive(false);
  catcher.tag = &tag;
  catcher.text = &text;
}

void buildTutorialSteps(eng::Engine& e, PlaySceneParts& parts) {
  SPGameManager* m = parts.manager;
  if (!m || !m->Tutorial) return;
  auto& steps = m->Tutorial->add<TutorialSteps>();
  steps.manager = m;
  steps.flight = parts.playerKite->get<HelicopterController>();
  steps.rope = parts.playerKite->get<PlayerRope>();
  steps.forecast = parts.playerKite->get<CrashForecast>();
  if (GameObject* text = m->Tutorial->child(0)) steps.text = text->get<eng::Label>();
  for (const char* name : {"MoveCheck", "Dheel", "Kheench", "CutButton", "CameraToggle"})
    if (GameObject* o = e.findByPath(std::string("Canvas/") + name))
      steps.controls.push_back(o->get<eng::Button>());
  auto& arrow = ui::image(e, m->Tutorial, "Pointer", {"edge_arrow"}, {0, 0}, {84, 84});
  arrow.touchable = false;
  arrow.gameObject().setActive(false);
  steps.pointer = &arrow;
}

}  // namespace

void buildPlayGuide(eng::Engine& engine, PlaySceneParts& parts) {
  if (!parts.playerKite || !parts.canvas) return;
  buildKiteSight(engine, parts);
  buildTutorialSteps(engine, parts);
  buildCatchTag(engine, parts);
}

}  // namespace kites
