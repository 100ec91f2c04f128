// The menu's settings panel with its volumes, vibration switch, intro and clear-progress
// buttons; the music switch in the top bar; the five-star rating prompt; the practice
// choice; and the back key, which asks before leaving the game.
#include <functional>
#include <string>
#include <utility>

#include "frontend/AudioController.h"
#include "frontend/BackAndroid.h"
#include "frontend/MainMenu.h"
#include "frontend/Music.h"
#include "frontend/Setting.h"
#include "frontend/rateus.h"
#include "platform/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Widgets.h"
#include "scenes/MenuContent.h"
#include "scenes/MenuFront.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuild.h"

namespace kites {

namespace {

using eng::Align;
using eng::Engine;
using eng::GameObject;
using ui::Color;

const Color kDim = Color::rgb(0x000000, 0.65f);
const Color kGreen = Color::rgb(0x3ab54a);
const Color kRed = Color::rgb(0xe23c3c);
const Color kGrey = Color::rgb(0x7a8499);
const Color kInk = ui::kTextColor;

constexpr float kW = eng::kCanvasWidth;
constexpr float kH = eng::kCanvasHeight;

struct Front {
  Engine& e;
  GameObject* canvas;
  MainMenu& menu;
  eng::Ref<eng::AudioSource> click;

  // Every button of these panels clicks.
  eng::Button& button(GameObject* parent, const std::string& name, const std::string& caption,
                      eng::Vec2 pos, eng::Vec2 size, std::function<void()> fn,
                      Color color = ui::kButtonColor, float fontSize = 30) {
    eng::Ref<eng::AudioSource> sound = click;
    auto& b = ui::button(
        e, parent, name, caption, pos, size,
        [sound, fn = std::move(fn)] {
          if (auto* s = sound.get()) s->play();
          if (fn) fn();
        },
        color);
    b.picture = {"button"};
    b.fontSize = fontSize;
    return b;
  }

