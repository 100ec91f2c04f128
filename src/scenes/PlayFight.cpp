// The fight around the world: the player's string and reel, the cut button and health
// bar, the crash zones, the falling kite every cut leaves, the timed match's result
// panel and emoji chat, the camera followers and the birds.
#include <array>
#include <string>
#include <vector>

#include "match/BirdFly.h"
#include "match/CameraAspect.h"
#include "match/CaughtKiteRope.h"
#include "match/CrashForecast.h"
#include "match/CutKiteFall.h"
#include "match/DestroyCutKite.h"
#include "match/EnemyRope.h"
#include "match/FollowTargetCamera.h"
#include "match/HelicopterController.h"
#include "match/HudLock.h"
#include "match/KiteFollow.h"
#include "match/PlayerHealth.h"
#include "match/PlayerRope.h"
#include "match/SPGameManager.h"
#include "match/WinResults.h"
#include "match/chat.h"
#include "match/destroyClone.h"
#include "platform/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderers.h"
#include "platform/ui/Widgets.h"
#include "scenes/Content.h"
#include "scenes/Languages.h"
#include "scenes/Palette.h"
#include "scenes/PlayRealFight.h"
#include "scenes/PlayReplayButton.h"
#include "scenes/PlayScene.h"
#include "scenes/PlayWorldLayout.h"
#include "scenes/Shapes.h"
#include "scenes/UiBuild.h"

