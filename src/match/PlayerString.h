#pragma once
// The player's string as the other kites see it: where it runs, from its first start
// point to the kite point, so that a cut kite comes back clear of it, and the catch of a
// falling kite that touches it. Found by this type.
#include "platform/Component.h"

namespace eng {
class GameObject;
}

class PlayerString : public eng::Component {
 public:
  static constexpr const char* kPlayerTag = "Player";          // the first segment's tag
  static constexpr const char* kKitePointTag = "PlayerPoint";  // the string's far end

  // The first start point, or null while the string has none.
  virtual const eng::GameObject* firstPoint() const = 0;
  // A falling cut kite touched the string.
  virtual void KiteCaught() = 0;
};
