#pragma once
// The pause card's "Save replay" button, and "Share" on the pause card and the results.
namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace kites {

// A small button in the card's top right corner; the window saves the run so far as a
// replay file and says where.
void addSaveReplayButton(eng::Engine& e, eng::GameObject* pauseCard, float cardWidth);

// "Share" in a card's top left corner: the run so far as a link, to the share sheet or
// the clipboard (and printed on the desktop).
void addShareButton(eng::Engine& e, eng::GameObject* card);

}  // namespace kites
