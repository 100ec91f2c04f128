/*
 * Builds every ad surface once, all inactive, and then follows HouseAds. Each late update reads
 * the ad being shown, the list of banners and the consent flag, and switches the matching panels.
 * Presses go the other way: a button plays the click and calls skip(), close() or answerConsent(),
 * and the panels change only when an update reads the new state. Between updates the view itself
 * remembers just wasRan_, which ties the reward sound to the moment a video's ran flag turns true.
 */
#include "backend/house/HouseAdsView.h"

#include <cmath>

#include "backend/house/OverlayBuild.h"
#include "platform/Services.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Phrases.h"

namespace eng {

namespace {
const Color kNight = Color::rgb(0x0b1a3a);
const Color kRoof = Color::rgb(0x22345f);
const Color kCream = Color::rgb(0xfff4d6);
const Color kInk = Color::rgb(0x1d2b53);
const Color kGold = Color::rgb(0xffd23f);
const Color kBlue = Color::rgb(0x2e9bd6);
const Color kGrey = Color::rgb(0x6b7280);
const Color kDim = Color{0, 0, 0, 0.6f};
constexpr float kW = kCanvasWidth, kH = kCanvasHeight;
// The grey track and the gold bar both start at kTrackX, and syncVideo() scales the bar by
// kTrackW, so a full bar covers the track exactly.
constexpr float kTrackX = 340, kTrackW = 600;  // the video's progress bar
// build() reads this list with a literal count of 5, so the two have to change together.
const char* const kPromoKites[] = {"kite_0", "kite_7", "kite_12", "kite_21", "kite_30"};

// A full-screen ad also covers the bars a wide or tall window leaves beside the canvas.
void bleed(Engine& e, GameObject* screen, Color c) {
  // Starts one canvas up and to the left and spans three each way, which leaves a whole canvas of
  // margin on every side of the screen.
  overlay::panel(e, screen, "Bleed", {-kW, -kH}, {3 * kW, 3 * kH}, c);
}

// Dark text without an outline, for the cream banners and the white form. It returns its argument
// so that it can wrap a label() call.
Label& ink(Label& l) {
  l.color = kInk;
  l.outline = false;
  return l;
}
}  // namespace

HouseAdsView& HouseAdsView::install(Engine& engine) {
  GameObject* root = overlay::node(engine, nullptr, "HouseAds");
  engine.keepOnLoad(root);
  auto& view = root->add<HouseAdsView>();
  view.build();
  growForFingers(*root);
  return view;
}

// Runs before the first update, because the sync methods use the stored pointers without a null
// check. Each surface is a separate panel under the root, so a banner can be switched without
// touching the video or the form.
void HouseAdsView::build() {
  Engine& e = gameObject().engine();
  GameObject* root = &gameObject();
  ads::HouseAds* house = &e.services().houseAds();
  click_ = &root->add<AudioSource>();
  click_->clip = "click";
  phrases_ = &root->add<Phrases>();
  phrases_->texts = {{"ad_reward_in", "Reward in {0} s"}, {"ad_reward_earned", "Reward earned"}};
  earned_ = &root->add<AudioSource>();
  earned_->clip = "coin";
  AudioSource* click = click_;
  // Wraps a handler so that the click sounds first. Both captures are copies, since the buttons
  // keep the result after build() has returned and its locals are gone.
  auto press = [click](std::function<void()> fn) {
    return [click, fn] {
      click->play();
      fn();
    };
  };

  // The top banner and the medium rectangle, each drawn once its banner has loaded.
  auto& top = overlay::panel(e, root, "TopBanner", {(kW - 480) / 2, 0}, {480, 75}, kCream, false);
  top.anchor = Anchor::kTop;  // each banner in its strip at the screen's edge
  topBanner_ = &top.gameObject();
  overlay::image(e, topBanner_, "Kite", "kite_3", {10, 6}, {62, 62});
  ink(overlay::label(e, topBanner_, "Text", "Kite Fight: new kites in the shop!", {80, 6},
                     {360, 36}, 22, Align::kLeft));
  ink(overlay::label(e, topBanner_, "Small", "Fly them on 100 rooftops", {80, 40}, {360, 28}, 18,
                     Align::kLeft));
  ink(overlay::label(e, topBanner_, "AdTag", "AD", {440, 4}, {34, 20}, 14));

  auto& rect = overlay::panel(e, root, "RectangleBanner", {0, kH - 250}, {300, 250}, kCream, false);
  rect.anchor = Anchor::kBottomLeft;
  rectangle_ = &rect.gameObject();
  overlay::image(e, rectangle_, "Logo", "logo", {40, 12}, {220, 94});
  overlay::image(e, rectangle_, "Kite", "kite_14", {110, 108}, {80, 80});
  ink(overlay::label(e, rectangle_, "Text", "Cut kites, win coins", {0, 192}, {300, 30}, 22));
  ink(overlay::label(e, rectangle_, "Small", "Kite Fight - free to play", {0, 220}, {300, 24}, 16));
  ink(overlay::label(e, rectangle_, "AdTag", "AD", {262, 4}, {34, 20}, 14));

  // The video: a promotion of the game's kites with its countdown.
  auto& video = overlay::panel(e, root, "Video", {0, 0}, {kW, kH}, kNight, false);
  video_ = &video.gameObject();
  bleed(e, video_, kNight);
  // Three canvases wide and one canvas height deeper than its 160, so the roof runs on into the
  // bars as the bleed does.
  overlay::panel(e, video_, "Roof", {-kW, 560}, {3 * kW, 160 + kH}, kRoof);
  overlay::image(e, video_, "Logo", "logo", {440, 40}, {400, 170});
  headline_ = &overlay::label(e, video_, "Headline", "35 kites. 100 rooftops. One sky.", {0, 220},
                              {kW, 60}, 40, Align::kCenter, kGold);
  // The kites are made at the origin; syncVideo() places them while the video is showing.
  for (int i = 0; i < 5; ++i)
    kites_.push_back(
        &overlay::image(e, video_, "Kite" + std::to_string(i), kPromoKites[i], {0, 0}, {120, 120}));
  overlay::label(e, video_, "AdTag", "AD  Kite Fight", {24, 20}, {300, 40}, 24, Align::kLeft);
  countdown_ =
      &overlay::label(e, video_, "Countdown", "", {kW - 324, 20}, {300, 40}, 28, Align::kRight);
  overlay::panel(e, video_, "Track", {kTrackX, 640}, {kTrackW, 16}, kGrey);
  // Has no width yet: syncVideo() sets size.x from the share of the video already played.
  progress_ = &overlay::panel(e, video_, "Progress", {kTrackX, 640}, {0, 16}, kGold);
  // Skip and Close overlap, both ending at kW - 24. syncVideo() keeps one of them active at a
  // time, chosen by the ad's ran flag.
  skip_ = &overlay::button(e, video_, "Skip", "SKIP (NO REWARD)", {kW - 284, 80}, {260, 60}, kGrey,
                           press([house] { house->skip(); }));
  skip_->fontSize = 22;
  close_ = &overlay::button(e, video_, "Close", "CLOSE", {kW - 204, 80}, {180, 60}, kBlue,
                            press([house] { house->close(); }));
  // The back key neither skips nor closes a video: the buttons say what each costs.
  video_->add<CloseOnBack>();

  // The app-open card, on each return to the game.
  auto& card = overlay::panel(e, root, "AppOpen", {0, 0}, {kW, kH}, kNight, false);
  appOpen_ = &card.gameObject();
  bleed(e, appOpen_, kNight);
  overlay::label(e, appOpen_, "AdTag", "AD", {24, 20}, {80, 40}, 24, Align::kLeft);
  overlay::image(e, appOpen_, "Logo", "logo", {440, 90}, {400, 170});
  overlay::label(e, appOpen_, "Title", "Welcome back!", {0, 300}, {kW, 70}, 52, Align::kCenter,
                 kGold);
  overlay::label(e, appOpen_, "Text", "Your kites are waiting on the roof.", {0, 380}, {kW, 50},
                 30);
  overlay::image(e, appOpen_, "KiteLeft", "kite_9", {250, 300}, {130, 130});
  overlay::image(e, appOpen_, "KiteRight", "kite_25", {900, 300}, {130, 130});
  auto& continueButton =
      overlay::button(e, appOpen_, "Continue", "CONTINUE TO THE GAME", {430, 500}, {420, 84}, kBlue,
                      press([house] { house->close(); }));
  continueButton.fontSize = 28;
  // Back acts as the continue button here, unlike in the video, whose CloseOnBack is given no
  // button.
  appOpen_->add<CloseOnBack>().close = &continueButton;

  // The consent form.
  // Dimmed by its bleed alone, so the canvas and the bars match.
  auto& dim = overlay::panel(e, root, "Consent", {0, 0}, {kW, kH}, Color{0, 0, 0, 0}, false);
  consent_ = &dim.gameObject();
  consent_->add<CloseOnBack>();  // answered, not dismissed
  bleed(e, consent_, kDim);
  auto& box = overlay::panel(e, consent_, "Form", {260, 130}, {760, 460}, Color::rgb(0xffffff));
  GameObject* form = &box.gameObject();
  ink(overlay::label(e, form, "Title", "Your privacy", {0, 24}, {760, 60}, 40));
  const char* lines[] = {"Kite Fight is free because it shows ads.",
                         "With your consent, our ad network may use data",
                         "from this device to choose ads that suit you.",
                         "Without it you see ads all the same, less suited to you."};
  // Lines step by 44 from y 110, so the last spans 242 to 282 and clears the buttons at 340.
  for (int i = 0; i < 4; ++i)
    ink(overlay::label(e, form, "Line" + std::to_string(i), lines[i], {40, 110 + 44.f * i},
                       {680, 40}, 22));
  // Neither answer hides the form directly; it goes when consentFormShown() turns false.
  overlay::button(e, form, "DoNotConsent", "DO NOT CONSENT", {60, 340}, {300, 80}, kGrey,
                  press([house] { house->answerConsent(false); }))
      .fontSize = 24;
  overlay::button(e, form, "Consent", "CONSENT", {400, 340}, {300, 80}, kBlue,
                  press([house] { house->answerConsent(true); }))
      .fontSize = 28;
}

// A null shown() means no full-screen ad: both panels go off and wasRan_ returns to false. An
// app-open ad takes the card, any other kind the video panel.
void HouseAdsView::syncVideo(ads::HouseAds& house) {
  const ads::ShownAd* shown = house.shown();
  bool card = shown && shown->kind == ads::ShownAd::Kind::kAppOpen;
  bool video = shown && !card;
  if (video_->activeSelf() != video) video_->setActive(video);
  if (appOpen_->activeSelf() != card) appOpen_->setActive(card);
  bool ran = shown && shown->ran;
  // Plays only on the update where ran goes from false to true. wasRan_ is stored before the early
  // return below, so it is reset between ads too; left true, it would silence the next video's
  // reward.
  if (ran && !wasRan_ && video) earned_->play();
  wasRan_ = ran;
  if (!video) return;

  double left = house.remaining();
  // Rounds up, so 4.2 seconds left reads as 5 and 0 does not appear while time remains.
  countdown_->text =
      ran ? phrases_->say("ad_reward_earned")
          : phrases_->say("ad_reward_in", {std::to_string(static_cast<int>(std::ceil(left)))});
  // The share played: 6 seconds left of 30 gives 0.8, a bar 480 wide. A length of zero counts as
  // finished, which avoids the division, and the clamp below keeps the bar inside its track.
  float done = shown->length > 0 ? static_cast<float>(1.0 - left / shown->length) : 1.0f;
  progress_->size.x = kTrackW * std::fmin(std::fmax(done, 0.0f), 1.0f);
  // Skip belongs on screen exactly while ran is false, so finding the two equal means it must be
  // switched. Close is the mirror case.
  if (skip_->gameObject().activeSelf() == ran) skip_->gameObject().setActive(!ran);
  if (close_->gameObject().activeSelf() != ran) close_->gameObject().setActive(ran);

  // Kites weave across the roofline on real time: the game's clock may stand still.
  double t = gameObject().engine().realTime();
  for (size_t i = 0; i < kites_.size(); ++i) {
    // The offset of 1.7 radians per kite keeps them from moving in step. Kite 2 swings about x
    // 570, from 530 to 610, and between y 280 and 380.
    double phase = static_cast<double>(i) * 1.7;
    kites_[i]->pos = {static_cast<float>(110 + 230 * i + 40 * std::sin(t * 1.1 + phase)),
                      static_cast<float>(330 + 50 * std::sin(t * 1.9 + phase))};
  }
}

// Both flags start false and the list turns them on, so a banner that leaves the list is hidden on
// the next pass. Two entries at one position still mean one panel.
void HouseAdsView::syncBanners(ads::HouseAds& house) {
  bool top = false, rect = false;
  for (const ads::ShownBanner& b : house.banners()) {
    top = top || b.position == ads::BannerPosition::kTop;
    rect = rect || b.position == ads::BannerPosition::kBottomLeft;
  }
  if (topBanner_->activeSelf() != top) topBanner_->setActive(top);
  if (rectangle_->activeSelf() != rect) rectangle_->setActive(rect);
}

// The form is checked apart from the shown ad, so it can be up with or without one.
void HouseAdsView::onLateUpdate() {
  ads::HouseAds& house = gameObject().engine().services().houseAds();
  syncVideo(house);
  syncBanners(house);
  bool consent = house.consentFormShown();
  if (consent_->activeSelf() != consent) consent_->setActive(consent);
}

}  // namespace eng
