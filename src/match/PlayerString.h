#pragma once
// The player's string as the opponents' strings see it: where it runs, from its first
// start point to the kite point, so that a cut kite comes back clear of it. Found by
// this type.
#include "platform/Component.h"

namespace eng {
class GameObject;
}

class PlayerString : public eng::Component {
 public:
  static constexpr const char* kKitePointTag = "PlayerPoint";  // the string's far end

  // The first start point, or null while the string has none.
  virtual const eng::GameObject* firstPoint() const = 0;
};
