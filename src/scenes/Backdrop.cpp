#include "scenes/Backdrop.h"

#include <vector>

#include "platform/Engine.h"
#include "platform/render/Renderers.h"
#include "scenes/Content.h"

namespace kites::backdrop {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec3;

void box(eng::Engine& e, GameObject* parent, const std::string& name, Vec3 pos, Vec3 scale,
         const eng::MaterialRef& look, eng::Mesh mesh = eng::Mesh::kCube) {
  GameObject* o = e.create(name, parent);
  o->transform().setLocalPosition(pos);
  o->transform().setLocalScale(scale);
  auto& r = o->add<eng::MeshRenderer>();
  r.mesh = mesh;
  r.materials = {look};
}

}  // namespace

GameObject* buildTown(eng::Engine& e) {
  GameObject* town = e.create("Town");
  box(e, town, "Ground", {0, -0.15f, 15}, {140, 0.4f, 110},
      eng::makeMaterial("street", Color::rgb(0x8d99ae)));
  const std::vector<unsigned> palette = {0xe76f51, 0xf4a261, 0xe9c46a, 0x2a9d8f, 0x8ab17d,
                                         0xd62828, 0x4d96ff, 0xffadad, 0xc77dff, 0xf1faee};
  std::vector<eng::MaterialRef> walls, roofs;
  for (size_t i = 0; i < palette.size(); ++i) {
    walls.push_back(eng::makeMaterial("house_" + std::to_string(i), Color::rgb(palette[i])));
    roofs.push_back(eng::makeMaterial("roof_" + std::to_string(i),
                                      Color::rgb(palette[(i + 3) % palette.size()])));
  }
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 9; ++c) {
      if (c == 4 && r == 0) continue;  // an open street in front of the middle roof
      const float h = c == 4 && r == 1 ? 10.0f : 6.0f + static_cast<float>((c * 7 + r * 13) % 6);
      const size_t look = static_cast<size_t>(c * 3 + r * 5) % palette.size();
      GameObject* house = e.create("House " + std::to_string(r) + "," + std::to_string(c), town);
      house->transform().setPosition({-36.0f + 9 * c, 0, -10.0f + 10 * r});
      box(e, house, "Body", {0, h / 2, 0}, {7, h, 7}, walls[look]);
      box(e, house, "Parapet", {0, h + 0.2f, 0}, {7.3f, 0.4f, 7.3f}, roofs[look]);
      if ((c + r) % 2 == 0)
        box(e, house, "Stair Hut", {2, h + 1.2f, 2}, {2.2f, 2.4f, 2.2f}, roofs[look],
            eng::Mesh::kHouse);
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
  picture->transform().setLocalRotation(eng::angleAxis(180, eng::kUp));  // not mirrored
  auto& sprite = picture->add<eng::SpriteRenderer>();
  const auto& kites = content::kitePictures();
  sprite.picture = kites[static_cast<size_t>(kite) % kites.size()];
  sprite.size = {size, size};
  sprite.castShadows = true;
  root->add<eng::Animator>();
  return root;
}

}  // namespace kites::backdrop
