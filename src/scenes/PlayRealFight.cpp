/*
 * Adds the wind and the string-against-string fight to a play scene that is already built. One
 * call makes the Wind object with its clouds, flag and on-screen text, then puts a RealFight on
 * the player's kite and hands it the rope, flight controller, wind and meter widgets it works
 * with. It reads the canvas, kites, cameras, flight buttons and manager from the shared scene
 * parts, so the steps that fill those must run first.
 */
#include "scenes/PlayRealFight.h"

#include <string>

#include "match/HelicopterController.h"
#include "match/PlayerRope.h"
#include "match/RealFight.h"
#include "match/SPGameManager.h"
#include "match/Wind.h"
#include "platform/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/render/Renderers.h"
#include "platform/ui/Widgets.h"
#include "progress/Prefs.h"
#include "scenes/Languages.h"
#include "scenes/Palette.h"
#include "scenes/PlayWorldLayout.h"
#include "scenes/RealFightSwitch.h"
#include "scenes/UiBuild.h"

namespace kites {

namespace {

using eng::Align;
using eng::Color;
using eng::GameObject;

}  // namespace

void buildRealFight(eng::Engine& e, PlaySceneParts& parts) {
  GameObject* canvas = parts.canvas;
  PlayerRope* rope = parts.playerKite ? parts.playerKite->get<PlayerRope>() : nullptr;
  // Leaves before anything is created, so a scene without a canvas or a player's rope gets no
  // wind, meter or switch. A rope found here also proves that playerKite is set, which the code
  // below relies on.
  if (!canvas || !rope) return;

  GameObject* windObject = e.create("Wind");
  auto& wind = windObject->add<Wind>();
  wind.viewCamera = parts.cameras.empty() ? nullptr : parts.cameras[0];
  wind.indicator = &ui::label(e, canvas, "WindIndicator", "", {1000, 116}, {260, 44}, 30,
                              Align::kCenter, palette::kGold);
  wind.indicator->outline = true;

  // Clouds high over the town, hidden unless the wind blows.
  wind.cloudCentre = world::kPlayerAnchor;
  for (int i = 0; i < 7; ++i) {
    GameObject* c = e.create("WindCloud" + std::to_string(i), windObject);
    // Spreads the clouds without a random source. x runs from -75 to 75 in steps of 25, and height
    // cycles through 34, 39 and 44. Since 5 and 7 share no factor, i * 5 % 7 gives 0, 5, 3, 1, 6,
    // 4, 2, so no two clouds share a depth: i = 1 lands at (-50, 39, 125) from the anchor.
    c->transform().setPosition(world::kPlayerAnchor +
                               eng::Vec3(-75 + 25 * i, 34 + 5 * (i % 3), -60 + 37 * (i * 5 % 7)));
    auto& sprite = c->add<eng::SpriteRenderer>();
    sprite.picture = {"cloud"};
    sprite.size = {18, 8};
    sprite.color = {1, 1, 1, 0.85f};
    wind.clouds.push_back(c);
  }
  // A flag on a pole at the edge of the player's roof.
  GameObject* pole = e.create("WindFlag", windObject);
  pole->transform().setPosition({2.2f, world::kPlayerRoofY, 1.5f});
  GameObject* stick = e.create("Pole", pole);
  stick->transform().setLocalPosition({0, 1.5f, 0});
  stick->transform().setLocalScale({0.08f, 3, 0.08f});
  auto& stickLook = stick->add<eng::MeshRenderer>();
  stickLook.materials = {eng::makeMaterial("flag_pole", palette::kFlagPole)};
  stickLook.castShadows = false;  // it turns with the wind: the shadow map holds still things
  GameObject* cloth = e.create("Cloth", pole);
  // The offset is half the cloth's 1.6 width, so turning the pole object swings the cloth around
  // the stick.
  cloth->transform().setLocalPosition({0.8f, 2.6f, 0});
  cloth->transform().setLocalScale({1.6f, 0.8f, 0.04f});
  auto& clothLook = cloth->add<eng::MeshRenderer>();
  clothLook.materials = {eng::makeMaterial("flag_cloth", palette::kFlagCloth)};
  clothLook.castShadows = false;
  wind.flag = pole;
  wind.flagCloth = cloth;
  // The assignment replaces the list, so the player's kite has to be added after it.
  wind.kites = parts.enemyKites;
  wind.kites.push_back(parts.playerKite);

  auto& fight = parts.playerKite->add<RealFight>();
  fight.rope = rope;
  fight.heli = parts.playerKite->get<HelicopterController>();
  fight.wind = &wind;
  // Found by path, so the health slider must already stand under Canvas.
  fight.healthBar = e.findByPath("Canvas/healthSlider");
  for (eng::Button* b : {parts.dheelButton, parts.kheenchButton})
    if (b) fight.fightButtons.push_back(&b->gameObject());
  rope->realFight = &fight;

  // Spans 410 to 1030 across, between the pull-in button ending at 390 and the fly button starting
  // at 1080.
  auto& meter =
      ui::panel(e, canvas, "TensionMeter", {410, 586}, {620, 124}, palette::kPanel, false);
  GameObject* m = &meter.gameObject();
  fight.meter = m;
  fight.opponentText = &ui::label(e, m, "Opponent", "Opponent waits", {0, 6}, {620, 40}, 30,
                                  Align::kCenter, palette::kGold);
  // Toward the left end the player's string goes, toward the right the opponent's.
  keyed(
      ui::label(e, m, "Lose", "LOSE", {10, 50}, {100, 30}, 24, Align::kCenter, palette::kWarnText),
      "fight_lose");
  keyed(ui::label(e, m, "Win", "WIN", {510, 50}, {100, 30}, 24, Align::kCenter, palette::kGreen),
        "fight_win");
  // Starts at 0.5, the even point between the two ends.
  auto& bar = ui::slider(e, m, "Tension", {120, 50}, {380, 30}, 0, 1, 0.5f);
  bar.interactable = false;
  bar.fill = palette::kGreen;
  fight.tensionBar = &bar;
  fight.edgeText = &ui::label(e, m, "Edge", "", {0, 86}, {620, 32}, 22);

  // Top left of the pause card, across from Save replay. The mode takes hold at the next
  // lock, and the wind with the next match.
  if (parts.manager && parts.manager->PauseMenu)
    addRealFightSwitch(e, parts.manager->PauseMenu, {12, 12}, {160, eng::kFingerUnits});
}

}  // namespace kites
