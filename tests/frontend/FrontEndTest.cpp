// The menu's settings, music switch, rating prompt, clearing progress, back key and
// intro, played through the real menu scene.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frontend/BackAndroid.h"
#include "frontend/Music.h"
#include "frontend/rateus.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Widgets.h"
#include "scenes/MenuContent.h"
#include "support/MenuFixture.h"
#include "support/TempFolder.h"

using namespace menutest;
namespace key = kites::prefs::key;

namespace {

// Remembers the last volume the mixer was given for each voice.
class VolumeProbe : public eng::NullAudio {
 public:
  // Keyed by the address of the AudioSource, which is how the test looks voices up. A voice that
  // was never given a volume reads as 0 through the map's operator[], so it fails the comparison
  // with 0.25.
  void setVolume(const void* voice, float volume) override { volumes[voice] = volume; }
  std::map<const void*, float> volumes;
};

const std::string kSettings = "Canvas/SettingsPanel";
const std::string kSettingsBox = "Canvas/SettingsPanel/Dialog";
const std::string kRate = "Canvas/RateUsPanel/Dialog";

}  // namespace

TEST(FrontEnd, SlidersSetTheMixerVolumesOfEffectsAndMusic) {
  MenuFixture f;
  auto probe = std::make_unique<VolumeProbe>();
  // The engine takes ownership of the probe, so a plain pointer is kept for reading it later. It
  // is installed before the menu starts, so the menu's sounds go to it from the beginning.
  VolumeProbe* mixer = probe.get();
  f.engine.setAudio(std::move(probe));
  f.store().setInt(key::kLogin, 1);
  f.start();
  ASSERT_TRUE(f.click("Canvas/mainMenu/SettingsPress"));
  f.frames(1);

  auto* click = f.obj("MenuSounds")->get<eng::AudioSource>();
  eng::AudioSource* music = Music::instanceRef->source();
  // The two sliders get different values, so one that drove the other's sounds would show up
  // below.
  f.obj(kSettingsBox + "/soundSlider")->get<eng::Slider>()->setValue(0.25f);
  f.obj(kSettingsBox + "/musicSlider")->get<eng::Slider>()->setValue(0.5f);
  EXPECT_FLOAT_EQ(click->volume(), 0.25f);
  EXPECT_FLOAT_EQ(mixer->volumes[click], 0.25f);
  // Every effect of the menu follows, whichever panel it belongs to.
  for (eng::AudioSource* s : f.engine.findObjectsOfType<eng::AudioSource>(true)) {
    // The search takes in inactive objects too, which reaches the sounds of closed panels. The
    // music is left out because it follows its own slider.
    if (s == music) continue;
    EXPECT_FLOAT_EQ(s->volume(), 0.25f) << s->gameObject().path();
  }
  EXPECT_FLOAT_EQ(music->volume(), 0.5f);
  EXPECT_FLOAT_EQ(mixer->volumes[music], 0.5f);

  // The music plays on into the next menu: its slider starts where it was left.
  f.start();
  EXPECT_FLOAT_EQ(f.obj(kSettingsBox + "/musicSlider")->get<eng::Slider>()->value(), 0.5f);
}

// The fight vibrates only on a stored 0 (PlayerRopeTest); this is the switch that stores it.
TEST(FrontEnd, VibrationSwitchRoundTrip) {
  MenuFixture f;
  f.store().setInt(key::kLogin, 1);
  f.start();
  ASSERT_TRUE(f.click("Canvas/mainMenu/SettingsPress"));
  f.frames(1);
  // Nothing has been stored for vibration yet, and the switch shows as on.
  EXPECT_TRUE(f.shown(kSettingsBox + "/VibrationOn"));
  EXPECT_FALSE(f.shown(kSettingsBox + "/VibrationOff"));

  // The stored value runs against the usual sense: pressing the button inside VibrationOn stores 1
  // and switches to VibrationOff, while 0 means vibration is on.
  ASSERT_TRUE(f.click(kSettingsBox + "/VibrationOn/Vibration(1)"));
  EXPECT_EQ(f.store().getInt(key::kVibration), 1);
  EXPECT_FALSE(f.shown(kSettingsBox + "/VibrationOn"));
  EXPECT_TRUE(f.shown(kSettingsBox + "/VibrationOff"));

  ASSERT_TRUE(f.click(kSettingsBox + "/VibrationOff/Vibration(0)"));
  EXPECT_EQ(f.store().getInt(key::kVibration), 0);
  EXPECT_TRUE(f.shown(kSettingsBox + "/VibrationOn"));

  // A stored "off" shows as off when the panel opens in a later menu.
  f.store().setInt(key::kVibration, 7);
  // The 7 shows that a value other than 1 counts as off too, so the panel must not compare with 1
  // alone.
  f.start();
  ASSERT_TRUE(f.click("Canvas/mainMenu/SettingsPress"));
  f.frames(1);
  EXPECT_TRUE(f.shown(kSettingsBox + "/VibrationOff"));
  EXPECT_FALSE(f.shown(kSettingsBox + "/VibrationOn"));
}

