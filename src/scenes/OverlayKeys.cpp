// The keys of the house ads' and the game service's screens, which outlive every scene.
#include <string>
#include <utility>
#include <vector>

#include "frontend/OverlayTranslator.h"
#include "platform/Engine.h"
#include "platform/gameservice/LocalGameService.h"
#include "scenes/Languages.h"
#include "scenes/ServiceContent.h"

namespace kites {

// Creates one object whose component holds two lists that tie on-screen wording to language keys.
// The first, texts, pairs the full path of a single label with its key, which suits labels at a
// known place. The second, phrases, pairs only the name of a screen root with a key and gives no
// path to a label. Both lists are filled here in one go, after the component has been added.
void addOverlayTranslator(eng::Engine& engine) {
  // Both prefixes end in a slash, so ads + "Video/Skip" gives "HouseAds/Video/Skip"; the phrases
  // below name their root without one.
  const std::string ads = "HouseAds/", gs = "GameServiceScreens/";
  auto& t = engine.create("OverlayTranslator")->add<OverlayTranslator>();
  // Paths differ but keys may repeat: three AdTag labels share "ad_tag", while the video's has
  // "ad_video_tag". The four Header keys come again among the phrases.
  t.texts = {
      {ads + "TopBanner/Text", "ad_banner_text"},
      {ads + "TopBanner/Small", "ad_banner_small"},
      {ads + "TopBanner/AdTag", "ad_tag"},
      {ads + "RectangleBanner/Text", "ad_rect_text"},
      {ads + "RectangleBanner/Small", "ad_rect_small"},
      {ads + "RectangleBanner/AdTag", "ad_tag"},
      {ads + "Video/AdTag", "ad_video_tag"},
      {ads + "Video/Headline", "ad_video_headline"},
      {ads + "Video/Skip", "ad_video_skip"},
      {ads + "Video/Close", "common_close"},
      {ads + "AppOpen/AdTag", "ad_tag"},
      {ads + "AppOpen/Title", "ad_open_title"},
      {ads + "AppOpen/Text", "ad_open_text"},
      {ads + "AppOpen/Continue", "ad_open_continue"},
      {ads + "Consent/Form/Title", "consent_title"},
      {ads + "Consent/Form/Line0", "consent_line0"},
      {ads + "Consent/Form/Line1", "consent_line1"},
      {ads + "Consent/Form/Line2", "consent_line2"},
      {ads + "Consent/Form/Line3", "consent_line3"},
      {ads + "Consent/Form/DoNotConsent", "consent_no"},
      {ads + "Consent/Form/Consent", "consent_yes"},
      {gs + "Achievements/Title", "menu_achievements"},
      {gs + "Achievements/Close", "common_close"},
      {gs + "Leaderboard/Title", "menu_leaderboard"},
      {gs + "Leaderboard/Close", "common_close"},
      {gs + "Leaderboard/Header/Rank", "board_rank"},
      {gs + "Leaderboard/Header/Player", "board_player"},
      {gs + "Leaderboard/Header/Coins", "board_coins"},
      {gs + "Leaderboard/Header/Date", "board_date"},
      {gs + "Leaderboard/Note", "board_note"},
  };
  // The names the game gives the service: each achievement's title and rule, the board's
  // title.
  for (const content::AchievementText& a : content::achievementTexts()) {
    // An achievement added to achievementTexts() gets its two phrases here with no further change.
    const std::string k = eng::gameservice::textKey(a.id);
    t.phrases.push_back({"GameServiceScreens", k});
    // The rule's key is the title's plus a suffix: "x" gives "x_rule".
    t.phrases.push_back({"GameServiceScreens", k + "_rule"});
  }
  // The board's id goes through the same textKey() as the achievements, but has no rule entry.
  t.phrases.push_back(
      {"GameServiceScreens", eng::gameservice::textKey(GameServiceIds::leaderboard_highest_score)});
  // The leaderboard's columns and its daily skies.
  for (const char* k : {"board_rank", "board_player", "board_coins", "board_date", "board_points",
                        "board_code", "board_show_daily", "board_show_bests", "board_daily_title",
                        "board_daily_none", "board_daily_note"})
    t.phrases.push_back({"GameServiceScreens", k});
}

}  // namespace kites
