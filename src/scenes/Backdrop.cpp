/*
 * Builds scenery from code: buildTown lays a grid of box houses with a ground slab and a sun under
 * one root, and buildKite makes a flapping picture under a root of its own. Nothing is random, so
 * the town looks the same each time.
 */
#include "scenes/Backdrop.h"

#include <vector>

#include "platform/Engine.h"
#include "platform/render/Renderers.h"
#include "scenes/Content.h"
#include "scenes/Palette.h"
#include "scenes/Shapes.h"

namespace kites::backdrop {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec3;

// Position and scale are local to the parent, so the parts of a house are given relative to its
// foot. A box is centred on its position: a body of height h sits at h / 2 to stand on y = 0.
void box(eng::Engine& e, GameObject* parent, const std::string& name, Vec3 pos, Vec3 scale,
         std::vector<eng::MaterialRef> looks, const eng::Mesh& mesh = eng::unitCube()) {
  GameObject* o = e.create(name, parent);
  o->transform().setLocalPosition(pos);
  o->transform().setLocalScale(scale);
  auto& r = o->add<eng::MeshRenderer>();
  r.mesh = mesh;
  r.materials = std::move(looks);
}

}  // namespace

GameObject* buildTown(eng::Engine& e) {
  GameObject* town = e.create("Town");
  box(e, town, "Ground", {0, -0.15f, 15}, {140, 0.4f, 110},
      {eng::makeMaterial("street", palette::kStreet)});
  const auto& colors = palette::kHouses;
  std::vector<eng::MaterialRef> walls, roofs;
  for (size_t i = 0; i < colors.size(); ++i) {
    walls.push_back(eng::makeMaterial("house_" + std::to_string(i), colors[i]));
    // Roof i takes the wall colour three entries further on, wrapping at the end. Both lists keep
    // the same length because one index, look, picks from each.
    roofs.push_back(
        eng::makeMaterial("roof_" + std::to_string(i), colors[(i + 3) % colors.size()]));
  }
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 9; ++c) {
      if (c == 4 && r == 0) continue;  // an open street in front of the middle roof
      // The house at column 4, row 1 stands at x = 0, z = 0 and is fixed at 10 high. The others
      // vary from 6 to 11: column 2, row 1 gives 27 % 6 = 3, so 9.
      const float h = c == 4 && r == 1 ? 10.0f : 6.0f + static_cast<float>((c * 7 + r * 13) % 6);
      const size_t look = static_cast<size_t>(c * 3 + r * 5) % colors.size();
      GameObject* house = e.create("House " + std::to_string(r) + "," + std::to_string(c), town);
      house->transform().setPosition({-36.0f + 9 * c, 0, -10.0f + 10 * r});
      box(e, house, "Body", {0, h / 2, 0}, {7, h, 7}, {walls[look]});
      box(e, house, "Parapet", {0, h + 0.2f, 0}, {7.3f, 0.4f, 7.3f}, {roofs[look]});
      // A checkerboard choice. The hut is 2.4 high and centred 1.2 above h, so its base rests on
      // the roof.
      if ((c + r) % 2 == 0)
        box(e, house, "Stair Hut", {2, h + 1.2f, 2}, {2.2f, 2.4f, 2.2f},
            shapes::houseMaterials(roofs[look]), shapes::house());
    }
  }
  GameObject* sun = e.create("Sun");
  sun->transform().setRotation(eng::lookRotation({-0.35f, -1, 0.55f}));
  sun->add<eng::Light>();
  return town;
}

GameObject* buildKite(eng::Engine& e, const std::string& name, int kite, float size) {
  GameObject* root = e.create(name);
  GameObject* picture = e.create("Kite Picture", root);
  // The half turn is on the child, which leaves the root's own rotation free for the caller.
  picture->transform().setLocalRotation(eng::angleAxis(180, eng::kUp));  // not mirrored
  auto& sprite = picture->add<eng::SpriteRenderer>();
  const auto& kites = content::kitePictures();
  // Wraps an index past the end instead of reading outside the table: with 35 pictures, kite 37
  // shows picture 2.
  sprite.picture = kites[static_cast<size_t>(kite) % kites.size()];
  sprite.size = {size, size};
  root->add<eng::Animator>().bend = shapes::kKiteFlap;
  return root;
}

}  // namespace kites::backdrop
