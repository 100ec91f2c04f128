#pragma once
// The player's string and the kite fight. The string is thin box segments from each start
// point to the kite, laid out every frame. When its first segment touches an opponent's
// string the two kites lock (isPeach): six presses of the cut button before the health bar
// drains cut the opponent; an empty bar loses. Also ends the match when the kite stays in
// a crash zone, and credits the catch of a falling cut kite.
#include <cstdint>
#include <vector>

#include "match/PlayerString.h"
#include "match/RopeLayout.h"
#include "platform/Engine.h"
#include "platform/Ref.h"
#include "platform/render/Renderers.h"
#include "progress/Prefs.h"

namespace eng {
class Label;
class RigidBody;
}  // namespace eng

class chat;
class CrashForecast;
class HelicopterController;
class PlayerHealth;
class LockFight;
class SPGameManager;

class PlayerRope : public PlayerString {
 public:
  static constexpr const char* kHolderName = "PlayerRope #";  // followed by the index
  static constexpr const char* kPlayerTag = "Player";         // the first segment's tag
  static constexpr const char* kEnemyTag = "Enemy";
  static constexpr const char* kCrashTag = "Finish";
  static constexpr int kPlayerLayer = 2;         // the layer ray casts ignore
  static constexpr float kDrainPerFrame = 0.9f;  // health lost per 1/60 s of play
  static constexpr int kCutPresses = 6;
  // With "Hold to cut" on, a held CUT counts a press at once and then one this often: a
  // fast tapper's pace, so that holding cuts as soon as six fast taps would.
  static constexpr double kHoldTapSeconds = 2.0 / 15;
  static constexpr const char* kHoldToCutKey = kites::prefs::key::kHoldToCut;
  static constexpr double kStartSeconds = 1;      // contacts ignored at match start
  static constexpr double kReflySeconds = 7;      // a cut opponent comes back
  static constexpr double kCrashSeconds = 3;      // inside a crash zone ends the match
  static constexpr double kCollectedSeconds = 2;  // the "kite collected" notice
  static constexpr double kOpponentEmojiSeconds = 4;
  // After a lost fight the strings cannot lock again for this long, so that a player who
  // does nothing is not locked and beaten over and over by the same kite.
  static constexpr double kLostGraceSeconds = 5;
  // A falling kite starts at least this far from the player's string: a catch is earned.
  static constexpr float kFallingClearance = 4;
  // Nothing of a falling kite comes this close to the string left where it was at the cut.
  static constexpr float kFallingPathClearance = 2.5f;

  std::vector<eng::MaterialRef> ThreadMaterial;   // one per thread, by stored "ThreadTexture"
  float radius = 0.05f;                           // thickness of a segment
  eng::GameObject* mainPoint = nullptr;           // far end: the kite point, or the touched segment
  eng::GameObject* PeachButton = nullptr;         // the cut button
  eng::GameObject* KiteCollectedPanel = nullptr;  // shown for 2 s after a catch
  std::vector<eng::GameObject*> points;           // start points, one segment each
  std::vector<eng::GameObject*> MoveButtons;      // the flight buttons
  eng::Mesh cubeMesh = eng::unitCube();
  int32_t selectedThreadTex = 0;          // the stored "ThreadTexture"
  bool isStart = false;                   // the first second of the match
  bool isWaitTime = false;                // no new entanglement: during one and 7 s after a cut
  bool isPeach = false;                   // entangled
  eng::MeshRenderer* FirkiMat = nullptr;  // the reel; its second material shows the thread
  chat* chatScript = nullptr;
  int32_t CaughtKiteNumbers = 0;  // multiplier of the catch reward; every catch clears it
  SPGameManager* GmScript = nullptr;
  eng::Label* TapsText = nullptr;           // taps left of six, on the cut button
  eng::GameObject* CrossingMark = nullptr;  // where the strings meet, while locked
  eng::GameObject* CrashWarning =
      nullptr;                        // shown while the kite is in or heading for a crash zone
  eng::Label* CrashHint = nullptr;    // on the warning: what to do about it
  CrashForecast* forecast = nullptr;  // sees the crash zone coming
  LockFight* realFight = nullptr;     // the string-work fight, when the mode is on

