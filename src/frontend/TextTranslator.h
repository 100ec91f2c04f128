#pragma once
// Shows the translation of its key on the label of its object (or on its button's
// caption, or a text field's placeholder), once, at its first frame.
#include <string>
#include <vector>

#include "platform/Component.h"

class TextTranslator : public eng::Component {
 public:
  std::string key;
  // Put where "{0}", "{1}"... stand in the text, for labels that carry a number.
  std::vector<std::string> args;

  void onStart() override;

 private:
  std::string text() const;
};
