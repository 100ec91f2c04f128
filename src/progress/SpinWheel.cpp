/*
 * Runs each paid spin as a routine spread over many frames. StartSpin checks the spinAllowed flag
 * and the spins held, then Spin takes one spin, turns the wheel a random number of steps with
 * growing pauses, and looks up the prize by the angle reached. The flag is cleared before the
 * payment and set again after the prize, which keeps a second spin out. Buttons that start a spin
 * follow the spin count, those in blockWhileSpinning follow the flag, and onUpdate sets both again
 * each frame.
 */
#include "progress/SpinWheel.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Widgets.h"
#include "progress/AchievementCheck.h"
#include "progress/KiteSelection.h"
#include "progress/Prefs.h"
#include "progress/Wallet.h"

namespace prefs = kites::prefs;
namespace key = kites::prefs::key;
using kites::Wallet;

namespace {
constexpr int kStepDegrees = 45;
constexpr int kSegments = 8;

// Prefers a component on the wheel's own object and searches the engine's objects only without
// one; callers test the result for null.
template <class T>
T* sibling(eng::GameObject& self) {
  if (T* t = self.get<T>()) return t;
  return self.engine().findObjectOfType<T>(true);
}
}  // namespace

SpinWheel::Prize SpinWheel::prizeAt(int angle) {
  switch (angle) {
    case 0:
      return {Prize::kCoins, 50};
    case 45:
      return {Prize::kExtraSpin, 0};
    case 135:
      return {Prize::kCoins, 500};
    case 180:
      return {Prize::kCoins, 200};
    case 225:
      return {Prize::kKite, 0};
    case 270:
      return {Prize::kCoins, 100};
    case 315:
      return {Prize::kThread, 0};
    default:  // 90, and anything off the wheel
      return {};
  }
}

// The parity of the floor settles a tie: 12.5 has the even floor 12 and stays there, 13.5 has the
// odd floor 13 and becomes 14.
int SpinWheel::roundHalfEven(double v) {
  double f = std::floor(v);
  double rest = v - f;
  if (rest > 0.5) return static_cast<int>(f) + 1;
  if (rest < 0.5) return static_cast<int>(f);
  return static_cast<int>(f) % 2 == 0 ? static_cast<int>(f) : static_cast<int>(f) + 1;
}

void SpinWheel::setSpinnable(bool on) {
  if (SpinWheelButton) SpinWheelButton->interactable = on;
  for (eng::Button* b : spinControls)
    if (b) b->interactable = on;
}

// Spins bought or won show, and can be spun, at once.
void SpinWheel::onAwake() {
  Wallet::follow(Wallet::kSpins, *this, [this](int32_t spins) {
    SpinLeft = spins;
    if (SpinLeftText) SpinLeftText->text = std::to_string(spins);
    setSpinnable(spins != 0);
  });
}

void SpinWheel::onUpdate() {
  if (!gameServices) gameServices = gameObject().engine().findObjectOfType<AchievementCheck>();
  SpinLeft = Wallet::balance(Wallet::kSpins);
  setSpinnable(SpinLeft != 0);
  for (eng::Button* b : blockWhileSpinning)
    if (b) b->interactable = spinAllowed;
}

void SpinWheel::GiveSpinWheels(int Spins) {
  SpinLeft = Wallet::credit(Wallet::kSpins, Spins);
  setSpinnable(true);
}

void SpinWheel::StartSpin() {
  // Read afresh from the wallet, since SpinLeft may be older than the last change.
  SpinLeft = Wallet::balance(Wallet::kSpins);
  if (!spinAllowed || SpinLeft <= 0) return;
  gameObject().engine().startRoutine(this, Spin());
}

void SpinWheel::turn() {
  // Wraps at eight: three turns from step 6 give 7, 0 and 1, which leaves the picture at 45
  // degrees.
  steps_ = (steps_ + 1) % kSegments;
  if (SpinWheelButton) SpinWheelButton->rotation = static_cast<float>(steps_ * kStepDegrees);
}

eng::Routine SpinWheel::Spin() {
  eng::Engine& engine = gameObject().engine();
  spinAllowed = false;
  for (eng::Button* b : blockWhileSpinning)
    if (b) b->interactable = false;
  // Paid before the first wait, so a routine that ends midway does not give the spin back.
  Wallet::spend(Wallet::kSpins, 1);
  SpinLeft = Wallet::balance(Wallet::kSpins);
  if (SpinLeft == 0) setSpinnable(false);

  randomvalue = engine.random().range(20, 30);
  timeInterval = 0.1f;

  // The loop plays on the wheel's first sound source, prizes on its second (if any), so
  // that a prize does not cut the last pass of the loop.
  std::vector<eng::AudioSource*> sources;
  if (SpinWheelButton) sources = SpinWheelButton->gameObject().getAll<eng::AudioSource>();
  audioSource = sources.empty() ? nullptr : sources.front();
  eng::AudioSource* prizeSource = sources.size() > 1 ? sources[1] : audioSource;
  auto play = [this](eng::AudioSource* source, size_t sound, bool loop) {
    // A missing source or a sound list that is too short just means silence; the spin goes on.
    if (!source || sound >= spinWheelSounds.size()) return;
    source->clip = spinWheelSounds[sound];
    source->loop = loop;
    source->play();
  };
  play(audioSource, 0, true);

  const int r1 = roundHalfEven(randomvalue * 0.5);
  const int r2 = roundHalfEven(randomvalue * 0.85);
  // With 20 steps r1 is 10 and r2 is 17: steps 0 to 10 pause 0.1 s, 11 to 17 pause 0.2 s, and 18
  // and 19 pause 0.8 s, about 4.1 s in all.
  for (int i = 0; i < randomvalue; ++i) {
    turn();
    if (i > r1) timeInterval = 0.2f;
    if (i > r2) timeInterval = 0.8f;
    co_await eng::WaitSeconds{timeInterval};
  }

  // From step 0, 20 steps end on 20 % 8 = 4, which is 180 degrees and pays 200 coins.
  finalAngle = steps_ * kStepDegrees;
  eng::log::info("spin wheel: stopped at " + std::to_string(finalAngle) + " degrees after " +
                 std::to_string(randomvalue) + " steps");
  if (audioSource) audioSource->stopLooping();

  {
    // The prize and its count reach the disk together.
    prefs::FlushTogether together;
    const Prize prize = prizeAt(finalAngle);
    switch (prize.kind) {
      case Prize::kCoins:
        play(prizeSource, 2, false);
        Wallet::credit(Wallet::kCoins, prize.coins);
        break;
      case Prize::kExtraSpin:
        play(prizeSource, 1, false);
        GiveSpinWheels(1);
        break;
      case Prize::kKite:
        play(prizeSource, 1, false);
        if (KiteSelection* shop = sibling<KiteSelection>(gameObject()))
          shop->SpinWheelKitePurchase();
        break;
      case Prize::kThread:
        play(prizeSource, 1, false);
        if (KiteSelection* shop = sibling<KiteSelection>(gameObject()))
          shop->SpinWheelThreadPurchase();
        break;
      case Prize::kNothing:
        break;
    }
    // A stop on 90 degrees pays nothing, so it neither raises the count nor checks achievements.
    if (prize.kind != Prize::kNothing) {
      prefs::increment(key::kSpinWheelCollected);
      if (gameServices) gameServices->CheckForUnlock();
    }
  }
  spinAllowed = true;
  for (eng::Button* b : blockWhileSpinning)
    if (b) b->interactable = true;
}
