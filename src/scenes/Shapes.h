#pragma once
// The game's own shapes and how they move: the stair hut on the rooftops, the string's
// reel, and the bend of a flapping kite. Built once and shared by every renderer.
#include <vector>

#include "platform/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderers.h"

namespace kites::shapes {

// A town block with a flat roof behind a low parapet, windows and a door, inside the
// unit cube: part 0 the walls, part 1 the roof, part 2 the windows.
const eng::Mesh& house();
// Materials for the house's three parts from its wall colour: a paler roof, dark glass.
std::vector<eng::MaterialRef> houseMaterials(const eng::MaterialRef& walls);

// A spool: two flanges and a narrower core, axis along y, inside the unit cube.
const eng::Mesh& reel();

// A kite's bend at the top of a flap (see eng::Animator::bend).
inline const eng::Vec2 kKiteFlap{0.09f, 0.035f};

}  // namespace kites::shapes
