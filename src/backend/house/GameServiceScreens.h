#pragma once
// Draws the local game service's own screens with the interface model, over whatever
// scene is loaded: every achievement with its rule, locked or unlocked with its date,
// and the leaderboard. It mirrors LocalGameService and closes the screen on request.
#include <vector>

#include "platform/Component.h"

namespace eng {
class AudioSource;
class Button;
class Engine;
class GameObject;
class Label;
class Panel;
class Phrases;

class GameServiceScreens : public Component {
 public:
  // Creates the screens on their own object, kept across scene loads.
  static GameServiceScreens& install(Engine& engine);
  void onLateUpdate() override;

 private:
  struct Row {
    Panel* badge = nullptr;
    Label* title = nullptr;
    Label* rule = nullptr;
    Label* state = nullptr;
  };
  void build();
  void fillAchievements();
  void fillLeaderboard();

  GameObject* achievements_ = nullptr;
  GameObject* leaderboard_ = nullptr;
  std::vector<Row> rows_;
  Label* summary_ = nullptr;
  Label* boardTitle_ = nullptr;
  struct BoardRow {
    Label* rank = nullptr;
    Label* player = nullptr;
    Label* score = nullptr;
    Label* date = nullptr;
  };
  std::vector<BoardRow> boardRows_;
  Label* boardDate_ = nullptr;
  // The header's columns, which say what the rows hold: the bests or the daily skies.
  Label* headRank_ = nullptr;
  Label* headPlayer_ = nullptr;
  Label* headScore_ = nullptr;
  Label* headDate_ = nullptr;
  Button* toggleButton_ = nullptr;  // between the two
  bool showDaily_ = false;
  void fillDaily();
  AudioSource* click_ = nullptr;
  Phrases* phrases_ = nullptr;
};

}  // namespace eng
