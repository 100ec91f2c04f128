/*
 * Fills the quest list's status labels from stored flags and the coin balance. Opening the list
 * switches on each entry's first two children, tests quest 0, then writes the labels; a coin
 * change while it is open rewrites them. Entries match their flags by position in the list.
 */
#include "progress/DailyQuests.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Phrases.h"
#include "platform/ui/Translations.h"
#include "platform/ui/Widgets.h"
#include "progress/Prefs.h"
#include "progress/Wallet.h"

namespace prefs = kites::prefs;
namespace key = kites::prefs::key;
using kites::Wallet;

// Passes at 10000 coins but not at 9999. Nothing here clears the flag, so spending coins
// afterwards leaves the quest complete.
void DailyQuests::CheckQuestCondition() {
  if (Wallet::balance(Wallet::kCoins) > kQuest0Coins - 1) prefs::setInt(key::kQuest0, 1);
}

void DailyQuests::onAwake() {
  Wallet::follow(Wallet::kCoins, *this, [this](int32_t) {
    if (isActiveAndEnabled()) showStatus();
  });
}

void DailyQuests::onEnable() {
  for (eng::GameObject* entry : QuestLists) {
    if (!entry) continue;
    const auto& children = entry->transform().children();
    for (size_t i = 0; i < children.size() && i < 2; ++i) children[i]->gameObject().setActive(true);
  }
  // Recorded before the labels are written, so a quest met just now already reads as complete.
  CheckQuestCondition();
  showStatus();
}

void DailyQuests::showStatus() {
  for (size_t i = 0; i < QuestLists.size(); ++i) {
    eng::GameObject* entry = QuestLists[i];
    if (!entry || entry->transform().children().size() < 2) continue;
    auto* status = entry->transform().children()[1]->gameObject().get<eng::Label>();
    if (!status) continue;
    bool done = prefs::getInt(prefs::indexed(key::kQuestPrefix, static_cast<int>(i))) == 1;
    if (done) {
      status->text = eng::Translations::getOr("rewards_quest_done", "Complete");
    } else if (i == 0) {
      status->text = eng::fillMarks(
          eng::Translations::getOr("rewards_quest_coins", "{0} / {1} coins"),
          {std::to_string(Wallet::balance(Wallet::kCoins)), std::to_string(kQuest0Coins)});
    } else {
      status->text = eng::Translations::getOr("rewards_quest_not_yet", "Not yet");
    }
  }
}