// A restart: a new process on the same store file.
TEST(FrontEnd, VolumesAndMuteSurviveARestart) {
  // Declared outside the inner block, so the folder and the store file outlive the first fixture
  // and are still there for the second.
  TempFolder tmp;
  const std::string file = (tmp / "p.db").string();
  {
    // The block ends this fixture, its engine and its store before the file is opened again, so
    // the second half can rely only on what was written to disk.
    MenuFixture f;
    ASSERT_TRUE(f.store().open(file));
    f.store().setInt(key::kLogin, 1);
    f.start();
    ASSERT_TRUE(f.click("Canvas/mainMenu/SettingsPress"));
    f.frames(1);
    f.obj(kSettingsBox + "/soundSlider")->get<eng::Slider>()->setValue(0.3f);
    f.obj(kSettingsBox + "/musicSlider")->get<eng::Slider>()->setValue(0.55f);
    ASSERT_TRUE(f.click("Canvas/TopBar/AudioController/SoundOn/Mute"));
    f.frames(2);  // the frame's changes reach the disk
  }
  MenuFixture f;
  ASSERT_TRUE(f.store().open(file));
  // The login is not set again here: it comes from the file, like the volumes and the mute.
  f.start();
  Music* music = Music::instanceRef.get();
  ASSERT_NE(music, nullptr);
  EXPECT_FALSE(music->gameObject().activeSelf()) << "still muted";
  EXPECT_TRUE(f.shown("Canvas/TopBar/AudioController/SoundOff"));
  EXPECT_FALSE(f.shown("Canvas/TopBar/AudioController/SoundOn"));
  // The music's object is inactive while muted, yet its source must already hold the stored
  // volume, so that unmuting brings it back at 0.55.
  EXPECT_FLOAT_EQ(music->source()->volume(), 0.55f);
  // The effects, before the settings panel was ever opened in this run.
  EXPECT_FLOAT_EQ(f.obj("MenuSounds")->get<eng::AudioSource>()->volume(), 0.3f);
  EXPECT_FLOAT_EQ(f.obj(kSettingsBox + "/soundSlider")->get<eng::Slider>()->value(), 0.3f);
  EXPECT_FLOAT_EQ(f.obj(kSettingsBox + "/musicSlider")->get<eng::Slider>()->value(), 0.55f);

  ASSERT_TRUE(f.click("Canvas/TopBar/AudioController/SoundOff/UNMute"));
  EXPECT_EQ(f.store().getInt(key::kMusicMuted), 0);
  EXPECT_TRUE(music->gameObject().activeSelf());
}

// The match has no settings panel: its sounds take the stored effects volume when it is
// built, and the muted music stays off through it.
TEST(FrontEnd, TheStoredEffectsVolumeAndMuteReachTheMatch) {
  // Keeps each clip with the volume it was played at, in order, so the test can check what the
  // mixer was really asked for and not just the sources' settings.
  struct PlayProbe : eng::NullAudio {
    bool play(const void*, const std::string& clip, float volume, bool) override {
      played.emplace_back(clip, volume);
      return true;
    }
    std::vector<std::pair<std::string, float>> played;
  };
  LogCapture log;
  eng::Engine engine;
  auto probe = std::make_unique<PlayProbe>();
  PlayProbe* mixer = probe.get();
  engine.setAudio(std::move(probe));
  kites::registerScenes(engine);
  engine.store().setInt(key::kLogin, 1);
  engine.store().setInt(key::kTutorialWatched, 1);
  // The volume is stored as a whole percentage: 30 here has to come out as 0.3 on the match's
  // sources.
  engine.store().setInt(key::kSoundVolume, 30);
  engine.store().setInt(key::kMusicMuted, 1);
  // Goes through the menu before the match, so the mute is checked across a change of scene and
  // not only on a first load.
  engine.loadSceneNow(kites::kMenuScene);
  engine.runFrame();
  engine.loadSceneNow(kites::kPlayScene);
  for (int i = 0; i < 3; ++i) engine.runFrame();

  ASSERT_NE(Music::instanceRef.get(), nullptr);
  EXPECT_FALSE(Music::instanceRef->gameObject().activeSelf()) << "the music stays muted";
  int effects = 0;
  for (eng::AudioSource* s : engine.findObjectsOfType<eng::AudioSource>(true)) {
    // The music is told apart by its Music component, since the effects volume does not apply to
    // it.
    if (s->gameObject().get<Music>()) continue;
    ++effects;
    EXPECT_FLOAT_EQ(s->volume(), 0.3f) << s->gameObject().path();
  }
  // Keeps the loop above from passing merely because it found no sounds to check.
  EXPECT_GT(effects, 5);
  // Forgets what was played while the scenes loaded, so the entries checked below come from the
  // click on the pause button.
  mixer->played.clear();
  SceneDriver driver(engine);
  ASSERT_TRUE(driver.click("Canvas/PausePress"));
  ASSERT_FALSE(mixer->played.empty()) << "the pause button clicks";
  for (const auto& [clip, volume] : mixer->played) EXPECT_FLOAT_EQ(volume, 0.3f) << clip;
}

