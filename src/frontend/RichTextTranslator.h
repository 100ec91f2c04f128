#pragma once
// Shows the translation of its key, markup and all, on the rich label of its object,
// once, at its first frame.
#include <string>

#include "platform/Component.h"

class RichTextTranslator : public eng::Component {
 public:
  std::string key;

  void onStart() override;
};
