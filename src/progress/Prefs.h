#pragma once
// The game's saved progress over the engine's ProgressStore: every key the game keeps,
// with its default, and the few helpers every part uses (index-suffixed keys, counters).
#include <cstdint>
#include <string>

namespace kites::prefs {

// Key names, exactly as stored.
namespace key {
// The balances: changed through the Wallet only.
inline constexpr const char* kScore = "Score";  // the coin balance
inline constexpr const char* kGems = "Gems";
inline constexpr const char* kSpin = "Spin";
inline constexpr const char* kSpinWheelCollected = "SpinWheelCollected";
inline constexpr const char* kKitePrefix = "Kite";        // + index: 1 = owned
inline constexpr const char* kThreadsPrefix = "Threads";  // + index: 1 = owned
inline constexpr const char* kKiteTexture = "KiteTexture";
inline constexpr const char* kThreadTexture = "ThreadTexture";
inline constexpr const char* kUnlockedLevel = "UnlockedLevel";
inline constexpr const char* kSelectedLevel = "SelectedLevel";
inline constexpr const char* kGameMode = "GameMode";  // 0 career level, 1 timed match
// The timed match is that day's daily sky (20270104); 0 or absent: an ordinary one.
inline constexpr const char* kDailySkyDay = "DailySkyDay";
inline constexpr const char* kTutorialWatched = "TutorialWatched";
inline constexpr const char* kFailedTimes = "FailedTimes";
inline constexpr const char* kTotalKiteCut = "TotalKiteCut";
inline constexpr const char* kUnlockedAchievementPrefix = "UnlockedAchievement";  // + 0..9
inline constexpr const char* kLogin = "Login";
inline constexpr const char* kPlayerName = "PlayerName";  // string
inline constexpr const char* kPlayerAvatar = "PlayerAvatar";
inline constexpr const char* kOpName = "OpName";  // string
inline constexpr const char* kOpImgNmbr = "OpImgNmbr";
inline constexpr const char* kShowLevelsMenu = "showLevelsMenu";
inline constexpr const char* kMenuCutScene = "menuCutScene";
inline constexpr const char* kRateUsTurn = "RateUsTurn";
inline constexpr const char* kRateUs = "RateUs";
inline constexpr const char* kVibration = "Vibration";            // 0 = on
inline constexpr const char* kSoundVolume = "SoundVolume";        // effects, percent; absent 100
inline constexpr const char* kMusicVolume = "MusicVolume";        // percent; absent 100
inline constexpr const char* kMusicMuted = "MusicMuted";          // 1 = the music is off
inline constexpr const char* kHoldToCut = "HoldToCut";            // 1 = holding CUT cuts
inline constexpr const char* kGiftLastOpen = "GiftLastOpen";      // string, 100-ns ticks
inline constexpr const char* kRewardLastOpen = "RewardLastOpen";  // string, 100-ns ticks
inline constexpr const char* kCoinRewardCollected = "CoinRewardCollected";
inline constexpr const char* kGemRewardCollected = "GemRewardCollected";
inline constexpr const char* k20MinRewardCollected = "20MinRewardCollected";
inline constexpr const char* kQuest0 = "Quest0";
inline constexpr const char* kQuestPrefix = "Quest";   // + index: 1 = complete
inline constexpr const char* kLanguage = "_language";  // string
inline constexpr const char* kLanguageIndex = "_language_index";
inline constexpr const char* kRealFight = "RealFight";  // 1 = locks are fought by string work
}  // namespace key

// Prefix followed by the index in plain decimal digits: ("Kite", 3) -> "Kite3".
std::string indexed(const std::string& prefix, int index);

int32_t getInt(const std::string& key, int32_t def = 0);
void setInt(const std::string& key, int32_t value);
std::string getString(const std::string& key, const std::string& def = "");
void setString(const std::string& key, const std::string& value);
// A stored name ("PlayerName", "OpName") cleaned and capped exactly as a typed name
// is: a store edited by hand or damaged never puts control bytes or 10 kB in a label.
std::string getName(const std::string& key);
// Counters are a read followed by a write of the value plus one, stopping at the
// largest 32-bit value; returns the new value.
int32_t increment(const std::string& key);
// A volume stored in percent (absent: full), as 0..1; a value outside 0..100 is clamped.
float volume(const std::string& key);
void setVolume(const std::string& key, float volume);
void flush();
void deleteAll();

// Holds back the flushes asked for while it lives and flushes once when the outermost
// one ends, so that a change made of several writes reaches the disk whole or not at all.
class FlushTogether {
 public:
  FlushTogether();
  ~FlushTogether();
  FlushTogether(const FlushTogether&) = delete;
  FlushTogether& operator=(const FlushTogether&) = delete;
};

}  // namespace kites::prefs