TEST(FrontEnd, MuteSwitchesTheMusicOffAndFindsItAgainAcrossMenuLoads) {
  MenuFixture f;
  f.store().setInt(key::kLogin, 1);
  f.start();
  const std::string sw = "Canvas/TopBar/AudioController";
  // This address is used again after the menu is loaded a second time, so the test relies on the
  // music object surviving the load. The check of instanceRef further down confirms that it is
  // still the same one.
  eng::GameObject* music = &Music::instanceRef->gameObject();
  ASSERT_EQ(f.engine.findWithTag("audio"), music);

  ASSERT_TRUE(f.click(sw + "/SoundOn/Mute"));
  f.frames(2);  // searched every frame while nothing carries the tag
  EXPECT_FALSE(music->activeSelf());
  // A muted music object is inactive and the tag search no longer finds it, so the switch cannot
  // depend on that search alone to turn the music back on.
  EXPECT_EQ(f.engine.findWithTag("audio"), nullptr);
  EXPECT_TRUE(f.shown(sw + "/SoundOff"));
  EXPECT_FALSE(f.shown(sw + "/SoundOn"));

  // Still muted in the next menu, whose switch starts from that and can undo it.
  f.start();
  EXPECT_FALSE(music->activeSelf());
  EXPECT_TRUE(f.shown(sw + "/SoundOff"));
  ASSERT_TRUE(f.click(sw + "/SoundOff/UNMute"));
  EXPECT_TRUE(music->activeSelf());
  EXPECT_EQ(Music::instanceRef.get(), music->get<Music>());
  EXPECT_TRUE(music->get<eng::AudioSource>()->isPlaying());
  EXPECT_TRUE(f.shown(sw + "/SoundOn"));
}

TEST(FrontEnd, StarsLightUpToTheOneTappedAndPickTheAnswer) {
  // Declared before the fixture, so the store page is set when the menu is built and is undone
  // only after the fixture is gone. Without a page the prompt would not offer the Rate button.
  menutest::StorePageSet page;
  MenuFixture f;
  f.store().setInt(key::kLogin, 1);
  f.start();
  f.obj("Canvas/RateUsPanel")->setActive(true);
  // Here star is the zero-based index passed to Rating, lit the number of stars that should light,
  // and rate whether the Rate button should show instead of Submit.
  struct Case {
    int star, lit;
    bool rate;
  };
  // Past the last star counts as the last; a negative number lights none.
  const Case cases[] = {{2, 3, false}, {3, 4, true}, {4, 5, true},
                        {0, 1, false}, {9, 5, true}, {-1, 0, false}};
  for (const Case& c : cases) {
    // Called directly because 9 and -1 have no star to tap. Star 2 lights indexes 0 to 2, which
    // makes three and still offers Submit; star 3 lights four and is the first to offer Rate.
    f.menu().RateUsPanel->getInChildren<rateus>(true)->Rating(c.star);
    int lit = 0;
    // Each shown star adds 1 to the count, as true converts to 1.
    for (int i = 0; i < 5; ++i) lit += f.shown(kRate + "/Rating(" + std::to_string(i) + ")/Star");
    EXPECT_EQ(lit, c.lit) << "star " << c.star;
    EXPECT_EQ(f.shown(kRate + "/Rate"), c.rate) << "star " << c.star;
    EXPECT_EQ(f.shown(kRate + "/Submit"), !c.rate) << "star " << c.star;
  }
}

