#pragma once
// Deployment settings of the menu scene: the external links its buttons open.
#include <string>
#include <vector>

namespace kites::content {

struct MenuLinks {
  std::string storePage;                // this game's page in the store (rating)
  std::string developerPage;            // the maker's page in the store
  std::string socialPage;               // the maker's social-network page
  std::vector<std::string> otherGames;  // five other games of the maker, in button order
};

// Set per release; these point at the studio's own placeholder pages.
inline const MenuLinks& menuLinks() {
  static const MenuLinks links{
      "https://example.com/kites/store",
      "https://example.com/kites/developer",
      "https://example.com/kites/social",
      {"https://example.com/kites/games/1", "https://example.com/kites/games/2",
       "https://example.com/kites/games/3", "https://example.com/kites/games/4",
       "https://example.com/kites/games/5"},
  };
  return links;
}

}  // namespace kites::content
