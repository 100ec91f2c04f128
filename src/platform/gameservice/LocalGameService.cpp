/*
 * Keeps achievement unlocks, leaderboard bests and daily results as text in a ProgressStore, and
 * answers the game's requests through a queue. pump() drives it: it notes the network state and
 * clock that other calls read, retries unsaved records, then runs the queue. Reports are refused
 * until an authenticate() has fallen due with initialize() and activate() already called, and an
 * id must have been defined first. Definitions live only in memory; the getters for the screens
 * copy them and fill in what the store holds.
 */
#include "platform/gameservice/LocalGameService.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "platform/Log.h"
#include "platform/store/ProgressStore.h"

namespace eng::gameservice {

namespace {
const std::string kAchievementKey = "achievement.";
// The board's id follows. The day of the best and the list of past bests sit under the same key
// with ".date" and ".bests" added.
const std::string kScoreKey = "leaderboard.";
const std::string kDailyKey = "daily.results";  // "date score code" lines, newest first
constexpr size_t kKeptDailies = 20;
}  // namespace

// Works in years that start on 1 March, so a leap day falls at the end of its year; 719468 moves
// day 0 to 1 March of year 0. For day 719162, z is 719468, era 4, doe 135080, yoe 369, doy 306 and
// mp 10, which gives 1970-01-01. Ticks of 0 give 0001-01-01.
std::string dateFromTicks(uint64_t ticks) {
  // Days since 1970-01-01 (day 719162 of the calendar), then the civil date.
  int64_t z = static_cast<int64_t>(ticks / 864000000000ull) - 719162 + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0, and each run of five takes 153 days. 10 and 11 are January and
  // February, which belong to the next civil year, hence the 1 added to y below.
  int64_t mp = (5 * doy + 2) / 153;
  int64_t d = doy - (153 * mp + 2) / 5 + 1;
  int64_t m = mp < 10 ? mp + 3 : mp - 9;
  int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  char buf[80];
  std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld", static_cast<long long>(y),
                static_cast<long long>(m), static_cast<long long>(d));
  return buf;
}

