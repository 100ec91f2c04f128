#pragma once
// The card behind the gems' "+": where gems come from in this game, and the way there.
// The free gift holds gems: while it is ready the card opens it; while it waits the card
// says how long and offers the video that makes it ready at once. The play-time reward
// pays gems too, by playing.
#include "platform/Component.h"

class GiftReward;

namespace eng {
class GameObject;
class Label;
}  // namespace eng

class GetGems : public eng::Component {
 public:
  GiftReward* gift = nullptr;
  eng::GameObject* giftPanel = nullptr;       // what OpenGift shows
  eng::Label* statusText = nullptr;           // the gift's state, in words
  eng::GameObject* openGiftButton = nullptr;  // shown while the gift is ready
  eng::GameObject* videoButton = nullptr;     // shown while it waits

  // Closes the card and opens the gift panel, when the gift is ready.
  void OpenGift();

  void onEnable() override;
  void onUpdate() override;

 private:
  void refresh();
};
