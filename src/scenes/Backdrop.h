#pragma once
// A small rooftop town with its sun, for the scenes that show the sky without a match
// (the intro, the practice flights). The match builds its own, larger town.
#include <string>

#include "platform/Math.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace kites::backdrop {

// Rows of houses around the origin (x -32..32, z -10..30), a street under them and the
// sun. Returns the town's root.
eng::GameObject* buildTown(eng::Engine& engine);
// A kite picture that flaps, facing -z, its top along +y; `kite` is a shop index.
eng::GameObject* buildKite(eng::Engine& engine, const std::string& name, int kite, float size);

}  // namespace kites::backdrop
