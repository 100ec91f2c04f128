#pragma once
// Deployment settings of the menu scene: the external links its buttons open.
#include <string>
#include <vector>

namespace eng {
class GameObject;
}

namespace kites::content {

struct MenuLinks {
  std::string storePage;                // this game's page in the store (rating)
  std::string developerPage;            // the maker's page in the store
  std::string socialPage;               // the maker's social-network page
  std::vector<std::string> otherGames;  // five other games of the maker, in button order
};

// Set per release, before the menu scene is built. An empty address is not configured:
// its main-menu button is not shown, and with no store page there is no rating prompt.
// This build has none of them yet.
inline MenuLinks& menuLinks() {
  static MenuLinks links{"", "", "", {"", "", "", "", ""}};
  return links;
}

// Hides the main panel's link buttons whose address is empty (and the row's title when
// no other game is set).
void hideUnconfiguredLinks(eng::GameObject* mainPanel, const MenuLinks& links);

}  // namespace kites::content
