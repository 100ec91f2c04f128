#pragma once
// What the renderer draws: meshes with materials, pictures, cameras, one light and a
// bending animation. Headless runs keep these as plain data.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/Picture.h"
#include "platform/ui/Widgets.h"

namespace eng {

class Engine;

struct Material {
  std::string name;
  Color color{1, 1, 1, 1};
  Picture texture;  // main texture; empty = flat colour
};
using MaterialRef = std::shared_ptr<Material>;
inline MaterialRef makeMaterial(std::string name, Color c, Picture tex = {}) {
  return std::make_shared<Material>(Material{std::move(name), c, std::move(tex)});
}

class MeshRenderer : public Component {
 public:
  Mesh mesh = unitCube();
  // One per mesh part; a part past the list takes the first material.
  std::vector<MaterialRef> materials;
  bool castShadows = true;
  bool receiveShadows = true;
  // A string segment: drawn at least a pixel or two wide at any distance.
  bool thinLine = false;
  Material* material(size_t i = 0) const {
    return i < materials.size() ? materials[i].get() : nullptr;
  }
};

// A picture drawn as a quad in the object's x-y plane, size in object units.
class SpriteRenderer : public Component {
 public:
  Picture picture;
  Color color{1, 1, 1, 1};
  Vec2 size{1, 1};
  bool castShadows = false;
};

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 2000;
  int depth = 0;  // higher draws later, on top
  Color clearColor = Color::rgb(0x8fd3ff);
};

// The camera the screen shows: the active one that draws last (the highest depth, the
// later of equals); null when there is none.
Camera* activeCamera(Engine& engine);
// The same rule over cameras a caller keeps (null entries are skipped): no scene search.
Camera* activeCamera(const std::vector<Camera*>& cameras);

// Where a world point lands in a camera's picture of the given aspect (width / height).
struct ViewPoint {
  Vec2 ndc{0, 0};   // -1..1 across the picture, y up; meaningful when inFront
  float depth = 0;  // along the camera's forward axis
  bool inFront = false;
  bool onScreen(float margin = 0) const {
    return inFront && std::abs(ndc.x) <= 1 - margin && std::abs(ndc.y) <= 1 - margin;
  }
};
ViewPoint viewPoint(const Camera& cam, Vec3 world, float aspect);

class Light : public Component {
 public:
  Color color{1, 0.97f, 0.9f, 1};
  float intensity = 1;
  bool shadows = true;  // direction is the object's forward axis
};

// A bend that comes and goes, as a kite flaps: a phase that advances with game time and
// the playback speed. The renderer bends the pictures on the animator's object and on
// its children by `bend` times the sine of the phase.
class Animator : public Component {
 public:
  float speed = 1;
  float phase = 0;  // radians
  Vec2 bend{0, 0};  // at the top of a stroke: x bows the sides forward, y stretches the height
  void onUpdate() override;
};

}  // namespace eng
