#pragma once
// Shows the translation of its key on the label of its object (or on its button's
// caption, or a text field's placeholder), once, at its first frame.
#include <string>

#include "platform/Component.h"

class TextTranslator : public eng::Component {
 public:
  std::string key;

  void onStart() override;
};
