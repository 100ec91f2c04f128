#pragma once
// A way of fighting out a lock other than tapping CUT. The player's string hands it each
// lock and stops draining the health while it runs; the fight ends the lock with the
// string's own cut or loss. The string knows it only by this type.
#include "platform/Component.h"

namespace eng {
class GameObject;
}

class LockFight : public eng::Component {
 public:
  // The lock began against the opponent string `touched`.
  virtual void lockBegan(eng::GameObject& touched) = 0;
  virtual bool running() const = 0;
};
