#pragma once
// The pause card's "Save replay" button.
namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace kites {

// A small button in the card's top right corner; the window saves the run so far as a
// replay file and says where.
void addSaveReplayButton(eng::Engine& e, eng::GameObject* pauseCard, float cardWidth);

}  // namespace kites
