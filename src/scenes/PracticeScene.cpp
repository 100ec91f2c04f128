// The two practice flights, each its own scene over the small town: the string flight
// (the kite on its string, steered with W S D A or the on-screen pad, string let out
// and pulled in between its shortest and longest length) and the dodge flight (the kite
// moved by the arrow keys or a gamepad stick through a field of opponents' strings).
#include <cmath>
#include <functional>
#include <string>

#include "frontend/BackAndroid.h"
#include "frontend/GameMultiLang.h"
#include "frontend/Setting.h"
#include "match/CaughtKiteRope.h"
#include "match/FollowTargetCamera.h"
#include "match/KiteFollow.h"
#include "match/PlayerHealth.h"
#include "match/RopeLayout.h"
#include "match/SinglePlayerController.h"
#include "match/fly.h"
#include "platform/Engine.h"
#include "platform/Trig.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderers.h"
#include "platform/ui/Widgets.h"
#include "scenes/Backdrop.h"
#include "scenes/Content.h"
#include "scenes/Languages.h"
#include "scenes/Palette.h"
#include "scenes/Scenes.h"
#include "scenes/Shapes.h"
#include "scenes/UiBuild.h"

namespace kites {

namespace {

using eng::Align;
using eng::Color;
using eng::GameObject;
using eng::Vec3;

constexpr float kW = eng::kCanvasWidth;
using palette::kGreen;
using palette::kRed;

const Vec3 kAnchor{0, 11, 0};  // the flyer's hands on the middle roof
// Must lie between kMinString and kMaxString, the limits given to the flight below: 16 sits inside
// 9 to 30.
constexpr float kStartLength = 16;
constexpr float kStartAngle = 80;  // degrees from +x
constexpr float kMinString = 9, kMaxString = 30;

// Whatever the player held on the pad is let go before the scene goes.
void leave(eng::Engine& e) {
  // The pad writes its keys into the engine's input, which outlives the scene, so they are
  // released before the load. A pad button that is destroyed while pressed cannot be relied on to
  // do it.
  e.input().releaseAll();
  e.loadScene(kMenuScene);
}

// The scene's click, played by its few buttons that are not held.
eng::Ref<eng::AudioSource> clickSound(eng::Engine& e) {
  auto& s = e.create("Sounds")->add<eng::AudioSource>();
  s.clip = "click";
  return &s;
}

// Wraps a button's action so that the click sounds first. The sound is looked up through its Ref
// at each tap, so a source that has gone is skipped and the action still runs. An empty fn is
// allowed and leaves a button that only clicks, which is how card() uses it.
std::function<void()> withClick(eng::Ref<eng::AudioSource> sound, std::function<void()> fn) {
  return [sound, fn] {
    if (auto* s = sound.get()) s->play();
    if (fn) fn();
  };
}

eng::Button& menuButton(eng::Engine& e, GameObject* canvas, eng::Ref<eng::AudioSource> click) {
  auto& b = ui::button(e, canvas, "MenuPress", "", {20, 20}, {150, 70},
                       withClick(click, [&e] { leave(e); }), palette::kButtonAlt);
  b.fontSize = 30;
  return keyed(b, "common_menu");
}

// On-screen keys: a held pad button holds its key, as the keyboard would.
eng::Button& padKey(eng::Engine& e, GameObject* parent, const std::string& name,
                    const std::string& caption, eng::Vec2 pos, const std::string& key) {
  // The handler keeps its own copy of key: the parameter is a reference, and callers pass literals
  // whose temporary string ends with the call. The caption starts empty and is filled in by keyed,
  // for which `caption` is a translation key and not the shown text.
  auto& b = ui::holdButton(e, parent, name, "", pos, {120, 100},
                           [&e, key](bool down) { e.input().setKey(key, down); });
  b.fontSize = 26;
  return keyed(b, caption);
}

// Builds the card that covers the start of a flight and hands its button back through goButton,
// which must not be null. The button is made with the click sound alone; the scene subscribes what
// the button starts, since that needs objects the card knows nothing of. The panel is centred
// across the canvas: (1280 - 760) / 2 = 260.
GameObject* card(eng::Engine& e, GameObject* canvas, const std::string& title,
                 const std::string& text, const std::string& go, eng::Ref<eng::AudioSource> click,
                 eng::Button** goButton) {
  auto& p = ui::panel(e, canvas, "StartCard", {(kW - 760) / 2, 150}, {760, 400});
  GameObject* c = &p.gameObject();
  keyed(ui::label(e, c, "Title", "", {0, 24}, {760, 70}, 52, Align::kCenter, palette::kGold),
        title);
  keyed(ui::label(e, c, "Text", "", {40, 110}, {680, 150}, 28), text);
  auto& b =
      keyed(ui::button(e, c, "Go", "", {230, 280}, {300, 90}, withClick(click, {}), kGreen), go);
  b.fontSize = 38;
  *goButton = &b;
  return c;
}

}  // namespace

// Builds the string flight in a held state: the kite's body is kinematic and its `fly` component
// disabled until the card's button calls TryAgainPress. Restart puts both back into that state and
// shows the card again, so the flight can be started any number of times without reloading the
// scene. The anchor is made first because the kite's pose, the flight and the drawn string all
// depend on it.
void buildPracticeScene(eng::Engine& engine) {
  addLanguageTable(engine);
  backdrop::buildTown(engine);
  GameObject* anchor = engine.create("RopePoint");
  anchor->transform().setPosition(kAnchor);
  GameObject* flyer = engine.create("Flyer");
  flyer->transform().setPosition(kAnchor + Vec3(0, -0.2f, -0.5f));
  flyer->transform().setLocalScale({0.5f, 1.6f, 0.4f});
  flyer->add<eng::MeshRenderer>().materials = {eng::makeMaterial("flyer", palette::kFlyer)};

  // The kite faces its anchor; its picture stands in the plane of its up and forward
  // axes, top away from the string, so the view always sees its face.
  const float a = kStartAngle * eng::kDeg2Rad;
  // With 80 degrees and length 16 the offset is about (2.78, 15.76, 0), so the kite starts near
  // (2.78, 26.76, 0), almost straight above the anchor.
  const Vec3 start = kAnchor + Vec3(eng::trig::cos(a), eng::trig::sin(a), 0) * kStartLength;
  // Forward points down the string to the anchor. An angle of exactly 90 degrees would make
  // forward parallel to kUp and leave the turn about the string undefined, so kStartAngle should
  // stay off it.
  const eng::Quat startTurn = eng::lookRotation(kAnchor - start, eng::kUp);
  GameObject* kite = engine.create("PracticeKite");
  kite->transform().setPositionAndRotation(start, startTurn);
  GameObject* picture = engine.create("Kite Picture", kite);
  // The three vectors are the matrix's columns, telling where the picture's own axes go in the
  // kite's space: its x to the kite's up, its y to the kite's back (away from the anchor), its z
  // to the kite's -x. The third column is the cross product of the first two, which keeps this a
  // pure rotation; flipping a single sign would make it a mirror image, and quat_cast could not
  // represent that.
  picture->transform().setLocalRotation(
      glm::quat_cast(glm::mat3(Vec3(0, 1, 0), Vec3(0, 0, -1), Vec3(-1, 0, 0))));
  auto& sprite = picture->add<eng::SpriteRenderer>();
  sprite.picture = content::kitePictures()[0];
  sprite.size = {4.5f, 4.5f};
  kite->add<eng::Animator>().bend = shapes::kKiteFlap;
  auto& body = kite->add<eng::RigidBody>();
  body.useGravity = false;
  body.drag = 2;
  body.angularDrag = 1.5f;
  body.setKinematic(true);  // held until the player starts
  kite->add<eng::BoxCollider>().size = {3.6f, 0.4f, 3.6f};
  auto& flight = kite->add<fly>();
  flight.speed = 6;
  flight.RoprePoint = &anchor->transform();
  flight.minRopeDistance = kMinString;
  flight.MaxRopeDistance = kMaxString;
  // Off until the card's button is pressed, so that the flight does not steer a kite that is still
  // held.
  flight.setEnabled(false);
  auto& health = kite->add<PlayerHealth>();

  auto& string = engine.create("PracticeString")->add<CaughtKiteRope>();
  string.lineMat = eng::makeMaterial("thread", palette::kKnot);
  // The drawn string runs from the same anchor object that the flight measures from, so moving the
  // anchor moves both.
  string.mainPoint = anchor;
  string.points = {kite};

  GameObject* cam = engine.create("Main Camera");
  cam->transform().setPosition({0, 8, -32});
  cam->transform().lookAt(start);
  cam->add<eng::Camera>();
  auto& follow = cam->add<FollowTargetCamera>();
  follow.TargetObject = kite;
  follow.RotationSpeed = 3;

  const eng::Ref<eng::AudioSource> click = clickSound(engine);
  GameObject* canvas = ui::node(engine, nullptr, "Canvas");
  menuButton(engine, canvas, click);
  keyed(
      ui::label(engine, canvas, "Title", "", {0, 20}, {kW, 60}, 40, Align::kCenter, palette::kGold),
      "practice_string");

  GameObject* controls = ui::node(engine, canvas, "Controls");
  // The handlers below keep plain pointers to these two components, so the kite has to live as
  // long as the buttons that use them.
  PlayerHealth* h = &health;
  fly* f = &flight;
  keyed(ui::holdButton(engine, controls, "Dheel", "", {30, 560}, {170, 130},
                       [f](bool on) { f->Dheel(on); }),
        "practice_let_out")
      .fontSize = 30;
  keyed(ui::holdButton(engine, controls, "Kheench", "", {220, 560}, {170, 130},
                       [f](bool on) { f->Kheench(on); }),
        "practice_pull_in")
      .fontSize = 30;
  // The pad is a cross of 120 by 100 keys: columns 130 apart leave a gap of 10, and rows 100 apart
  // touch. The lowest key ends at 700 and the rightmost at 1260, inside the 1280x720 canvas.
  padKey(engine, controls, "Upp", "practice_pad_w", {1010, 400}, "w");
  padKey(engine, controls, "Lleft", "practice_pad_a", {880, 500}, "a");
  padKey(engine, controls, "Rright", "practice_pad_d", {1140, 500}, "d");
  padKey(engine, controls, "Ddown", "practice_pad_s", {1010, 600}, "s");

  eng::Button* go = nullptr;
  GameObject* startCard =
      card(engine, canvas, "practice_string", "practice_string_help", "practice_fly", click, &go);
  // Added to the click the button already has from card(), not in place of it.
  go->onClick.subscribe([h, startCard] {
    startCard->setActive(false);
    h->TryAgainPress();  // frees the kite and wakes its flight
  });
  controls->setActive(true);

  // Back to the start: the kite is held again until the player flies once more.
  eng::Ref<GameObject> kiteRef(kite);
  // Placed to mirror the menu button: 1280 - 170 = 1110, and with a width of 150 it ends 20 short
  // of the right edge.
  auto& restart = ui::button(engine, canvas, "Restart", "", {kW - 170, 20}, {150, 70},
                             withClick(click,
                                       [kiteRef, f, startCard, go, start, startTurn] {
                                         GameObject* k = kiteRef.get();
                                         // The flight component sits on the kite, so this test
                                         // also guards the uses of f below.
                                         if (!k) return;
                                         // The flight is stopped and both string buttons are let
                                         // go before the kite is moved. A let-out or pull-in still
                                         // held at this moment would otherwise carry over into the
                                         // next flight.
                                         f->setEnabled(false);
                                         f->Dheel(false);
                                         f->Kheench(false);
                                         if (auto* rb = k->get<eng::RigidBody>())
                                           rb->setKinematic(true);
                                         k->transform().setPositionAndRotation(start, startTurn);
                                         // Only the button's words change, from the first
                                         // "practice_fly" to a retry; the card's title and help
                                         // text stay as they were.
                                         go->caption =
                                             GameMultiLang::GetTraduction("practice_try_again");
                                         startCard->setActive(true);
                                       }),
                             palette::kButtonAlt);
  keyed(restart, "practice_restart");
  restart.fontSize = 28;

  engine.create("BackAndroid")->add<BackAndroid>().ParentLeveleName = "MainMenu";
  Setting::applyStoredEffectsVolume(engine);
  eng::growForFingers(*canvas);
}

// Builds the dodge flight: slanted strings as trigger boxes, a kite moved by
// SinglePlayerController, a camera at a fixed offset, and the health bar and touch notice that the
// controller is given to work with. The pad only sets keys, so touch and keyboard reach the
// controller by the same way.
void buildDodgeScene(eng::Engine& engine) {
  addLanguageTable(engine);
  backdrop::buildTown(engine);

  // Opponents' strings standing across the field, from the street up into the sky.
  struct Line {
    Vec3 from, to;
  };
  // Each string rises from y 0 to y 46 and leans on the way, so the place to dodge is not above
  // its foot. At the kite's starting height of 20 it is 20/46 of the way along: the first one is
  // then near x -13.7, z 9.5, though its foot stands at x -18, z 6.
  const Line lines[] = {
      {{-18, 0, 6}, {-8, 46, 14}},  {{10, 0, 4}, {2, 46, 16}},    {{22, 0, 10}, {14, 46, 22}},
      {{-6, 0, 18}, {-16, 46, 26}}, {{4, 0, 22}, {12, 46, 32}},   {{-22, 0, 28}, {-10, 46, 38}},
      {{16, 0, 30}, {6, 46, 40}},   {{-2, 0, 34}, {-12, 46, 44}},
  };
  auto thread = eng::makeMaterial("enemy_thread", palette::kEnemyThread);
  GameObject* strings = engine.create("OpponentStrings");
  for (size_t i = 0; i < std::size(lines); ++i) {
    // Two objects for each string: layoutRopeSegment works on the holder, while the segment below
    // it keeps its own offset and thickness.
    GameObject* holder = engine.create("String " + std::to_string(i), strings);
    GameObject* segment = engine.create("Segment", holder);
    segment->setTag("Enemy");
    segment->transform().setLocalPosition({0, 1, 0});
    segment->transform().setLocalScale({0.15f, 1, 0.15f});
    auto& r = segment->add<eng::MeshRenderer>();
    r.materials = {thread};
    r.thinLine = true;
    auto& c = segment->add<eng::BoxCollider>();
    // A trigger reports the touch without pushing the kite off its course.
    c.isTrigger = true;
    // The size is scaled by the segment's 0.15, so 4 gives a box 0.6 across before any scale of
    // the holder.
    c.size = {4, 1, 4};  // a little wider than it looks: the kite is as wide as a string is near
    layoutRopeSegment(holder->transform(), lines[i].from, lines[i].to);
  }

  GameObject* kite = backdrop::buildKite(engine, "DodgeKite", 5, 5);
  kite->transform().setPosition({0, 20, -4});
  auto& body = kite->add<eng::RigidBody>();
  body.useGravity = false;
  kite->add<eng::BoxCollider>().size = {3, 3, 0.6f};
  auto& pilot = kite->add<SinglePlayerController>();
  pilot.speed = 10;
  pilot.tilt = 2;
  // The starting position (0, 20, -4) fits these limits, and the closing pair, 20 and 20, equals
  // the starting height. Move the start and the limits together.
  pilot.boundary = {-24, 24, -6, 44, 20, 20};
  pilot.maxHealth = 100;

  // The view rides behind and above the kite, looking ahead along the field.
  const Vec3 behind{0, 10, -20};
  GameObject* cam = engine.create("Main Camera");
  // The same offset places the camera here and goes to KiteFollow below, so the view begins where
  // the follower is told to keep it: (0, 30, -24) for a kite at (0, 20, -4).
  cam->transform().setPosition(kite->transform().position() + behind);
  cam->transform().lookAt(kite->transform().position() + Vec3(0, -2, 12));
  cam->add<eng::Camera>().fieldOfView = 62;
  auto& ride = cam->add<KiteFollow>();
  ride.myKite = kite;
  ride.offset = behind;

  const eng::Ref<eng::AudioSource> click = clickSound(engine);
  GameObject* canvas = ui::node(engine, nullptr, "Canvas");
  menuButton(engine, canvas, click);
  keyed(ui::label(engine, canvas, "Caption", "", {440, 20}, {400, 34}, 26), "practice_strength");
  // The range 0 to 100 and the full start value match pilot.maxHealth; a change to one needs the
  // other.
  auto& bar = ui::slider(engine, canvas, "healthSlider", {440, 56}, {400, 34}, 0, 100, 100);
  // The bar only shows the strength; the player must not be able to drag it.
  bar.interactable = false;
  pilot.healthSlider = &bar;
  auto& cut = keyed(ui::label(engine, canvas, "CutText", "", {340, 110}, {600, 60}, 40,
                              Align::kCenter, palette::kRed),
                    "practice_touched");
  cut.gameObject().setActive(false);
  pilot.CutText = &cut;

  GameObject* pad = ui::node(engine, canvas, "Controls");
  SinglePlayerController* p = &pilot;
  padKey(engine, pad, "Up", "practice_pad_up", {1010, 400}, "up");
  padKey(engine, pad, "Left", "practice_pad_left", {880, 500}, "left");
  padKey(engine, pad, "Down", "practice_pad_down", {1010, 600}, "down");
  auto& right = padKey(engine, pad, "UpButtonPress", "practice_pad_right", {1140, 500}, "right");
  // Despite its object name this is the right-hand key. A press both holds "right" and calls
  // UpButtonPress; the release only lets the key go.
  right.onPress.subscribe([p] { p->UpButtonPress(); });

  eng::Button* go = nullptr;
  GameObject* startCard =
      card(engine, canvas, "practice_dodge", "practice_dodge_help", "practice_go", click, &go);
  // Hiding the card is all that is needed here: unlike the string flight, this scene disables
  // nothing and holds no body while the card is up.
  go->onClick.subscribe([startCard] { startCard->setActive(false); });

  engine.create("BackAndroid")->add<BackAndroid>().ParentLeveleName = "MainMenu";
  Setting::applyStoredEffectsVolume(engine);
  eng::growForFingers(*canvas);
}

}  // namespace kites
