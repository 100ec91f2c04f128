#pragma once
// The emoji chat of the timed match: the player sends an emoji from the picker, shown in
// the player's bubble for 4 s; also holds the pictures the opponent answers with.
#include <vector>

#include "platform/Component.h"
#include "platform/render/Picture.h"

namespace eng {
class GameObject;
class Image;
}  // namespace eng

class chat : public eng::Component {
 public:
  static constexpr double kShowSeconds = 4;  // game time an emoji bubble stays up

  eng::Image* imojiToShow = nullptr;    // the player's bubble
  eng::Image* OpImojiToShow = nullptr;  // the opponent's bubble (driven by the string)
  eng::GameObject* chatBox = nullptr;   // the emoji picker
  std::vector<eng::Picture> Imojies;    // the opponent draws from the first five

  // Shows the picture of the pressed emoji in the player's bubble and closes the picker.
  // Each send schedules its own hide, so an earlier send's hide also takes a later emoji.
  void showImoji(eng::Image* image);
  void hide();
};
