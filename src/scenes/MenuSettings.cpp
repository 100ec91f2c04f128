// The menu's settings panel with its volumes, vibration switch, intro and clear-progress
// buttons; the music switch in the top bar; the five-star rating prompt; the practice
// choice; and the back key, which asks before leaving the game.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/AudioController.h"
#include "frontend/BackAndroid.h"
#include "frontend/LangDropDown.h"
#include "frontend/MainMenu.h"
#include "frontend/Music.h"
#include "frontend/Setting.h"
#include "frontend/rateus.h"
#include "platform/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Widgets.h"
#include "scenes/Languages.h"
#include "scenes/MenuContent.h"
#include "scenes/MenuFront.h"
#include "scenes/Palette.h"
#include "scenes/RealFightSwitch.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuild.h"

namespace kites {

namespace {

using eng::Align;
using eng::Engine;
using eng::GameObject;
using ui::Color;

using palette::kDim;
using palette::kGreen;
using palette::kGrey;
using palette::kRed;

// The canvas size in layout units; full-screen backdrops, centred boxes and right-hand buttons are
// all placed from it.
constexpr float kW = eng::kCanvasWidth;
constexpr float kH = eng::kCanvasHeight;

// What each build function below needs, passed along by reference. It is a local of the build call
// and is gone once the menu is up, so no callback may capture it or `this`: handlers copy out the
// menu, the engine or the panel pointer they need.
struct Front {
  Engine& e;
  GameObject* canvas;
  MainMenu& menu;
  eng::Ref<eng::AudioSource> click;

  // Every button of these panels clicks.
  eng::Button& button(GameObject* parent, const std::string& name, const std::string& caption,
                      eng::Vec2 pos, eng::Vec2 size, std::function<void()> fn,
                      Color color = palette::kButton, float fontSize = 30) {
    // Copied into a local first: the handler outlives this Front, so it must own its own Ref
    // instead of reaching through `this`.
    eng::Ref<eng::AudioSource> sound = click;
    auto& b = ui::button(
        e, parent, name, caption, pos, size,
        [sound, fn = std::move(fn)] {
          // The click starts before the action because the action may be a loadScene. An empty
          // `fn` is allowed: SettingsPress, PracticePress and ClearProgress pass none and get
          // their action later through onClick.subscribe.
          if (auto* s = sound.get()) s->play();
          if (fn) fn();
        },
        color);
    // A default look; callers change it through the returned reference, as the music icons and the
    // rating stars do.
    b.picture = {"button"};
    b.fontSize = fontSize;
    return b;
  }

  // A button whose caption is the text of `key`.
  eng::Button& keyButton(GameObject* parent, const std::string& name, const std::string& key,
                         eng::Vec2 pos, eng::Vec2 size, std::function<void()> fn,
                         Color color = palette::kButton, float fontSize = 30) {
    return keyed(button(parent, name, "", pos, size, std::move(fn), color, fontSize), key);
  }
  eng::Label& text(GameObject* parent, const std::string& name, const std::string& key,
                   eng::Vec2 pos, eng::Vec2 size, float fontSize, Align align = Align::kCenter,
                   Color color = palette::kText) {
    return keyed(ui::label(e, parent, name, "", pos, size, fontSize, align, color), key);
  }