namespace {
// A damaged record reads as no score.
bool parseScore(const std::string& s, int64_t& out) {
  // The whole text must be a number: "12x" fails, yet out already holds 12, so callers have to go
  // by the result and not by out.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

// An empty store from the start lets every method use store_ before open() is called.
LocalGameService::LocalGameService() : store_(std::make_unique<ProgressStore>()) {}
LocalGameService::~LocalGameService() {
  if (store_) store_->flush();
}

// Starts a new store and copies nothing from the one before, so open the file before anything is
// reported.
void LocalGameService::open(const std::string& path, bool backgroundCommits) {
  store_ = std::make_unique<ProgressStore>();
  store_->setBackgroundCommits(backgroundCommits);
  store_->open(path, "game-service store");
}

bool LocalGameService::saveFailed() const { return store_->saveFailed(); }
bool LocalGameService::inUse() const { return store_->inUse(); }
void LocalGameService::flush() { store_->flush(); }
void LocalGameService::checkpointInBackground() { store_->checkpointInBackground(); }

void LocalGameService::defineAchievement(const std::string& id, const std::string& title,
                                         const std::string& rule) {
  // Defining an id again updates its row in place, which keeps its position and avoids a
  // duplicate.
  for (AchievementRow& r : achievementDefs_)
    if (r.id == id) {
      r.title = title;
      r.rule = rule;
      return;
    }
  achievementDefs_.push_back({id, title, rule});
}

void LocalGameService::defineLeaderboard(const std::string& id, const std::string& title) {
  for (LeaderboardRow& r : leaderboardDefs_)
    if (r.id == id) {
      r.title = title;
      return;
    }
  leaderboardDefs_.push_back({id, title});
}

void LocalGameService::pump(double now, bool networkReachable, uint64_t clockTicks) {
  // Set before the queue runs, so a sign-in that falls due in this call sees the current network
  // state.
  reachable_ = networkReachable;
  clock_ = clockTicks;
  // A record that could not be saved is tried again a few times a second.
  if (store_->hasPending() && (now - lastRetry_ >= 0.25 || now < lastRetry_)) {
    // A time earlier than the last retry means the caller's clock restarted. Without that test, a
    // last retry at 500 and a new time of 2 would hold retries back until 500.25.
    lastRetry_ = now;
    store_->flushInBackground();
  }
  queue_.pump(now);
}

void LocalGameService::note(const std::string& line) const {
  if (debugLog_) log::info("game service: " + line);
}

// Accepted and refused reports both answer through the queue, and an empty done is allowed.
void LocalGameService::answer(std::function<void(bool)> done, bool ok) {
  queue_.post([done, ok] {
    if (done) done(ok);
  });
}

void LocalGameService::initialize(const ClientConfig&) {
  initialized_ = true;
  note("initialised");
}

SocialPlatform& LocalGameService::activate() {
  activated_ = true;
  note("activated as the social platform");
  return *this;
}

void LocalGameService::authenticate(std::function<void(bool)> done) {
  queue_.postAt(queue_.now() + signInSeconds, [this, done] {
    // Judged when the sign-in falls due, not when it was asked for, so initialize() and activate()
    // may still come in between. A later attempt that fails also signs the player out.
    bool ok = initialized_ && activated_ &&
              (signIn == SignIn::kOk || (signIn == SignIn::kAuto && reachable_));
    authenticated_ = ok;
    note(ok ? "signed in as the local player" : "sign-in failed");
    if (done) done(ok);
  });
}

void LocalGameService::reportProgress(const std::string& achievementId, double percent,
                                      std::function<void(bool)> done) {
  if (!authenticated_) return answer(done, false);
  bool known = false;
  for (const AchievementRow& r : achievementDefs_) known = known || r.id == achievementId;
  if (!known) {
    note("no achievement " + achievementId);
    return answer(done, false);
  }
  std::string key = kAchievementKey + achievementId;
  // The key is written once, so a repeated report keeps the first unlock's date. Progress below
  // 100 is not stored but still answers true.
  if (percent >= 100 && !store_->hasKey(key)) {
    store_->setString(key, dateFromTicks(clock_));
    store_->flushInBackground();
    note("unlocked " + achievementId);
  }
  answer(done, true);
}

void LocalGameService::reportScore(int64_t score, const std::string& leaderboardId,
                                   std::function<void(bool)> done) {
  if (!authenticated_) return answer(done, false);
  bool known = false;
  for (const LeaderboardRow& r : leaderboardDefs_) known = known || r.id == leaderboardId;
  if (!known) {
    note("no leaderboard " + leaderboardId);
    return answer(done, false);
  }
  std::string key = kScoreKey + leaderboardId;
  // Kept as text: a score may pass the store's 32-bit integers.
  int64_t old = 0;
  // An equal score is not a new best. With no readable record any score counts, even a negative
  // one.
  if (!parseScore(store_->getString(key), old) || score > old) {
    const std::string date = dateFromTicks(clock_);
    store_->setString(key, std::to_string(score));
    store_->setString(key + ".date", date);
    // The bests over time, newest first, as "score date" lines.
    std::string history = std::to_string(score) + " " + date;
    std::istringstream older(store_->getString(key + ".bests"));
    std::string line;
    // kept starts at 1 for the new best already in history, so at most seven older lines follow
    // when kKeptBests is 8. Blank lines are dropped without counting.
    for (size_t kept = 1; kept < kKeptBests && std::getline(older, line);)
      if (!line.empty()) {
        history += "\n" + line;
        ++kept;
      }
    store_->setString(key + ".bests", history);
    store_->flushInBackground();
  }
  note("score " + std::to_string(score) + " on " + leaderboardId);
  answer(done, true);
}

void LocalGameService::showLeaderboardUI() {
  screen_ = Screen::kLeaderboards;
  note("leaderboard screen shown");
}

void LocalGameService::showAchievementsUI() {
  screen_ = Screen::kAchievements;
  note("achievement screen shown");
}

std::vector<AchievementRow> LocalGameService::achievements() const {
  std::vector<AchievementRow> out = achievementDefs_;
  for (AchievementRow& r : out) {
    r.date = store_->getString(kAchievementKey + r.id);
    r.unlocked = !r.date.empty();
  }
  return out;
}

// Fields are split at spaces when read back, so date and code must each be one non-empty word: a
// code "ab cd" would return as "ab". A second result for the same date adds another line.
void LocalGameService::recordDaily(const DailyResult& r) {
  std::string lines = r.date + " " + std::to_string(r.score) + " " + r.code;
  std::istringstream older(store_->getString(kDailyKey));
  std::string line;
  for (size_t kept = 1; kept < kKeptDailies && std::getline(older, line);)
    if (!line.empty()) {
      lines += "\n" + line;
      ++kept;
    }
  store_->setString(kDailyKey, lines);
  store_->flush();
  note("daily sky " + r.date + ": " + std::to_string(r.score) + ", code " + r.code);
}

std::vector<DailyResult> LocalGameService::dailyResults() const {
  std::vector<DailyResult> out;
  std::istringstream in(store_->getString(kDailyKey));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    DailyResult r;
    // Read as a word first, so that "15x" is rejected whole. Reading straight into a number would
    // take 15 and leave "x" to pass as the code.
    std::string score;
    // A line that does not read is left out: the record is the device's own.
    if (words >> r.date >> score >> r.code && parseScore(score, r.score)) out.push_back(r);
  }
  return out;
}

std::vector<LeaderboardRow> LocalGameService::leaderboards() const {
  std::vector<LeaderboardRow> out = leaderboardDefs_;
  for (LeaderboardRow& r : out) {
    r.hasScore = parseScore(store_->getString(kScoreKey + r.id), r.best);
    r.date = store_->getString(kScoreKey + r.id + ".date");
    std::istringstream bests(store_->getString(kScoreKey + r.id + ".bests"));
    std::string line;
    while (std::getline(bests, line)) {
      const size_t space = line.find(' ');
      LeaderboardRow::Entry e;
      // "1200 2026-12-24" splits at the first space into score 1200 and its date. A line without a
      // space or with a bad score is skipped, and the rest still show.
      if (space == std::string::npos || !parseScore(line.substr(0, space), e.score)) continue;
      e.date = line.substr(space + 1);
      r.bests.push_back(e);
    }
    // A record from before the bests were kept still shows its one best.
    if (r.bests.empty() && r.hasScore) r.bests.push_back({r.best, r.date});
  }
  return out;
}

// An id without a dot is used whole, so "newbie" gives "gs_newbie". Ids that differ only before
// the first dot share one key.
std::string textKey(const std::string& id) {
  const size_t dot = id.find('.');
  std::string key = "gs_" + (dot == std::string::npos ? id : id.substr(dot + 1));
  std::replace(key.begin(), key.end(), '.', '_');
  return key;
}

}  // namespace eng::gameservice