  // A dimmed full-screen backdrop that catches stray touches, with a centred box.
  GameObject* modal(const std::string& name, eng::Vec2 boxSize, GameObject** box) {
    auto& dim = ui::panel(e, canvas, name, {0, 0}, {kW, kH}, kDim, false);
    auto& p = ui::panel(e, &dim.gameObject(), "Dialog",
                        {(kW - boxSize.x) / 2, (kH - boxSize.y) / 2}, boxSize);
    p.picture = {"panel"};
    *box = &p.gameObject();
    return &dim.gameObject();
  }
};

void hideFn(GameObject* o, std::function<void()>& out) {
  out = [o] { o->setActive(false); };
}

void buildClearProgress(Front& f, GameObject** confirmOut) {
  GameObject* box = nullptr;
  GameObject* confirm = f.modal("ClearProgressPanel", {760, 420}, &box);
  *confirmOut = confirm;
  ui::label(f.e, box, "Title", "CLEAR ALL PROGRESS?", {0, 26}, {760, 60}, 42, Align::kCenter, kRed);
  ui::label(f.e, box, "Text",
            "This deletes your coins, gems and spins, the kites and threads you own,\n"
            "every unlocked level, your gifts and rewards, and your name.\n"
            "It cannot be undone.",
            {30, 100}, {700, 160}, 26, Align::kCenter, kInk);
  MainMenu* menu = &f.menu;
  Engine* e = &f.e;
  f.button(
      box, "clearPrefs", "DELETE ALL", {90, 300}, {270, 84},
      [menu, e] {
        menu->clearPrefs();
        e->loadScene(kMenuScene);  // start again from the name entry
      },
      kRed);
  std::function<void()> close;
  hideFn(confirm, close);
  f.button(box, "Close", "KEEP IT", {400, 300}, {270, 84}, close, kGreen);
}

void buildSettings(Front& f, GameObject* openFrom) {
  auto& open = f.button(openFrom, "SettingsPress", "SETTINGS", {kW - 40 - 210, 132}, {210, 76}, {},
                        ui::kButtonAltColor, 28);
  GameObject* box = nullptr;
  GameObject* panel = f.modal("SettingsPanel", {800, 620}, &box);
  open.onClick.subscribe([panel] { panel->setActive(true); });
  auto& setting = panel->add<Setting>();
  ui::label(f.e, box, "Title", "SETTINGS", {0, 22}, {800, 60}, 44, Align::kCenter, kInk);

  constexpr float kLabelX = 60, kLabelW = 280, kControlX = 360, kControlW = 380;
  ui::label(f.e, box, "SoundLabel", "Sound effects", {kLabelX, 104}, {kLabelW, 50}, 32,
            Align::kLeft, kInk);
  auto& sound = ui::slider(f.e, box, "soundSlider", {kControlX, 110}, {kControlW, 40}, 0, 1, 1);
  ui::label(f.e, box, "MusicLabel", "Music", {kLabelX, 184}, {kLabelW, 50}, 32, Align::kLeft, kInk);
  // The music plays on from scene to scene: its slider starts where it was left.
  float musicVolume = 1;
  if (Music* music = Music::instanceRef.get())
    if (eng::AudioSource* s = music->source()) musicVolume = s->volume();
  auto& musicBar =
      ui::slider(f.e, box, "musicSlider", {kControlX, 190}, {kControlW, 40}, 0, 1, musicVolume);
  setting.soundSlider = &sound;
  setting.musicSlider = &musicBar;
  setting.SoundFx = {f.click};
  Setting* s = &setting;
  sound.onValueChanged.subscribe([s, &sound](float) { s->SoundFxSlider(&sound); });
  musicBar.onValueChanged.subscribe([s, &musicBar](float) { s->MusicSlider(&musicBar); });

  ui::label(f.e, box, "VibrationLabel", "Vibration", {kLabelX, 270}, {kLabelW, 50}, 32,
            Align::kLeft, kInk);
  // Two pictures on one spot, one shown at a time; each is the switch's other way:
  // tapping "on" turns vibration off.
  GameObject* onPicture = ui::node(f.e, box, "VibrationOn");
  auto& on = f.button(
      onPicture, "Vibration(1)", "ON", {kControlX, 256}, {180, 80}, [s] { s->Vibration(1); },
      kGreen);
  ui::image(f.e, &on.gameObject(), "Icon", {"icon_vibration_on"}, {8, 8}, {64, 64});
  GameObject* offPicture = ui::node(f.e, box, "VibrationOff");
  auto& off = f.button(
      offPicture, "Vibration(0)", "OFF", {kControlX, 256}, {180, 80}, [s] { s->Vibration(0); },
      kGrey);
  ui::image(f.e, &off.gameObject(), "Icon", {"icon_vibration_off"}, {8, 8}, {64, 64});
  setting.VibrationSprites = {onPicture, offPicture};

  MainMenu* menu = &f.menu;
  f.button(
      box, "PlayMenuCutScene", "WATCH INTRO", {60, 400}, {330, 84},
      [menu] { menu->PlayMenuCutScene(); }, ui::kButtonAltColor);
  GameObject* confirm = nullptr;
  buildClearProgress(f, &confirm);
  f.button(
      box, "ClearProgress", "CLEAR PROGRESS", {410, 400}, {330, 84},
      [confirm] { confirm->setActive(true); }, kRed, 28);
  std::function<void()> close;
  hideFn(panel, close);
  f.button(box, "Close", "CLOSE", {275, 510}, {250, 80}, close, kGreen);
}

void buildMusicSwitch(Front& f) {
  GameObject* bar = f.canvas->findChild("TopBar");
  if (!bar) bar = f.canvas;
  GameObject* holder = ui::node(f.e, bar, "AudioController");
  auto& audio = holder->add<AudioController>();
  AudioController* a = &audio;
  // One spot, one of the two shown: the picture says what plays now.
  audio.off = ui::node(f.e, holder, "SoundOn");
  f.button(
       audio.off, "Mute", "", {kW - 84, 8}, {64, 64}, [a] { a->Mute(); }, ui::kTextColor)
      .picture = {"icon_music_on"};
  audio.on = ui::node(f.e, holder, "SoundOff");
  f.button(
       audio.on, "UNMute", "", {kW - 84, 8}, {64, 64}, [a] { a->UNMute(); }, ui::kTextColor)
      .picture = {"icon_music_off"};
  // A music object switched off earlier in this run stays off, and cannot be found by
  // its tag: the switch starts from what it is.
  GameObject* music = Music::instanceRef ? &Music::instanceRef->gameObject() : nullptr;
  if (!music) music = f.e.findWithTag("audio");
  audio.Sound = music;
  const bool muted = music && !music->activeSelf();
  audio.off->setActive(!muted);
  audio.on->setActive(muted);
}

void buildRating(Front& f) {
  GameObject* box = nullptr;
  GameObject* panel = f.modal("RateUsPanel", {760, 440}, &box);
  f.menu.RateUsPanel = panel;
  auto& rate = panel->add<rateus>();
  rate.storePage = content::menuLinks().storePage;
  ui::label(f.e, box, "Title", "ENJOYING THE GAME?", {0, 26}, {760, 60}, 42, Align::kCenter, kInk);
  ui::label(f.e, box, "Text", "Tap a star to rate us", {0, 90}, {760, 44}, 30, Align::kCenter,
            kInk);
  rateus* r = &rate;
  constexpr float kStar = 100, kGap = 16;
  const float left = (760 - (5 * kStar + 4 * kGap)) / 2;
  for (int i = 0; i < 5; ++i) {
    auto& b = f.button(
        box, "Rating(" + std::to_string(i) + ")", "\xE2\x98\x86", {left + i * (kStar + kGap), 150},
        {kStar, kStar}, [r, i] { r->Rating(i); }, kGrey, 64);
    b.picture = {};
    auto& lit = ui::label(f.e, &b.gameObject(), "Star", "\xE2\x98\x85", {0, 0}, {kStar, kStar}, 72,
                          Align::kCenter, ui::kGold);
    lit.gameObject().setActive(false);
    rate.Stars.push_back(&lit.gameObject());
  }
  // The answer button for the stars chosen; the two share one spot.
  rate.SubmitButton = ui::node(f.e, box, "Submit");
  f.button(
      rate.SubmitButton, "SubmitLessRating", "SUBMIT", {255, 290}, {250, 84},
      [r] { r->SubmitLessRating(); }, kGreen);
  rate.RateButton = ui::node(f.e, box, "Rate");
  f.button(
      rate.RateButton, "RateHighRating", "RATE IN STORE", {230, 290}, {300, 84},
      [r] { r->RateHighRating(); }, kGreen);
  rate.RateButton->setActive(false);
  rate.SubmitButton->setActive(false);
  std::function<void()> close;
  hideFn(panel, close);
  f.button(box, "Close", "X", {690, 12}, {56, 56}, close, kRed, 30).picture = {};

  GameObject* thanksBox = nullptr;
  GameObject* thanks = f.modal("ThankYouPanel", {600, 280}, &thanksBox);
  rate.ThankYouPanel = thanks;
  ui::label(f.e, thanksBox, "Text", "Thank you for your rating!", {0, 50}, {600, 70}, 36,
            Align::kCenter, kInk);
  hideFn(thanks, close);
  f.button(thanksBox, "Close", "OK", {200, 170}, {200, 76}, close, kGreen);
}

void buildPractice(Front& f, GameObject* openFrom) {
  auto& open = f.button(openFrom, "PracticePress", "PRACTICE", {kW - 40 - 210, 224}, {210, 76}, {},
                        ui::kButtonAltColor, 28);
  GameObject* box = nullptr;
  GameObject* panel = f.modal("PracticePanel", {800, 480}, &box);
  open.onClick.subscribe([panel] { panel->setActive(true); });
  ui::label(f.e, box, "Title", "PRACTICE", {0, 22}, {800, 60}, 44, Align::kCenter, kInk);
  ui::label(f.e, box, "Text", "No opponents, no coins: just you and your kite.", {0, 90}, {800, 44},
            28, Align::kCenter, kInk);
  Engine* e = &f.e;
  f.button(
      box, "StringFlight", "STRING FLIGHT", {60, 170}, {330, 90},
      [e] { e->loadScene(kPracticeScene); }, ui::kButtonColor, 30);
  ui::label(f.e, box, "StringText", "Steer on a string with\nW S A D, let out and pull in",
            {60, 268}, {330, 80}, 22, Align::kCenter, kInk);
  f.button(
      box, "DodgeFlight", "DODGE THE STRINGS", {410, 170}, {330, 90},
      [e] { e->loadScene(kDodgeScene); }, ui::kButtonAltColor, 28);
  ui::label(f.e, box, "DodgeText", "Fly free with the arrow keys\nor a gamepad stick", {410, 268},
            {330, 80}, 22, Align::kCenter, kInk);
  std::function<void()> close;
  hideFn(panel, close);
  f.button(box, "Close", "BACK", {275, 370}, {250, 80}, close, kRed);
}

}  // namespace

void buildMenuFront(Engine& engine, GameObject* canvas, MainMenu& menu) {
  // The menu's own effects; the settings' effects slider sets their volume.
  GameObject* sounds = engine.create("MenuSounds");
  auto& click = sounds->add<eng::AudioSource>();
  click.clip = "click";

  Front f{engine, canvas, menu, &click};
  GameObject* main = menu.mainMenu ? menu.mainMenu : canvas;
  buildMusicSwitch(f);
  buildSettings(f, main);
  buildPractice(f, main);
  buildRating(f);

  // Under the canvas, so that it rests while the intro covers the menu.
  auto& back = ui::node(engine, canvas, "BackAndroid")->add<BackAndroid>();
  back.ParentLeveleName = "Quit";
  back.ExitPanel = menu.ExitPanel;
}

}  // namespace kites
