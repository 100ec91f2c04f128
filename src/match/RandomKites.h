#pragma once
// Gives its picture a random one from its own list at start, so opponents look different
// from match to match.
#include <vector>

#include "platform/Component.h"
#include "platform/render/Picture.h"

class RandomKites : public eng::Component {
 public:
  std::vector<eng::Picture> Kites;  // at least one

  void onAwake() override;
};
