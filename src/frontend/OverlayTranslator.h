#pragma once
// Texts of the screens that stay across scene loads (our house ads, the game service's
// screens), built before any language table loads: each scene that holds one of these sets
// them again in the current language at its first frame, with the sentences those screens
// write at run time (their Phrases).
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"

class OverlayTranslator : public eng::Component {
 public:
  // Object path from its root, and the key of its text (a label's or a button's).
  std::vector<std::pair<std::string, std::string>> texts;
  // Object path of a screen's Phrases, and a key to add to them where the language has it
  // (names that the screen is only given as it runs).
  std::vector<std::pair<std::string, std::string>> phrases;

  void onStart() override;
};
