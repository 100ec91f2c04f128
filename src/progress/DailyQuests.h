#pragma once
// The quest list. Quest 0 (hold more than 9999 coins) is recorded as "Quest0" once its
// condition holds; each entry shows whether its quest is complete. No quest pays.
#include <vector>

#include "platform/Component.h"

namespace eng {
class GameObject;
}

class DailyQuests : public eng::Component {
 public:
  static constexpr int kQuest0Coins = 10000;  // "more than 9999"

  // Each entry has at least two children: the quest's text and its status label.
  std::vector<eng::GameObject*> QuestLists;

  // Records quest 0 when the coin balance is above 9999.
  void CheckQuestCondition();

  // The coin count of quest 0 follows the balance while the list is open.
  void onAwake() override;
  // Every time the list opens, so coins earned since the last look count at once.
  void onEnable() override;

 private:
  void showStatus();
  [[maybe_unused]] int questNmbr = 0;
  [[maybe_unused]] int availableQuests = 0;
};
