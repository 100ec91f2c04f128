#pragma once
// Tells the player, on every screen, that progress is not reaching the disk (a store
// that could not be opened for writing, or a save that failed).
#include "platform/Component.h"
#include "platform/Ref.h"

namespace eng {
class Widget;
}

class SaveWarning : public eng::Component {
 public:
  eng::Ref<eng::Widget> message;  // shown only while saving fails

  void onStart() override { onUpdate(); }
  void onUpdate() override;
};
