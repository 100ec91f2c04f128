#pragma once
// Sits on an opponent string's anchor and brings its cut kite back into the sky.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace eng {
class GameObject;
}

class KitesSpawner : public eng::Component {
 public:
  eng::Ref<eng::GameObject> KiteToSpawn;  // the kite this anchor re-flies; has an EnemyRope

  // Shows the kite again, at the current position of the first point of its string.
  void CreateObjects();
};
