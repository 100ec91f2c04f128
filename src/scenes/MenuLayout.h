#pragma once
// The main panel's final layout, once every part of the menu has added its buttons.

namespace eng {
class GameObject;
}

namespace kites {

// Play and the timed match in the middle under the logo, the rewards in the left
// column, the shop and the game service in the right one, and the small buttons in one
// row along the bottom. Buttons that a build does not have are skipped.
void layoutMainMenu(eng::GameObject* mainPanel);

}  // namespace kites