  // A dimmed full-screen backdrop that catches stray touches, with a centred box.
  GameObject* modal(const std::string& name, eng::Vec2 boxSize, GameObject** box) {
    // Starts switched off; the opener calls setActive(true) on this backdrop, which brings the box
    // and its contents up with it.
    auto& dim = ui::panel(e, canvas, name, {0, 0}, {kW, kH}, kDim, false);
    dim.fillsScreen = true;
    // Content is laid out from the box's own corner, so a title at x 0 with the box's full width
    // is centred whatever the canvas size.
    auto& p = ui::panel(e, &dim.gameObject(), "Dialog",
                        {(kW - boxSize.x) / 2, (kH - boxSize.y) / 2}, boxSize);
    p.picture = {"panel"};
    *box = &p.gameObject();
    // The backdrop is returned, as that is what gets shown and hidden; the box goes out through
    // `box` and is only the parent for content.
    return &dim.gameObject();
  }
};

// Captures the bare pointer, so the object has to live as long as the button; here the button sits
// inside the panel it hides.
std::function<void()> hider(GameObject* o) {
  return [o] { o->setActive(false); };
}

// Builds the confirmation hidden and hands it out through `confirmOut`; the caller connects the
// button that opens it. Progress is wiped from this dialog's delete button and not from the
// settings button itself.
void buildClearProgress(Front& f, GameObject** confirmOut) {
  GameObject* box = nullptr;
  GameObject* confirm = f.modal("ClearProgressPanel", {760, 420}, &box);
  *confirmOut = confirm;
  f.text(box, "Title", "clear_title", {0, 26}, {760, 60}, 42, Align::kCenter, kRed);
  f.text(box, "Text", "clear_text", {30, 100}, {700, 160}, 26, Align::kCenter);
  MainMenu* menu = &f.menu;
  Engine* e = &f.e;
  // The wipe comes first, so that the reloaded menu is built from the cleared state and not from
  // the old one.
  f.keyButton(
      box, "clearPrefs", "clear_delete", {90, 300}, {270, 84},
      [menu, e] {
        menu->clearPrefs();
        e->loadScene(kMenuScene);  // start again from the name entry
      },
      kRed);
  const auto close = hider(confirm);
  // The back key takes the same way as this button, so backing out of the question keeps the
  // progress.
  ui::closesOnBack(confirm,
                   &f.keyButton(box, "Close", "clear_keep", {400, 300}, {270, 84}, close, kGreen));
}

// Builds the panel and its Setting component in a fixed order: sliders, effects list and music
// source are handed over before restore() runs, and the clear-progress dialog comes last.
void buildSettings(Front& f, eng::Button& open) {
  GameObject* box = nullptr;
  GameObject* panel = f.modal("SettingsPanel", {800, 660}, &box);
  open.onClick.subscribe([panel] { panel->setActive(true); });
  auto& setting = panel->add<Setting>();
  f.text(box, "Title", "settings_title", {0, 22}, {800, 60}, 44, Align::kCenter);

  // Labels run from 60 to 340 and controls from 360 to 740, which leaves 60 free on both sides of
  // the 800 wide box.
  constexpr float kLabelX = 60, kLabelW = 280, kControlX = 360, kControlW = 380;
  // One row a finger wide for each setting.
  constexpr float kRow = 88, kTop = 96, kRowH = eng::kFingerUnits, kLabelY = (kRowH - 50) / 2;
  // kLabelY centres a 50 high label in its row. The four rows start at 96, 184, 272 and 360; a
  // fifth would start at 448 and run into the buttons at 452.
  f.text(box, "SoundLabel", "settings_sound", {kLabelX, kTop + kLabelY}, {kLabelW, 50}, 32,
         Align::kLeft);
  auto& sound = ui::slider(f.e, box, "soundSlider", {kControlX, kTop}, {kControlW, kRowH}, 0, 1, 1);
  f.text(box, "MusicLabel", "settings_music", {kLabelX, kTop + kRow + kLabelY}, {kLabelW, 50}, 32,
         Align::kLeft);
  // Both sliders start where the player left them, from the store (Setting::restore).
  auto& musicBar =
      ui::slider(f.e, box, "musicSlider", {kControlX, kTop + kRow}, {kControlW, kRowH}, 0, 1, 1);
  // Set before restore(), which puts the stored volumes on these sliders; the 1 they were built
  // with is just a placeholder.
  setting.soundSlider = &sound;
  setting.musicSlider = &musicBar;
  // Every sound of the menu built so far except the music: the panels' effects too.
  for (eng::AudioSource* source : f.e.findObjectsOfType<eng::AudioSource>(true))
    if (!source->gameObject().get<Music>()) setting.SoundFx.push_back(source);
  Setting* s = &setting;
  // `sound` is itself a reference, so capturing it by reference binds to the slider in the scene,
  // not to a local of this function. The new value is ignored here because the handler is given
  // the whole slider.
  sound.onValueChanged.subscribe([s, &sound](float) { s->SoundFxSlider(&sound); });
  musicBar.onValueChanged.subscribe([s, &musicBar](float) { s->MusicSlider(&musicBar); });
  // Without a music object the field keeps its default, and the panel is still built.
  if (Music* music = Music::instanceRef.get()) setting.Music = music->source();
  setting.restore();

  f.text(box, "VibrationLabel", "settings_vibration", {kLabelX, kTop + 2 * kRow + kLabelY},
         {kLabelW, 50}, 32, Align::kLeft);
  // Two pictures on one spot, one shown at a time; each is the switch's other way:
  // tapping "on" turns vibration off.
  GameObject* onPicture = ui::node(f.e, box, "VibrationOn");
  auto& on = f.keyButton(
      onPicture, "Vibration(1)", "settings_on", {kControlX, kTop + 2 * kRow}, {180, kRowH},
      [s] { s->Vibration(1); }, kGreen);
  ui::image(f.e, &on.gameObject(), "Icon", {"icon_vibration_on"}, {8, 9}, {64, 64});
  GameObject* offPicture = ui::node(f.e, box, "VibrationOff");
  auto& off = f.keyButton(
      offPicture, "Vibration(0)", "settings_off", {kControlX, kTop + 2 * kRow}, {180, kRowH},
      [s] { s->Vibration(0); }, kGrey);
  ui::image(f.e, &off.gameObject(), "Icon", {"icon_vibration_off"}, {8, 9}, {64, 64});
  // The on picture is entry 0 and the off picture entry 1, while their buttons pass the opposite
  // numbers, 1 and 0. Keep the order and the arguments in step.
  setting.VibrationSprites = {onPicture, offPicture};

  // Choosing another language stores it and reloads the menu in it.
  f.text(box, "LanguageLabel", "settings_language", {kLabelX, kTop + 3 * kRow + kLabelY},
         {kLabelW, 50}, 32, Align::kLeft);
  // Parallel lists filled in one loop: entry n of the drop-down shows names[n] and stands for
  // codes[n]. Skipping or sorting one list alone would select the wrong language.
  std::vector<std::string> names, codes;
  for (const Language& l : languages()) {
    names.push_back(l.name);
    codes.push_back(l.code);
  }
  auto& language = ui::dropdown(f.e, box, "LangDropDown", {kControlX, kTop + 3 * kRow},
                                {kControlW, kRowH}, names);
  language.gameObject().add<LangDropDown>().myLangs = codes;

  MainMenu* menu = &f.menu;
  f.keyButton(
      box, "PlayMenuCutScene", "settings_intro", {60, 452}, {330, 84},
      [menu] { menu->PlayMenuCutScene(); }, palette::kButtonAlt);
  // Built without an action because the dialog it opens doesn't exist yet; the subscription
  // follows once buildClearProgress has returned it.
  auto& clear =
      f.keyButton(box, "ClearProgress", "settings_clear", {410, 452}, {330, 84}, {}, kRed, 28);
  const auto close = hider(panel);
  ui::closesOnBack(
      panel, &f.keyButton(box, "Close", "common_close", {275, 556}, {250, kRowH}, close, kGreen));
  // The bottom row holds three buttons, at 55 to 255, 275 to 525 and 545 to 745, with 20 between
  // neighbours. A wider one needs the others moved.
  auto& realFight = addRealFightSwitch(f.e, box, {545, 556}, {200, kRowH}, f.click.get());
  realFight.picture = {"button"};
  realFight.fontSize = 26;
  auto& holdToCut = addHoldToCutSwitch(f.e, box, {55, 556}, {200, kRowH}, f.click.get());
  holdToCut.picture = {"button"};
  holdToCut.fontSize = 26;

  // Made after the settings so that it draws over them.
  GameObject* confirm = nullptr;
  buildClearProgress(f, &confirm);
  clear.onClick.subscribe([confirm] { confirm->setActive(true); });
}

// The fields are named after what a tap does, not after what is shown: `off` holds the music-on
// picture, whose button mutes, and `on` holds the music-off picture, whose button unmutes.
void buildMusicSwitch(Front& f) {
  // A scene without a top bar gets the switch straight on the canvas.
  GameObject* bar = f.canvas->findChild("TopBar");
  if (!bar) bar = f.canvas;
  GameObject* holder = ui::node(f.e, bar, "AudioController");
  auto& audio = holder->add<AudioController>();
  AudioController* a = &audio;
  // One spot, one of the two shown: the picture says what plays now.
  audio.off = ui::node(f.e, holder, "SoundOn");
  f.button(
       audio.off, "Mute", "", {kW - 84, 8}, {64, 64}, [a] { a->Mute(); }, palette::kText)
      .picture = {"icon_music_on"};
  audio.off->findChild("Mute")->get<eng::Button>()->anchor = eng::Anchor::kTopRight;
  audio.on = ui::node(f.e, holder, "SoundOff");
  f.button(
       audio.on, "UNMute", "", {kW - 84, 8}, {64, 64}, [a] { a->UNMute(); }, palette::kText)
      .picture = {"icon_music_off"};
  audio.on->findChild("UNMute")->get<eng::Button>()->anchor = eng::Anchor::kTopRight;
  // A music object switched off earlier in this run stays off, and cannot be found by
  // its tag: the switch starts from what it is.
  GameObject* music = Music::instanceRef ? &Music::instanceRef->gameObject() : nullptr;
  if (!music) music = f.e.findWithTag("audio");
  audio.Sound = music;
  // With no music object at all this is false, so the music-on picture is shown. The two setActive
  // calls take opposite values, which keeps exactly one picture up at the start.
  const bool muted = music && !music->activeSelf();
  audio.off->setActive(!muted);
  audio.on->setActive(muted);
}

// Builds the prompt and the thank-you message and fills the rateus component with them. Nothing
// here opens the prompt; it is handed to the menu through RateUsPanel.
void buildRating(Front& f) {
  GameObject* box = nullptr;
  GameObject* panel = f.modal("RateUsPanel", {760, 440}, &box);
  f.menu.RateUsPanel = panel;
  auto& rate = panel->add<rateus>();
  rate.storePage = content::menuLinks().storePage;
  f.text(box, "Title", "rate_title", {0, 26}, {760, 60}, 42, Align::kCenter);
  f.text(box, "Text", "rate_text", {0, 90}, {760, 44}, 30, Align::kCenter);
  rateus* r = &rate;
  constexpr float kStar = 100, kGap = 16;
  // Five stars and four gaps take 564, so the row starts at 98 and the stars sit at 98, 214, 330,
  // 446 and 562, with 98 left over on the right too.
  const float left = (760 - (5 * kStar + 4 * kGap)) / 2;
  for (int i = 0; i < 5; ++i) {
    auto& b = f.button(
        box, "Rating(" + std::to_string(i) + ")", "\xE2\x98\x86", {left + i * (kStar + kGap), 150},
        {kStar, kStar}, [r, i] { r->Rating(i); }, kGrey, 64);
    b.picture = {};
    // The lit star is a gold label over the button's own unlit one, switched on and off without
    // touching the button.
    auto& lit = ui::label(f.e, &b.gameObject(), "Star", "\xE2\x98\x85", {0, 0}, {kStar, kStar}, 72,
                          Align::kCenter, palette::kGold);
    lit.gameObject().setActive(false);
    // Pushed in order, so Stars[i] belongs to the button that calls Rating(i). Numbers run from 0
    // to 4: the third star is 2.
    rate.Stars.push_back(&lit.gameObject());
  }
  // The answer button for the stars chosen; the two share one spot.
  rate.SubmitButton = ui::node(f.e, box, "Submit");
  f.keyButton(
      rate.SubmitButton, "SubmitLessRating", "rate_submit", {255, 290}, {250, 84},
      [r] { r->SubmitLessRating(); }, kGreen);
  rate.RateButton = ui::node(f.e, box, "Rate");
  f.keyButton(
      rate.RateButton, "RateHighRating", "rate_store", {230, 290}, {300, 84},
      [r] { r->RateHighRating(); }, kGreen);
  // No star is chosen yet, so neither answer is offered.
  rate.RateButton->setActive(false);
  rate.SubmitButton->setActive(false);
  const auto close = hider(panel);
  auto& closeRating = f.button(box, "Close", "X", {760 - 92, 8}, {84, 84}, close, kRed, 30);
  closeRating.picture = {};
  ui::closesOnBack(panel, &closeRating);

  GameObject* thanksBox = nullptr;
  // Made after the prompt, so it draws over it.
  GameObject* thanks = f.modal("ThankYouPanel", {600, 280}, &thanksBox);
  rate.ThankYouPanel = thanks;
  f.text(thanksBox, "Text", "rate_thanks", {0, 50}, {600, 70}, 36, Align::kCenter);
  const auto closeThanks = hider(thanks);
  ui::closesOnBack(thanks, &f.keyButton(thanksBox, "Close", "common_ok", {200, 170}, {200, 76},
                                        closeThanks, kGreen));
}

// Each choice loads its scene directly, with no state passed on; the handlers capture the engine
// pointer and not the Front.
void buildPractice(Front& f, eng::Button& open) {
  GameObject* box = nullptr;
  GameObject* panel = f.modal("PracticePanel", {800, 480}, &box);
  open.onClick.subscribe([panel] { panel->setActive(true); });
  f.text(box, "Title", "practice_title", {0, 22}, {800, 60}, 44, Align::kCenter);
  f.text(box, "Text", "practice_text", {0, 90}, {800, 44}, 28, Align::kCenter);
  Engine* e = &f.e;
  f.keyButton(
      box, "StringFlight", "practice_string", {60, 170}, {330, 90},
      [e] { e->loadScene(kPracticeScene); }, palette::kButton, 30);
  f.text(box, "StringText", "practice_string_text", {60, 268}, {330, 80}, 22, Align::kCenter);
  f.keyButton(
      box, "DodgeFlight", "practice_dodge", {410, 170}, {330, 90},
      [e] { e->loadScene(kDodgeScene); }, palette::kButtonAlt, 28);
  f.text(box, "DodgeText", "practice_dodge_text", {410, 268}, {330, 80}, 22, Align::kCenter);
  const auto close = hider(panel);
  ui::closesOnBack(panel,
                   &f.keyButton(box, "Close", "common_back", {275, 370}, {250, 80}, close, kRed));
}

// The click of the menu's front-end buttons, made with the first of them.
eng::AudioSource* menuClick(Engine& e) {
  // Looked up first, so that both public builders share one source however often this runs. An
  // object without an AudioSource falls through, and a new one is made.
  if (GameObject* sounds = e.findByPath("MenuSounds"))
    if (auto* s = sounds->get<eng::AudioSource>()) return s;
  // The settings' effects slider sets its volume.
  auto& click = e.create("MenuSounds")->add<eng::AudioSource>();
  click.clip = "click";
  return &click;
}

}  // namespace

// Makes the two entry buttons without actions; buildMenuFront finds them by name and connects
// their panels. It can therefore run earlier, when the buttons must draw under something built in
// between.
void buildMenuFrontButtons(Engine& engine, GameObject* canvas, MainMenu& menu) {
  Front f{engine, canvas, menu, menuClick(engine)};
  GameObject* main = menu.mainMenu ? menu.mainMenu : canvas;
  buildMusicSwitch(f);
  // Both buttons keep 40 free at the right edge. The first ends at 208 and the second starts at
  // 224.
  f.keyButton(main, "SettingsPress", "menu_settings", {kW - 40 - 210, 132}, {210, 76}, {},
              palette::kButtonAlt, 28);
  f.keyButton(main, "PracticePress", "menu_practice", {kW - 40 - 210, 224}, {210, 76}, {},
              palette::kButtonAlt, 28);
}

void buildMenuFront(Engine& engine, GameObject* canvas, MainMenu& menu) {
  addLanguageTable(engine);
  // The click source has to exist before buildSettings, which gathers the scene's sources for the
  // effects slider; a source made after that is not in its list.
  Front f{engine, canvas, menu, menuClick(engine)};
  GameObject* main = menu.mainMenu ? menu.mainMenu : canvas;
  // Skipped when the buttons were made earlier, otherwise there would be two of each. The lookups
  // below are dereferenced unchecked, so the names must match those in buildMenuFrontButtons.
  if (main->findChild("SettingsPress") == nullptr) buildMenuFrontButtons(engine, canvas, menu);
  buildSettings(f, *main->findChild("SettingsPress")->get<eng::Button>());
  buildPractice(f, *main->findChild("PracticePress")->get<eng::Button>());
  buildRating(f);

  // Under the canvas, so that it rests while the intro covers the menu.
  auto& back = ui::node(engine, canvas, "BackAndroid")->add<BackAndroid>();
  back.ParentLeveleName = "Quit";
  // Copied now, so the menu's ExitPanel must be set before this function is called.
  back.ExitPanel = menu.ExitPanel;
}

}  // namespace kites