TEST(FrontEnd, EitherAnswerEndsThePromptForGood) {
  {
    MenuFixture f;
    f.store().setInt(key::kLogin, 1);
    f.start();
    f.obj("Canvas/RateUsPanel")->setActive(true);
    // Index 1 means two stars, a low rating, so the answer goes through Submit: the prompt is
    // marked as answered, thanks are shown and no page is opened.
    ASSERT_TRUE(f.click(kRate + "/Rating(1)"));
    ASSERT_TRUE(f.click(kRate + "/Submit/SubmitLessRating"));
    EXPECT_EQ(f.store().getInt(key::kRateUs), 1);
    EXPECT_FALSE(f.shown("Canvas/RateUsPanel"));
    EXPECT_TRUE(f.shown("Canvas/ThankYouPanel"));
    EXPECT_TRUE(f.device().lastUrl.empty());
    ASSERT_TRUE(f.click("Canvas/ThankYouPanel/Dialog/Close"));
    EXPECT_FALSE(f.shown("Canvas/ThankYouPanel"));
  }
  {
    menutest::StorePageSet page;
    MenuFixture f;
    f.store().setInt(key::kLogin, 1);
    f.start();
    f.obj("Canvas/RateUsPanel")->setActive(true);
    ASSERT_TRUE(f.click(kRate + "/Rating(4)"));
    ASSERT_TRUE(f.click(kRate + "/Rate/RateHighRating"));
    EXPECT_EQ(f.store().getInt(key::kRateUs), 1);
    // A high rating opens the store page instead of the thank-you panel, but marks the prompt as
    // answered in the same way.
    EXPECT_EQ(f.device().lastUrl, kites::content::menuLinks().storePage);
    EXPECT_FALSE(f.shown("Canvas/RateUsPanel"));
    EXPECT_FALSE(f.shown("Canvas/ThankYouPanel"));
  }
  {
    // A build without a store page never offers to go there.
    MenuFixture f;
    f.store().setInt(key::kLogin, 1);
    f.start();
    auto* rate = f.menu().RateUsPanel->getInChildren<rateus>(true);
    // Cleared after the menu has started, so Rating has to look at the page at the moment of the
    // tap. Index 4 would otherwise offer Rate.
    rate->storePage.clear();
    rate->Rating(4);
    EXPECT_TRUE(rate->SubmitButton->activeSelf());
    EXPECT_FALSE(rate->RateButton->activeSelf());
  }
}

TEST(FrontEnd, ClearingProgressAsksFirstThenStartsFromTheNameEntry) {
  MenuFixture f;
  f.store().setInt(key::kLogin, 1);
  f.store().setInt(key::kScore, 5000);
  f.store().setString(key::kPlayerName, "Kiran");
  f.start();
  ASSERT_TRUE(f.click("Canvas/mainMenu/SettingsPress"));
  ASSERT_TRUE(f.click(kSettingsBox + "/ClearProgress"));
  ASSERT_TRUE(f.shown("Canvas/ClearProgressPanel"));
  f.frames(1);  // its labels read their texts at their first frame
  EXPECT_NE(f.text("Canvas/ClearProgressPanel/Dialog/Text").find("coins"), std::string::npos);

  // Closing the question must leave the score alone; the same question is then opened again and
  // answered the other way.
  ASSERT_TRUE(f.click("Canvas/ClearProgressPanel/Dialog/Close"));  // keep it
  EXPECT_EQ(f.store().getInt(key::kScore), 5000);
  EXPECT_FALSE(f.shown("Canvas/ClearProgressPanel"));

  ASSERT_TRUE(f.click(kSettingsBox + "/ClearProgress"));
  ASSERT_TRUE(f.click("Canvas/ClearProgressPanel/Dialog/clearPrefs"));
  f.frames(2);
  EXPECT_EQ(f.store().getInt(key::kScore), 0);
  EXPECT_EQ(f.store().getString(key::kPlayerName), "");
  // This kLogin is the fixture's path of the name entry panel, not the store key key::kLogin used
  // above.
  EXPECT_TRUE(f.shown(kLogin));
}

TEST(FrontEnd, BackKeyAsksBeforeLeavingTheMenu) {
  MenuFixture f;
  f.store().setInt(key::kLogin, 1);
  f.start();
  f.frames(3);  // no key, nothing happens
  EXPECT_FALSE(f.shown("Canvas/ExitPanel"));
  f.backKey();
  EXPECT_TRUE(f.shown("Canvas/ExitPanel"));
  EXPECT_FALSE(f.engine.quitRequested());
  // The presses alternate: the first opened the question, this one closes it, and the next opens
  // it again so that its exit button can be clicked.
  f.backKey();
  EXPECT_FALSE(f.shown("Canvas/ExitPanel"));
  f.backKey();
  ASSERT_TRUE(f.click("Canvas/ExitPanel/Dialog/exitPress"));
  EXPECT_TRUE(f.engine.quitRequested());
}

