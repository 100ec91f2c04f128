// The intro: a slow fly-over of the rooftop town with kites in the sky and the title,
// over the whole screen while the menu rests beneath; after 25 s, or on SKIP, it hands
// over to the play scene. Back leaves it for the menu.
#include <string>

#include "frontend/BackAndroid.h"
#include "frontend/CutSceneController.h"
#include "frontend/RichTextTranslator.h"
#include "match/BirdFly.h"
#include "match/FollowTargetCamera.h"
#include "platform/Engine.h"
#include "platform/render/Renderers.h"
#include "platform/ui/Widgets.h"
#include "progress/Prefs.h"
#include "scenes/Backdrop.h"
#include "scenes/Languages.h"
#include "scenes/MenuFront.h"
#include "scenes/Palette.h"
#include "scenes/UiBuild.h"

namespace kites {

namespace {

using eng::Align;
using eng::GameObject;
using eng::Vec3;

constexpr float kW = eng::kCanvasWidth;
constexpr float kH = eng::kCanvasHeight;

struct SkyKite {
  int picture;
  Vec3 centre;  // of its circle
  float radius, degreesPerSecond;
};

const SkyKite kSkyKites[] = {
    {0, {0, 24, 6}, 4, 40},    {3, {-13, 30, 12}, 3, -30}, {7, {14, 27, 10}, 4, 26},
    {12, {-25, 21, 4}, 3, 46}, {20, {25, 34, 14}, 4, -36}, {29, {4, 38, 18}, 5, 20},
};

}  // namespace

void buildMenuIntro(eng::Engine& engine, GameObject* canvas) {
  if (prefs::getInt(prefs::key::kMenuCutScene) != 1) return;

  GameObject* intro = engine.create("CutScene");
  backdrop::buildTown(engine)->transform().setParent(&intro->transform());

  // Each kite loops on a wheel that turns about the view's axis, so its face stays
  // towards the town's front while it circles.
  const eng::Quat wheelTurn = eng::lookRotation(eng::kUp, -eng::kForward);
  for (size_t i = 0; i < std::size(kSkyKites); ++i) {
    const SkyKite& k = kSkyKites[i];
    GameObject* wheel = engine.create("Kite Wheel " + std::to_string(i), intro);
    wheel->transform().setPositionAndRotation(k.centre, wheelTurn);
    auto& loop = wheel->add<BirdFly>();
    loop.RopePoint = wheel;
    loop.speed = k.degreesPerSecond;
    GameObject* kite = backdrop::buildKite(engine, "Sky Kite " + std::to_string(i), k.picture, 4);
    kite->transform().setParent(&wheel->transform(), false);
    kite->transform().setLocalPosition(glm::inverse(wheelTurn) * Vec3(k.radius, 0, 0));
    kite->transform().setLocalRotation(glm::inverse(wheelTurn));
  }

  // The camera trails a point that circles slowly in front of the kites, looking past it
  // at the sky over the middle of the town.
  GameObject* middle = engine.create("Town Middle", intro);
  middle->transform().setPosition({0, 26, 12});
  GameObject* path = engine.create("Camera Path", intro);
  path->transform().setPosition({0, 26, -12});
  path->transform().setRotation(eng::lookRotation(eng::kForward));
  auto& orbit = path->add<BirdFly>();
  orbit.RopePoint = middle;
  orbit.speed = 2.5f;
  GameObject* cam = engine.create("Intro Camera", intro);
  cam->transform().setPosition({0, 20, -36});
  cam->transform().lookAt({0, 26, -12});
  cam->add<eng::Camera>();
  auto& follow = cam->add<FollowTargetCamera>();
  follow.TargetObject = path;
  follow.isMoveCamera = true;
  follow.Offset = {0, -6, -24};
  follow.MoveSmoothTime = 1.2f;
  follow.RotationSpeed = 1.5f;

  // The menu waits under the intro and hears nothing (its back key included).
  canvas->setActive(false);
  GameObject* screen = ui::node(engine, nullptr, "IntroCanvas");
  ui::image(engine, screen, "Logo", {"logo"}, {(kW - 480) / 2, 40}, {480, 204});
  // Rich text: the language file colours the middle words.
  ui::richLabel(engine, screen, "Tagline", "", {0, 560}, {kW, 60}, 38)
      .gameObject()
      .add<RichTextTranslator>()
      .key = "intro_tagline";
  auto& skip =
      keyed(ui::button(engine, screen, "SkipIntro", "", {kW - 230, 620}, {190, 72}), "intro_skip");
  skip.picture = {"button"};
  skip.fontSize = 32;

  auto& loading = ui::panel(engine, screen, "LoadingObj", {0, 0}, {kW, kH}, palette::kNavy, false);
  ui::image(engine, &loading.gameObject(), "Logo", {"logo"}, {440, 180}, {400, 170});
  keyed(ui::label(engine, &loading.gameObject(), "Text", "", {0, 420}, {kW, 70}, 48),
        "common_loading");

  auto& controller = intro->add<CutSceneController>();
  controller.LoadingObj = &loading.gameObject();
  CutSceneController* c = &controller;
  skip.onClick.subscribe([c] { c->PlayGame(); });
  intro->add<BackAndroid>().ParentLeveleName = "MainMenu";
}

}  // namespace kites