namespace kites {

namespace {

using eng::Align;
using eng::Color;
using eng::GameObject;
using eng::Vec3;

constexpr float kKiteSize = 4.5f;  // as the world draws the opponents
using palette::kGold;
using palette::kGreen;
using palette::kRed;

// A static trigger box tagged "Finish": a kite that stays inside 3 s crashes.
GameObject* crashZone(eng::Engine& e, GameObject* parent, const std::string& name, Vec3 lo,
                      Vec3 hi) {
  GameObject* zone = e.create(name, parent);
  zone->setTag(PlayerRope::kCrashTag);
  zone->setLayer(world::kCrashLayer);
  zone->transform().setPosition((lo + hi) / 2.0f);
  auto& box = zone->add<eng::BoxCollider>();
  box.size = hi - lo;
  box.isTrigger = true;
  return zone;
}

// Among the rooftops, and out at the sides where the string would no longer hold the
// kite. They stop short of the walls and of each other, so that no two statics touch,
// and below the flyer's hands, so that the string leaving them never counts.
void buildCrashZones(eng::Engine& e, PlaySceneParts& parts) {
  e.physics().setLayersMeet(world::kOpponentLayer, world::kCrashLayer, false);
  GameObject* zones = e.create("Crash Zones");
  const float front = world::kWallFrontZ + 0.5f, back = world::kWallBackZ + 12;
  const float left = world::kWallLeftX + 0.5f, right = world::kWallRightX - 0.5f;
  const float roofs = world::kPlayerRoofY - 1;  // a kite's box this low is among the houses
  const float sideFrom = 31;                    // past the longest string from the anchor
  parts.crashZones = {
      crashZone(e, zones, "Too Low", {left, -10, front}, {right, roofs, back}),
      crashZone(e, zones, "Too Far Left", {left, roofs + 0.5f, front},
                {-sideFrom, world::kWallTopY - 0.5f, back}),
      crashZone(e, zones, "Too Far Right", {sideFrom, roofs + 0.5f, front},
                {right, world::kWallTopY - 0.5f, back}),
  };
}

// The falling kite a cut leaves: it drops under gravity, slowed like paper, with a
// trigger that meets the player's string, and a short string hanging from its bridle.
eng::Template fallingKite(eng::MaterialRef threadLook) {
  eng::Template t;
  t.name = "Cut Kite";
  t.build = [threadLook](eng::Engine& e) {
    GameObject* root = e.create("Cut Kite");
    // First child: the picture, given the cut kite's own when the copy is made.
    GameObject* picture = e.create("Kite Picture", root);
    auto& sprite = picture->add<eng::SpriteRenderer>();
    sprite.size = {kKiteSize, kKiteSize};
    auto& body = root->add<eng::RigidBody>();
    body.mass = 0.2f;
    body.useGravity = false;
    // As deep as it is wide: a tumbling kite meets a string that passes a little in
    // front of or behind its picture.
    auto& box = root->add<eng::BoxCollider>();
    box.size = {kKiteSize * 0.8f, kKiteSize * 0.8f, kKiteSize * 0.7f};
    box.isTrigger = true;
    root->add<DestroyCutKite>();
    root->add<CutKiteFall>().flutter = 14;

    GameObject* bridle = e.create("Bridle", root);
    bridle->transform().setLocalPosition({0, -1.4f, 0});
    std::vector<GameObject*> ends;
    const std::array<Vec3, 2> tails = {Vec3{0.5f, -4.2f, 0}, Vec3{-0.4f, -3.7f, 0.3f}};
    for (size_t i = 0; i < tails.size(); ++i) {
      GameObject* end = e.create("String End " + std::to_string(i), root);
      end->transform().setLocalPosition(tails[i]);
      ends.push_back(end);
    }
    GameObject* hanging = e.create("Hanging String", root);
    auto& rope = hanging->add<CaughtKiteRope>();
    rope.lineMat = threadLook;
    rope.mainPoint = bridle;
    rope.points = ends;
    hanging->add<destroyClone>();
    return root;
  };
  return t;
}

void buildString(eng::Engine& e, PlaySceneParts& parts, PlayerRope& rope) {
  auto* heli = parts.playerKite->get<HelicopterController>();
  GameObject* anchor = heli && heli->RopePoint ? &heli->RopePoint->gameObject() : nullptr;
  if (!anchor) {
    anchor = e.create("RopePoint");
    anchor->transform().setPosition(world::kPlayerAnchor);
  }
  for (const auto& picture : content::threadPictures())
    rope.ThreadMaterial.push_back(eng::makeMaterial(picture.name, Color::rgb(0xffffff), picture));

  // The reel in the flyer's hands: wood, and the thread wound on it.
  GameObject* reel = e.create("Firki", anchor);
  reel->transform().setLocalPosition({0.35f, -0.1f, -0.2f});
  reel->transform().setLocalScale({0.5f, 0.5f, 0.5f});
  auto& reelLook = reel->add<eng::MeshRenderer>();
  reelLook.mesh = shapes::reel();
  reelLook.materials = {eng::makeMaterial("reel wood", palette::kReelWood),
                        eng::makeMaterial("reel thread", Color::rgb(0xffffff), {"reel"})};
  rope.FirkiMat = &reelLook;

  // Two strands from the hands: the string, and the slack from the reel beside it.
  GameObject* hands = e.create("String Start 0", anchor);
  GameObject* slack = e.create("String Start 1", reel);
  rope.points = {hands, slack};
  rope.radius = 0.06f;
}

void buildFightHud(eng::Engine& e, PlaySceneParts& parts, PlayerRope& rope, PlayerHealth& health) {
  GameObject* canvas = parts.canvas;
  auto& bar = ui::slider(e, canvas, "healthSlider", {390, 664}, {500, 30}, 0, 1, 1);
  bar.interactable = false;
  bar.fill = kGreen;
  health.healthSlider = &bar;
  health.fullColor = kGreen;
  health.lowColor = kRed;
  GameObject* low = ui::node(e, canvas, "HealthLow", false);
  ui::image(e, low, "Sign", {"icon_warning"}, {332, 652}, {52, 52}).touchable = false;
  keyed(ui::label(e, low, "Text", "LOW", {398, 664}, {120, 30}, 24, Align::kLeft, palette::kText),
        "play_health_low");
  health.lowMark = low;

  eng::Ref<PlayerRope> ref(&rope);
  auto& cut = keyed(ui::button(
                        e, canvas, "CutButton", "CUT", {1040, 470}, {210, 210},
                        [ref] {
                          if (PlayerRope* r = ref.get()) r->CutButton();
                        },
                        kRed),
                    "play_cut");
  cut.anchor = eng::Anchor::kBottomRight;  // under the right thumb, as the fly button
  cut.onPress.subscribe([ref] {
    if (PlayerRope* r = ref.get()) r->CutPress(true);
  });
  cut.onRelease.subscribe([ref] {
    if (PlayerRope* r = ref.get()) r->CutPress(false);
  });
  cut.picture = {"cut_button"};
  cut.fontSize = 44;
  cut.hotkey = "space";
  // Taps left, over the scissors.
  rope.TapsText = &ui::label(e, &cut.gameObject(), "TapsText", "6 of 6 left", {0, -44}, {210, 40},
                             28, Align::kCenter, kGold);
  cut.gameObject().setActive(false);
  rope.PeachButton = &cut.gameObject();
  parts.cutButton = &cut;
  if (auto* lock = canvas->get<HudLock>()) lock->controls.push_back(&cut);

  // Red edges and a word while the kite is in a crash zone, before its 3 s are up.
  auto& warn = ui::panel(e, canvas, "CrashWarning", {0, 0}, {eng::kCanvasWidth, eng::kCanvasHeight},
                         palette::kClear, false);
  const Color edge = palette::kCrashEdge;
  ui::panel(e, &warn.gameObject(), "Top", {0, 0}, {eng::kCanvasWidth, 18}, edge);
  ui::panel(e, &warn.gameObject(), "Bottom", {0, eng::kCanvasHeight - 18}, {eng::kCanvasWidth, 18},
            edge);
  ui::panel(e, &warn.gameObject(), "Left", {0, 18}, {18, eng::kCanvasHeight - 36}, edge);
  ui::panel(e, &warn.gameObject(), "Right", {eng::kCanvasWidth - 18, 18},
            {18, eng::kCanvasHeight - 36}, edge);
  keyed(ui::label(e, &warn.gameObject(), "Text", "Fly clear or you crash!", {340, 410}, {600, 60},
                  44, Align::kCenter, palette::kWarnText),
        "play_fly_clear_or_you_crash");
  rope.CrashHint = &ui::label(e, &warn.gameObject(), "Hint", "", {290, 470}, {700, 50}, 34,
                              Align::kCenter, palette::kText);
  rope.CrashWarning = &warn.gameObject();

  for (eng::Button* b : {parts.moveButton, parts.dheelButton, parts.kheenchButton})
    if (b) rope.MoveButtons.push_back(&b->gameObject());

  auto& collected =
      ui::panel(e, canvas, "KiteCollectedPanel", {440, 320}, {400, 80}, palette::kPanel, false);
  keyed(ui::label(e, &collected.gameObject(), "Text", "Kite collected!", {0, 10}, {400, 60}, 40,
                  Align::kCenter, kGold),
        "play_kite_collected");
  rope.KiteCollectedPanel = &collected.gameObject();
}

// A bright ring where the player's string meets the opponent's, while they are locked.
GameObject* buildCrossingMark(eng::Engine& e) {
  GameObject* mark = e.create("Crossing Mark");
  auto& sprite = mark->add<eng::SpriteRenderer>();
  sprite.picture = {"cross_mark"};
  sprite.size = {3.2f, 3.2f};
  mark->setActive(false);
  return mark;
}

// The emoji picker of the timed match and the two bubbles under the score panel.
chat& buildChat(eng::Engine& e, PlaySceneParts& parts) {
  GameObject* canvas = parts.canvas;
  GameObject* holder = ui::node(e, canvas, "Chat");
  auto& c = holder->add<chat>();
  c.Imojies = content::emojis();
  auto bubble = [&](const std::string& name, float x) {
    auto& img = ui::image(e, canvas, name, {}, {x, 124}, {96, 96});
    img.gameObject().setActive(false);
    return &img;
  };
  // Under the two avatars of the score panel.
  c.imojiToShow = bubble("imojiToShow", 398);
  c.OpImojiToShow = bubble("OpImojiToShow", 934);

  auto& box = ui::panel(e, canvas, "ChatBox", {800, 210}, {460, 250}, palette::kPanel, false);
  c.chatBox = &box.gameObject();
  eng::Ref<chat> ref(&c);
  const auto& pictures = content::emojis();
  for (size_t i = 0; i < pictures.size(); ++i) {
    const float x = 20 + 110.0f * static_cast<float>(i % 4), y = 20 + 110.0f * (i / 4);
    auto& b = ui::button(e, &box.gameObject(), "showImoji(" + std::to_string(i) + ")", "", {x, y},
                         {100, 100}, {}, palette::kButtonAlt);
    eng::Image* face = &ui::image(e, &b.gameObject(), "Imoji", pictures[i], {10, 10}, {80, 80});
    b.onClick.subscribe([ref, face] {
      if (chat* ch = ref.get()) ch->showImoji(face);
    });
  }
  if (parts.manager && parts.manager->ChatButton) {
    SPGameManager* m = parts.manager;
    GameObject* picker = c.chatBox;
    if (auto* b = m->ChatButton->get<eng::Button>())
      b->onClick.subscribe([m, picker] { m->chatBox(picker); });
  }
  return c;
}

// The timed match's result: avatars, names, who won, and the two ways on.
void buildResultPanel(eng::Engine& e, PlaySceneParts& parts) {
  SPGameManager* m = parts.manager;
  GameObject* panel = m ? m->OnlineWinPanel : nullptr;
  if (!panel) return;
  constexpr float w = 760;
  keyed(ui::label(e, panel, "Title", "Time's up!", {0, 20}, {w, 70}, 56, Align::kCenter, kGold),
        "play_time_s_up");
  auto& r = panel->add<WinResults>();
  r.manager = m;
  r.playerImg = &ui::image(e, panel, "playerImg", {}, {115, 90}, {150, 150});
  r.OpImg = &ui::image(e, panel, "OpImg", {}, {495, 90}, {150, 150});
  ui::label(e, panel, "Versus", "vs", {330, 130}, {100, 60}, 44);
  r.PlayerName = &ui::label(e, panel, "PlayerName", "", {40, 242}, {300, 48}, 32);
  r.OpName = &ui::label(e, panel, "OpName", "", {420, 242}, {300, 48}, 32);
  auto outcome = [&](const std::string& name, const std::string& text, const std::string& key,
                     Color color) {
    GameObject* o =
        &keyed(ui::label(e, panel, name, text, {0, 292}, {w, 64}, 50, Align::kCenter, color), key)
             .gameObject();
    o->setActive(false);
    return o;
  };
  r.ScoreText =
      &ui::label(e, panel, "ScoreText", "0 : 0", {280, 190}, {200, 56}, 44, Align::kCenter, kGold);
  r.CoinsText = &ui::label(e, panel, "CoinsText", "Coins earned: 0", {0, 356}, {w, 40}, 28,
                           Align::kCenter, kGold);
  r.DailyText = &ui::label(e, panel, "DailyText", "", {0, 356}, {w, 40}, 26, Align::kCenter, kGold);
  r.DailyText->gameObject().setActive(false);
  r.GhostText = &ui::label(e, panel, "GhostText", "", {0, 356}, {w, 40}, 26, Align::kCenter, kGold);
  r.GhostText->gameObject().setActive(false);
  addShareButton(e, panel);
  r.PlayerWinImg = outcome("PlayerWinImg", "You win!", "play_you_win", kGreen);
  r.OpponenWinImg = outcome("OpponenWinImg", "You lose!", "play_you_lose", kRed);
  r.MatchTieText = outcome("MatchTieText", "It's a tie!", "play_tie", palette::kText);
  WinResults* results = &r;
  keyed(ui::button(
            e, panel, "ReMatch", "Rematch", {110, 404}, {250, 88},
            [results] { results->ReMatch(); }, kGreen),
        "play_rematch")
      .fontSize = 36;
  keyed(ui::button(
            e, panel, "MainMenu", "Menu", {400, 404}, {250, 88}, [results] { results->MainMenu(); },
            palette::kButtonAlt),
        "play_menu")
      .fontSize = 36;
}

// Sees the crash zones coming, from the kite's turn about its anchor.
void buildForecast(PlaySceneParts& parts, PlayerRope& rope) {
  auto* heli = parts.playerKite->get<HelicopterController>();
  auto& forecast = parts.playerKite->add<CrashForecast>();
  forecast.anchor = heli ? heli->RopePoint : nullptr;
  for (GameObject* zone : parts.crashZones) {
    const Vec3 c = zone->transform().position(), half = zone->get<eng::BoxCollider>()->size / 2.0f;
    forecast.zones.push_back({c - half, c + half});
  }
  rope.forecast = &forecast;
}

void buildFollowers(PlaySceneParts& parts) {
  if (parts.cameras.empty()) return;
  GameObject* kite = parts.playerKite;
  if (GameObject* main = parts.cameras[0]) {
    main->add<CameraAspect>();
    // Turns gently after the kite; the anchor stays in view below.
    auto& look = main->add<FollowTargetCamera>();
    look.TargetObject = kite;
    look.RotationSpeed = 1.5f;
  }
  if (parts.cameras.size() >= 3 && parts.cameras[1] && parts.cameras[2]) {
    // The alternative view rides with the kite and keeps facing it.
    auto& ride = parts.cameras[2]->add<KiteFollow>();
    ride.myKite = kite;
    auto& face = parts.cameras[1]->add<FollowTargetCamera>();
    face.TargetObject = kite;
  }
}

void buildBirds(eng::Engine& e) {
  struct Flock {
    Vec3 centre;
    float radius, speed;
  };
  const std::array<Flock, 3> flocks = {
      {{{-16, 40, 16}, 7, 28}, {{18, 44, 18}, 9, -22}, {{2, 47, 22}, 5, 35}}};
  GameObject* birds = e.create("Birds");
  for (size_t i = 0; i < flocks.size(); ++i) {
    const std::string n = std::to_string(i);
    GameObject* centre = e.create("Bird Circle " + n, birds);
    centre->transform().setPosition(flocks[i].centre);
    GameObject* bird = e.create("Bird " + n, birds);
    bird->transform().setPosition(flocks[i].centre + Vec3(flocks[i].radius, 0, 0));
    auto& sprite = bird->add<eng::SpriteRenderer>();
    sprite.picture = {"bird"};
    sprite.size = {2.2f, 1.2f};
    auto& fly = bird->add<BirdFly>();
    fly.speed = flocks[i].speed;
    fly.RopePoint = centre;
  }
}

}  // namespace

void buildPlayFight(eng::Engine& engine, PlaySceneParts& parts) {
  if (!parts.playerKite || !parts.canvas) return;
  GameObject* kite = parts.playerKite;
  auto& health = kite->add<PlayerHealth>();
  auto& rope = kite->add<PlayerRope>();
  rope.GmScript = parts.manager;
  // The first catch of a match is worth 10 coins; later ones only show the notice.
  rope.CaughtKiteNumbers = 1;
  if (auto* heli = kite->get<HelicopterController>()) heli->setRopeScript(&rope);

  buildString(engine, parts, rope);
  buildFightHud(engine, parts, rope, health);
  rope.chatScript = &buildChat(engine, parts);
  rope.CrossingMark = buildCrossingMark(engine);
  buildResultPanel(engine, parts);
  buildCrashZones(engine, parts);
  buildForecast(parts, rope);

  const auto& threads = content::threadPictures();
  for (size_t i = 0; i < parts.enemyKites.size(); ++i) {
    auto* enemy = parts.enemyKites[i] ? parts.enemyKites[i]->get<EnemyRope>() : nullptr;
    if (!enemy) continue;
    const auto& thread = threads[i % threads.size()];
    enemy->CuttedKitePrefab =
        fallingKite(eng::makeMaterial(thread.name, Color::rgb(0xffffff), thread));
  }
  buildFollowers(parts);
  buildBirds(engine);
  buildRealFight(engine, parts);
}

}  // namespace kites
