#pragma once
// Draws our house ads with the interface model, over whatever scene is loaded: the video
// (kites flying across a promotion of the game, a countdown, skip then close), the
// app-open card, the top banner, the medium rectangle and the consent form. It mirrors
// HouseAds every frame and sends the player's presses back to it; it decides nothing.
#include <vector>

#include "platform/Component.h"

namespace eng {
class AudioSource;
class Button;
class Engine;
class GameObject;
class Image;
class Label;
class Panel;
class Phrases;
namespace ads {
class HouseAds;
}

class HouseAdsView : public Component {
 public:
  // Creates the view on its own object, kept across scene loads.
  static HouseAdsView& install(Engine& engine);

  void onLateUpdate() override;

 private:
  void build();
  void syncVideo(ads::HouseAds& house);
  void syncBanners(ads::HouseAds& house);

  GameObject* video_ = nullptr;
  GameObject* appOpen_ = nullptr;
  GameObject* topBanner_ = nullptr;
  GameObject* rectangle_ = nullptr;
  GameObject* consent_ = nullptr;
  Label* countdown_ = nullptr;
  Label* headline_ = nullptr;
  Panel* progress_ = nullptr;
  Button* skip_ = nullptr;
  Button* close_ = nullptr;
  std::vector<Image*> kites_;
  AudioSource* click_ = nullptr;
  Phrases* phrases_ = nullptr;
  AudioSource* earned_ = nullptr;
  bool wasRan_ = false;
};

}  // namespace eng