  // The cut button: the sixth press of an entanglement cuts the opponent.
  void CutButton();
  // The cut button going down and coming up: with "Hold to cut" on, holding it presses.
  void CutPress(bool down);
  static bool holdToCut();
  // A falling cut kite touched the string.
  void KiteCaught();
  // Delayed call: hides the opponent's emoji.
  void hideImoji();

  int32_t count() const { return count_; }
  int32_t imojiNmbr() const { return imojiNmbr_; }
  bool isInCollider() const { return isInCollider_; }
  eng::GameObject* KiteOnPech() const { return KiteOnPech_.get(); }
  eng::GameObject* cutKite() const { return cutKite_.get(); }
  // The falling kite the last cut left, while it falls.
  eng::GameObject* fallingKite() const { return falling_.get(); }
  const std::vector<eng::Ref<eng::GameObject>>& holders() const { return holders_; }
  const eng::GameObject* firstPoint() const override {
    return points.empty() ? nullptr : points[0];
  }
  // The thread material for a stored thread; a thread without one gets the last (the
  // best) material, as the health table gives it the top range.
  eng::MaterialRef threadMaterial(int32_t thread) const;

  void onStart() override;  // builds the string, once
  void onUpdate() override;
  void onTriggerEnter(eng::BoxCollider& other) override;
  void onTriggerLeave(eng::BoxCollider& other) override;

 private:
  friend class RealFight;  // ends its locks with the same cut or loss
  void buildString();
  void drainHealth();
  void layout();
  void beginEntanglement(eng::GameObject& touched);
  void loseEntanglement();
  void freeAfterLoss();  // back to free flight after a lost entanglement
  void cut();
  void showFlightButtons(bool on);
  void refillHealth();
  // Timed routines, in game time.
  eng::Routine InstentiatKite();    // re-flies the cut opponent
  eng::Routine CheckForGameOver();  // one per crash-zone entry
  eng::Routine HideKiteCollectPanel();
  // Where the falling kite of a cut starts: the cut kite's place, moved clear of the string.
  eng::Vec3 fallingKiteStart(eng::Vec3 kite) const;
  // Gives a falling kite its path, clear of the string as it lies now.
  void planFall(eng::GameObject* falling, eng::Vec3 from) const;
  void showTapsLeft();
  void warnOfCrash();
  void endLockMarks();  // the crossing mark and the "Cutting!" notice go
  void playSound(const char* clip);
  eng::RigidBody* kiteBody() const;
  bool vibrationOn() const;

  PlayerHealth* playerHealth_ = nullptr;
  std::vector<eng::Ref<eng::GameObject>> holders_;  // built at start, one per point
  std::vector<kites::RopeSegmentInputs> laidOut_;   // per segment, what it was last laid out from
  eng::Ref<eng::GameObject> KiteOnPech_;            // the opponent segment touched
  eng::Ref<eng::GameObject> pointOfInstentiat_;     // its string anchor, with the KitesSpawner
  int32_t imojiNmbr_ = 0;                           // last chat draw, 1 or 2
  eng::Ref<eng::GameObject> cutKite_;               // the opponent kite last cut
  eng::Ref<eng::GameObject> falling_;               // the falling kite it left
  HelicopterController* HeliScript_ = nullptr;
  bool isInCollider_ = false;
  int32_t count_ = 0;    // cut presses in this entanglement
  bool warned_ = false;  // the crash warning is up
  int shownHint_ = -1;   // which way out the warning shows; -1 none
  void countPress();
  bool holding_ = false;       // CUT held with "Hold to cut" on
  bool pressCounted_ = false;  // that hold's press counted; its click does not again
  double holdClock_ = 0;       // game time held since the last counted press
};
