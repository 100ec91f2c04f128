#pragma once
// Dresses the player's kite at start: the picture chosen in the kite shop (stored
// "KiteTexture") and the tail that goes with it.
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/render/Picture.h"

namespace eng {
class GameObject;
}

class KiteTextures : public eng::Component {
 public:
  enum class Tail { kRed, kYellow, kBlack, kBlue };

  bool isPlayerTex = false;                // false: only reads the stored choice
  std::vector<eng::Picture> kiteTextures;  // one per kite index of the shop, in its order
  int32_t selectedKiteTex = 0;             // the stored choice, read at start
  eng::GameObject* RedTail = nullptr;
  eng::GameObject* YellowTail = nullptr;
  eng::GameObject* BlackTail = nullptr;
  eng::GameObject* BlueTail = nullptr;

  // The tail of each kite index; anything outside 0..34 gets the black one.
  static Tail tailFor(int32_t kiteIndex);

  void onAwake() override;
};
