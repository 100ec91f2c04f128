// The main menu's link buttons: one whose address this build leaves empty is not shown,
// so that no button in the menu leads nowhere.
#include "platform/GameObject.h"
#include "scenes/MenuContent.h"

namespace kites::content {

void hideUnconfiguredLinks(eng::GameObject* mainPanel, const MenuLinks& links) {
  if (!mainPanel) return;
  auto showIf = [mainPanel](const char* name, bool configured) {
    if (eng::GameObject* o = mainPanel->findChild(name)) o->setActive(configured);
  };
  showIf("RateUS", !links.storePage.empty());
  showIf("MoreGames", !links.developerPage.empty());
  showIf("Fb", !links.socialPage.empty());
  const char* games[] = {"VeltroGames", "Ad1", "Ad2", "Ad3", "Ad4"};
  bool anyGame = false;
  for (size_t i = 0; i < 5; ++i) {
    const bool set = i < links.otherGames.size() && !links.otherGames[i].empty();
    showIf(games[i], set);
    anyGame = anyGame || set;
  }
  showIf("OtherGamesTitle", anyGame);
}

}  // namespace kites::content
