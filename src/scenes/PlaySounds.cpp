// The match's sound effects: one source per clip, and a click or a whoosh on every
// button of the play scene. The fight's own sounds (lock, taps, cut, coins, catch,
// warning, win, loss) are asked for by the behaviours that know when they happen.
#include "match/MatchSounds.h"
#include "platform/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/Widgets.h"
#include "scenes/PlayScene.h"

namespace kites {

void buildPlaySounds(eng::Engine& engine, PlaySceneParts& parts) {
  eng::GameObject* holder = engine.create("Match Sounds");
  auto& sounds = holder->add<MatchSounds>();
  for (const char* clip :
       {MatchSounds::kClick, MatchSounds::kFly, MatchSounds::kLock, MatchSounds::kTap,
        MatchSounds::kCut, MatchSounds::kCoin, MatchSounds::kCatch, MatchSounds::kWarn,
        MatchSounds::kWin, MatchSounds::kLose}) {
    auto& source = engine.create(std::string("Sound ") + clip, holder)->add<eng::AudioSource>();
    source.clip = clip;
    sounds.sources.push_back(&source);
  }

  eng::Ref<MatchSounds> ref(&sounds);
  auto play = [ref](const char* clip) {
    return [ref, clip] {
      if (MatchSounds* s = ref.get()) s->play(clip);
    };
  };
  for (eng::Button* b : engine.findObjectsOfType<eng::Button>(true)) {
    if (parts.cutButton && b == parts.cutButton) continue;  // its taps have their own sound
    if (eng::PointerRouter::isHoldButton(*b)) {
      // A hold button also reports a click on release: one sound, on the press.
      b->onPress.subscribe(play(b == parts.moveButton ? MatchSounds::kFly : MatchSounds::kClick));
    } else {
      b->onClick.subscribe(play(MatchSounds::kClick));
    }
  }
}

}  // namespace kites
