/*
 * Reads the stored kite index once in onAwake and, for the player's kite only, uses it to choose
 * both the picture and the tail.
 */
#include "match/KiteTextures.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/Renderers.h"
#include "progress/Prefs.h"

// Grouped by tail, not by number; a new kite index gets the black tail until it is given a case.
KiteTextures::Tail KiteTextures::tailFor(int32_t kiteIndex) {
  switch (kiteIndex) {
    case 0:
    case 1:
    case 2:
    case 14:
    case 21:
    case 23:
      return Tail::kRed;
    case 3:
    case 5:
    case 7:
    case 8:
    case 11:
    case 16:
    case 34:
      return Tail::kYellow;
    case 4:
    case 17:
    case 22:
    case 29:
    case 32:
      return Tail::kBlue;
    default:
      return Tail::kBlack;
  }
}

void KiteTextures::onAwake() {
  selectedKiteTex = kites::prefs::getInt(kites::prefs::key::kKiteTexture);
  if (!isPlayerTex) return;

  if (auto* sprite = gameObject().get<eng::SpriteRenderer>()) {
    // The range test must come before the lookup, since a stored index can be negative or past the
    // end of the list.
    const bool known =
        selectedKiteTex >= 0 && selectedKiteTex < static_cast<int32_t>(kiteTextures.size());
    if (known) {
      sprite->picture = kiteTextures[selectedKiteTex];
    } else if (!kiteTextures.empty()) {
      // An old or edited save: fly the starter kite every player owns and keep the save.
      eng::log::error("KiteTextures: stored KiteTexture " + std::to_string(selectedKiteTex) +
                      " has no picture; showing kite 0");
      sprite->picture = kiteTextures[0];
    }
  }

  eng::GameObject* tail = nullptr;
  switch (tailFor(selectedKiteTex)) {
    case Tail::kRed:
      tail = RedTail;
      break;
    case Tail::kYellow:
      tail = YellowTail;
      break;
    case Tail::kBlack:
      tail = BlackTail;
      break;
    case Tail::kBlue:
      tail = BlueTail;
      break;
  }
  // Only switches a tail on, so all four must start hidden for just one to show.
  if (tail) tail->setActive(true);
}
