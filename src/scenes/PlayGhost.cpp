// A shared match's kite, flown again on its recorded path when the player flies against
// it: only when a GhostFlight waits, so every other match is built as it always was.
#include "frontend/WatchControls.h"
#include "match/GhostKite.h"
#include "platform/Engine.h"
#include "platform/render/Renderers.h"
#include "platform/ui/Phrases.h"
#include "platform/ui/Translations.h"
#include "platform/ui/Widgets.h"
#include "progress/DailySky.h"
#include "progress/Prefs.h"
#include "scenes/Content.h"
#include "scenes/Palette.h"
#include "scenes/PlayScene.h"
#include "scenes/PlayWorldLayout.h"
#include "scenes/UiBuild.h"

namespace kites {

void buildPlayGhost(eng::Engine& e, PlaySceneParts& parts) {
  const GhostFlight* flight = e.findObjectOfType<GhostFlight>();
  // The daily sky says so under the clock, with its day; a watched match has its
  // sharer's name there instead.
  if (const int32_t day = prefs::getInt(prefs::key::kDailySkyDay);
      !flight && day != 0 && parts.canvas && !e.findObjectOfType<WatchControls>())
    ui::label(e, parts.canvas, "DailyName",
              eng::fillMarks(eng::Translations::getOr("play_daily_name", "Daily sky {0}"),
                             {daily::dateText(day)}),
              {390, 118}, {640, 36}, 26, eng::Align::kCenter, palette::kGold);
  if (!flight) return;
  constexpr float kKiteSize = 4.5f;  // as the player's kite
  eng::GameObject* kite = e.create("GhostKite");
  kite->setLayer(world::kOpponentLayer);
  eng::GameObject* picture = e.create("Kite Picture", kite);
  picture->transform().setLocalRotation(eng::angleAxis(180, eng::kUp));
  auto& sprite = picture->add<eng::SpriteRenderer>();
  const auto& kites = content::kitePictures();
  const size_t i =
      flight->kitePicture >= 0 && static_cast<size_t>(flight->kitePicture) < kites.size()
          ? static_cast<size_t>(flight->kitePicture)
          : 0;
  sprite.picture = kites[i];
  sprite.size = {kKiteSize, kKiteSize};
  kite->add<GhostKite>().flight = flight;
  // Whose flight it is, under the clock.
  if (parts.canvas)
    ui::label(
        e, parts.canvas, "GhostName",
        eng::fillMarks(eng::Translations::getOr("play_ghost_name", "{0}'s flight"), {flight->name}),
        {390, 118}, {640, 36}, 26, eng::Align::kCenter, palette::kGold);
}

}  // namespace kites
