/*
 * Builds two full-canvas screens once, a list of achievements and a leaderboard, then copies the
 * local game service's state into them. install() makes the object and runs build(), which stores
 * the widget pointers that the fill methods use unchecked. Each late update asks the service which
 * screen is open, fills that one and switches the panels to match. The buttons touch no panel
 * themselves: closing goes to the service and the toggle flips showDaily_, so their effect shows
 * when a later update reads the new state.
 */
#include "backend/house/GameServiceScreens.h"

#include "backend/house/OverlayBuild.h"
#include "platform/Services.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Phrases.h"

namespace eng {

namespace {
using Screen = gameservice::LocalGameService::Screen;
const Color kBack = Color::rgb(0x101c3d);
const Color kRowColor = Color::rgb(0x1d2b53);
const Color kGold = Color::rgb(0xffd23f);
const Color kGreen = Color::rgb(0x3ad45a);
const Color kLocked = Color::rgb(0x6b7280);
const Color kMuted = Color::rgb(0xb8c2d8);
const Color kBlue = Color::rgb(0x2e9bd6);
constexpr float kW = kCanvasWidth, kH = kCanvasHeight;
// build() makes this many cells and fillAchievements() indexes the same number, so rows_ must hold
// them all. The two columns of five in build() also count on ten.
constexpr int kShownRows = 10;
// Entries start at y 214 and step by 66, so the fifth spans 478 to 536 and ends above the line of
// text at 570.
constexpr int kBoardRows = 5;
}  // namespace

// The component is attached before build() runs, because build() reaches the engine through
// gameObject(). growForFingers() comes last, when the tree it is given already holds the buttons.
GameServiceScreens& GameServiceScreens::install(Engine& engine) {
  GameObject* root = overlay::node(engine, nullptr, "GameServiceScreens");
  engine.keepOnLoad(root);
  auto& view = root->add<GameServiceScreens>();
  view.build();
  growForFingers(*root);
  return view;
}

// Has to run before the first onLateUpdate(), which uses achievements_ and leaderboard_ without a
// null check. Both screens start inactive and wait for the service to ask for them.
void GameServiceScreens::build() {
  Engine& e = gameObject().engine();
  GameObject* root = &gameObject();
  gameservice::LocalGameService* service = &e.services().localGameService();
  click_ = &root->add<AudioSource>();
  click_->clip = "click";
  phrases_ = &root->add<Phrases>();
  phrases_->texts = {
      {"gs_unlocked_on", "Unlocked {0}"},
      {"gs_locked", "Locked"},
      {"gs_unlocked_count", "{0} of {1} unlocked"},
      {"board_no_score", "no score yet"},
      {"board_you", "You"},
      {"board_best_on", "Best reported on {0}"},
      {"board_how_to_report", "Sign in and open the menu to report your coins."},
      {"board_rank", "RANK"},
      {"board_player", "PLAYER"},
      {"board_coins", "COINS"},
      {"board_date", "DATE"},
      {"board_points", "POINTS"},
      {"board_code", "CODE"},
      {"board_show_daily", "DAILY SKY"},
      {"board_show_bests", "BEST COINS"},
      {"board_daily_title", "Daily sky"},
      {"board_daily_none",
       "Fly the daily sky from the menu: each result is kept here with its code."},
      {"board_daily_note", "Anyone can check a code against the match's shared replay."},
  };
  AudioSource* click = click_;
  // This helper may capture by reference because it is called only inside build(). The click
  // handler within outlives build(), so it copies the two pointers instead.
  auto closeButton = [&](GameObject* parent) {
    auto& close = overlay::button(e, parent, "Close", "CLOSE", {kW - 200, 16}, {176, 56}, kBlue,
                                  [click, service] {
                                    click->play();
                                    service->closeScreen();
                                  });
    close.fontSize = 24;
    parent->add<CloseOnBack>().close = &close;  // the back key closes the screen too
  };

  achievements_ =
      &overlay::panel(e, root, "Achievements", {0, 0}, {kW, kH}, kBack, false).gameObject();
  // Over the bars a wide or tall window leaves beside the canvas too.
  overlay::panel(e, achievements_, "Bleed", {-kW, -kH}, {3 * kW, 3 * kH}, kBack);
  overlay::label(e, achievements_, "Title", "ACHIEVEMENTS", {0, 14}, {kW, 56}, 40, Align::kCenter,
                 kGold);
  summary_ = &overlay::label(e, achievements_, "Summary", "", {24, 24}, {300, 40}, 24, Align::kLeft,
                             kMuted);
  closeButton(achievements_);
  // Two columns of five.
  for (int i = 0; i < kShownRows; ++i) {
    // Fills the left column first: i = 7 gives x 660 and y 100 + 120 * 2 = 340. Rows are 108 high,
    // which leaves a gap of 12.
    float x = i < 5 ? 40.f : 660.f, y = 100.f + 120.f * static_cast<float>(i % 5);
    auto& row =
        overlay::panel(e, achievements_, "Row" + std::to_string(i), {x, y}, {580, 108}, kRowColor);
    GameObject* r = &row.gameObject();
    Row cells;
    // The badge must stay a direct child of its row: fillAchievements() finds the row to show or
    // hide through the badge's parent.
    cells.badge = &overlay::panel(e, r, "Badge", {14, 14}, {80, 80}, kLocked);
    overlay::label(e, &cells.badge->gameObject(), "Number", std::to_string(i + 1), {0, 0}, {80, 80},
                   36);
    cells.title = &overlay::label(e, r, "Title", "", {110, 8}, {300, 40}, 28, Align::kLeft);
    cells.rule = &overlay::label(e, r, "Rule", "", {110, 50}, {460, 34}, 22, Align::kLeft, kMuted);
    cells.state = &overlay::label(e, r, "State", "", {330, 14}, {236, 30}, 18, Align::kRight);
    rows_.push_back(cells);
  }

  leaderboard_ =
      &overlay::panel(e, root, "Leaderboard", {0, 0}, {kW, kH}, kBack, false).gameObject();
  overlay::panel(e, leaderboard_, "Bleed", {-kW, -kH}, {3 * kW, 3 * kH}, kBack);
  overlay::label(e, leaderboard_, "Title", "LEADERBOARD", {0, 14}, {kW, 56}, 40, Align::kCenter,
                 kGold);
  closeButton(leaderboard_);
  // Between the bests and the daily skies; the back key still closes the screen.
  auto& toggle = overlay::button(e, leaderboard_, "DailyToggle", "DAILY SKY", {24, 16}, {236, 56},
                                 kBlue, [this, click] {
                                   click->play();
                                   // Only the flag changes here. fillLeaderboard() reads it on its
                                   // next run and renames the button and the headings.
                                   showDaily_ = !showDaily_;
                                 });
  toggle.fontSize = 22;
  toggleButton_ = &toggle;
  boardTitle_ =
      &overlay::label(e, leaderboard_, "Board", "", {0, 90}, {kW, 44}, 30, Align::kCenter, kMuted);
  // Header and entries share the left edge 190 and the cell offsets 20, 120, 430 and 670, which
  // keeps each heading over its column. Move them together.
  GameObject* header =
      &overlay::panel(e, leaderboard_, "Header", {190, 150}, {900, 56}, kRowColor).gameObject();
  headRank_ =
      &overlay::label(e, header, "Rank", "RANK", {20, 8}, {90, 40}, 24, Align::kLeft, kMuted);
  headPlayer_ =
      &overlay::label(e, header, "Player", "PLAYER", {120, 8}, {300, 40}, 24, Align::kLeft, kMuted);
  headScore_ =
      &overlay::label(e, header, "Coins", "COINS", {430, 8}, {200, 40}, 24, Align::kRight, kMuted);
  headDate_ =
      &overlay::label(e, header, "Date", "DATE", {670, 8}, {210, 40}, 24, Align::kRight, kMuted);
  // One row per best the player set, the highest first.
  for (int i = 0; i < kBoardRows; ++i) {
    GameObject* entry = &overlay::panel(e, leaderboard_, "Entry" + std::to_string(i),
                                        {190, 214 + 66.f * i}, {900, 58}, kRowColor)
                             .gameObject();
    BoardRow cells;
    // The rank is written once and left alone by the fill methods, since entry i holds the result
    // at index i in either mode. They also reach the entry through this label's parent.
    cells.rank = &overlay::label(e, entry, "Rank", std::to_string(i + 1), {20, 8}, {90, 42}, 30,
                                 Align::kLeft, kGold);
    cells.player = &overlay::label(e, entry, "Player", "", {120, 8}, {300, 42}, 28, Align::kLeft);
    cells.score =
        &overlay::label(e, entry, "Coins", "", {430, 8}, {200, 42}, 30, Align::kRight, kGold);
    cells.date =
        &overlay::label(e, entry, "Date", "", {670, 8}, {210, 42}, 24, Align::kRight, kMuted);
    boardRows_.push_back(cells);
  }
  boardDate_ =
      &overlay::label(e, leaderboard_, "Date", "", {0, 570}, {kW, 40}, 24, Align::kCenter, kMuted);
  overlay::label(e, leaderboard_, "Note", "Scores kept by the game service on this device.",
                 {0, 640}, {kW, 40}, 22, Align::kCenter, kMuted);
}

// Reads the rows anew on each late update while the screen is open, so an unlock shows without
// having to be signalled.
void GameServiceScreens::fillAchievements() {
  auto rows = gameObject().engine().services().localGameService().achievements();
  int unlocked = 0;
  for (int i = 0; i < kShownRows; ++i) {
    Row& cells = rows_[static_cast<size_t>(i)];
    // With 7 rows from the service, cells 0 to 6 are shown and 7 to 9 hidden. The test has to come
    // before rows[i] is read, which would otherwise run past the end.
    bool has = i < static_cast<int>(rows.size());
    cells.badge->gameObject().parent()->setActive(has);
    if (!has) continue;
    const gameservice::AchievementRow& a = rows[static_cast<size_t>(i)];
    unlocked += a.unlocked ? 1 : 0;
    cells.badge->color = a.unlocked ? kGreen : kLocked;
    // The names the game gave the service, in the player's language where it has them.
    const std::string key = gameservice::textKey(a.id);
    cells.title->text = phrases_->sayOr(key, a.title);
    cells.title->color = a.unlocked ? Color{} : kMuted;
    // The rule has its own phrase, under the title's key with _rule appended, so a title can be
    // translated while its rule still falls back to the service's text.
    cells.rule->text = phrases_->sayOr(key + "_rule", a.rule);
    cells.state->text =
        a.unlocked ? phrases_->say("gs_unlocked_on", {a.date}) : phrases_->say("gs_locked");
    cells.state->color = a.unlocked ? kGreen : kLocked;
  }
  summary_->text =
      phrases_->say("gs_unlocked_count", {std::to_string(unlocked), std::to_string(rows.size())});
}

// Runs from fillLeaderboard() once the rank heading and the toggle are set. It reuses the bests'
// cells: the player column takes the date, the score column the points and the date column the
// code.
void GameServiceScreens::fillDaily() {
  const auto results = gameObject().engine().services().localGameService().dailyResults();
  boardTitle_->text = phrases_->say("board_daily_title");
  headPlayer_->text = phrases_->say("board_date");
  headScore_->text = phrases_->say("board_points");
  headDate_->text = phrases_->say("board_code");
  for (size_t i = 0; i < boardRows_.size(); ++i) {
    const BoardRow& cells = boardRows_[i];
    const bool has = i < results.size();
    GameObject* row = cells.rank->gameObject().parent();
    // Entries without a result are hidden, not cleared: with 2 results, entries 2 to 4 go. The
    // comparison spares a setActive() call when nothing has changed.
    if (row->activeSelf() != has) row->setActive(has);
    if (!has) continue;
    cells.player->text = results[i].date;
    cells.score->text = std::to_string(results[i].score);
    cells.date->text = results[i].code;
  }
  // With no results every entry is hidden, so the bottom line tells the player how to earn one.
  if (results.empty()) {
    boardDate_->text = phrases_->say("board_daily_none");
  } else {
    boardDate_->text = phrases_->say("board_daily_note");
  }
}

// Sets what both modes share, then hands over to fillDaily() or fills the bests. The headings are
// written on each run because the other mode leaves its own words in the same labels.
void GameServiceScreens::fillLeaderboard() {
  headRank_->text = phrases_->say("board_rank");
  // The caption names the list a press leads to, not the one on show.
  if (showDaily_) {
    toggleButton_->caption = phrases_->say("board_show_bests");
  } else {
    toggleButton_->caption = phrases_->say("board_show_daily");
  }
  // Leaves the method as well, so the headings of the bests below do not overwrite the daily ones.
  if (showDaily_) return fillDaily();
  headPlayer_->text = phrases_->say("board_player");
  headScore_->text = phrases_->say("board_coins");
  headDate_->text = phrases_->say("board_date");
  auto boards = gameObject().engine().services().localGameService().leaderboards();
  // front() on an empty list is undefined, so without a board the method ends here.
  if (boards.empty()) return;
  // Only the first board is drawn. The reference points into the local list and holds until the
  // method returns.
  const gameservice::LeaderboardRow& b = boards.front();
  boardTitle_->text = phrases_->sayOr(gameservice::textKey(b.id), b.title);
  const std::string& name = gameObject().engine().services().localGameService().playerName();
  for (size_t i = 0; i < boardRows_.size(); ++i) {
    const BoardRow& cells = boardRows_[i];
    const bool has = i < b.bests.size();
    GameObject* row = cells.rank->gameObject().parent();
    if (row->activeSelf() != has) row->setActive(has);
    if (!has) continue;
    // The bests all belong to the one local player, so each entry repeats the same name, or the
    // phrase for "You" while the name is empty.
    cells.player->text = name.empty() ? phrases_->say("board_you") : name;
    cells.score->text = std::to_string(b.bests[i].score);
    cells.date->text = b.bests[i].date;
  }
  boardDate_->text =
      b.hasScore ? phrases_->say("board_best_on", {b.date}) : phrases_->say("board_how_to_report");
}

// Fills before it switches, so a screen gets its contents before it becomes active. At most one of
// the two flags is true, and any other screen value turns both panels off.
void GameServiceScreens::onLateUpdate() {
  Screen screen = gameObject().engine().services().localGameService().screen();
  bool a = screen == Screen::kAchievements, l = screen == Screen::kLeaderboards;
  if (a) fillAchievements();
  if (l) fillLeaderboard();
  if (achievements_->activeSelf() != a) achievements_->setActive(a);
  if (leaderboard_->activeSelf() != l) leaderboard_->setActive(l);
}

}  // namespace eng