TEST(FrontEnd, BackKeyLoadsItsSceneOrQuits) {
  // A target is either the name of a scene to load or the word Quit. Scene numbers follow the
  // order of addScene, so Second is 1.
  struct Case {
    std::string target;
    int scene;  // -1: quits
  };
  const Case cases[] = {{"Second", 1}, {"Quit", -1}};
  for (const Case& c : cases) {
    LogCapture log;
    eng::Engine engine;
    engine.addScene("First", [&c](eng::Engine& e) {
      e.create("Back")->add<BackAndroid>().ParentLeveleName = c.target;
    });
    engine.addScene("Second", [](eng::Engine& e) { e.create("Second"); });
    engine.loadSceneNow(0);
    // A frame without the key first, to show that the component does nothing until it is pressed.
    engine.runFrame();
    EXPECT_EQ(engine.sceneIndex(), 0);
    // The pump feeds the key in as part of the frame, so a single frame has to cover both the
    // press and the scene change or quit.
    engine.inputPump = [](eng::Engine& e) { e.input().setKey("escape", true); };
    engine.runFrame();
    // For Quit the scene must stay at 0 and a quit be requested; for Second the index becomes 1
    // and no quit may be requested.
    EXPECT_EQ(engine.sceneIndex(), c.scene < 0 ? 0 : c.scene) << c.target;
    EXPECT_EQ(engine.quitRequested(), c.scene < 0) << c.target;
  }
}

TEST(FrontEnd, IntroHandsOverToThePlaySceneAfter25Seconds) {
  MenuFixture f;
  f.store().setInt(key::kLogin, 1);
  f.start();
  ASSERT_TRUE(f.click("Canvas/mainMenu/SettingsPress"));
  ASSERT_TRUE(f.click(kSettingsBox + "/PlayMenuCutScene"));
  f.frames(1);  // the menu reloads, showing the intro over it
  ASSERT_EQ(f.engine.sceneIndex(), kites::kMenuScene);
  ASSERT_TRUE(f.shown("CutScene"));
  EXPECT_FALSE(f.shown("Canvas"));

  // Nothing touched: the hand-over comes with the frame that completes 25 s of game time.
  const double started = f.engine.gameTime();
  eng::GameObject* loading = f.obj("IntroCanvas/LoadingObj");
  int frames = 0;
  // The limit of 2400 frames is 40 seconds at 60 frames a second, well past the 1500 frames that
  // 25 seconds take, so an intro that never hands over fails the test instead of hanging it.
  // Testing the scene first also keeps the loop from touching the loading object after its scene
  // has been replaced.
  while (f.engine.sceneIndex() == kites::kMenuScene && frames < 40 * 60) {
    EXPECT_FALSE(loading->activeSelf());
    f.frames(1);
    ++frames;
  }
  EXPECT_EQ(f.engine.sceneIndex(), kites::kPlayScene);
  // Allows one and a half frames, or 0.025 seconds, because the change can only fall on a whole
  // frame.
  EXPECT_NEAR(f.engine.gameTime() - started, 25.0, 1.5 / 60);
  EXPECT_EQ(f.store().getInt(key::kMenuCutScene), 0);  // the intro plays once
}

TEST(FrontEnd, IntroSkipsToPlayAndBackLeavesItForTheMenu) {
  MenuFixture f;
  f.store().setInt(key::kLogin, 1);
  // Storing 1 makes the menu start with the intro over it, without going through the settings
  // panel.
  f.store().setInt(key::kMenuCutScene, 1);
  f.start();
  ASSERT_TRUE(f.click("IntroCanvas/SkipIntro"));
  f.frames(1);
  EXPECT_EQ(f.engine.sceneIndex(), kites::kPlayScene);

  // The flag is used up once the intro has played, so it is set again before the menu is started
  // for the second half.
  f.store().setInt(key::kMenuCutScene, 1);
  f.start();
  f.engine.inputPump = [](eng::Engine& e) { e.input().setKey("escape", true); };
  f.frames(1);
  // The pump is removed after one frame, so the next runs without a fresh press, which could
  // otherwise reach the menu's own back key and open the exit question.
  f.engine.inputPump = nullptr;
  f.frames(1);
  EXPECT_EQ(f.engine.sceneIndex(), kites::kMenuScene);
  EXPECT_EQ(f.engine.findByPath("CutScene"), nullptr);
  EXPECT_TRUE(f.shown(kMain));
  EXPECT_FALSE(f.shown("Canvas/ExitPanel"));  // the menu's own back key rested
}
