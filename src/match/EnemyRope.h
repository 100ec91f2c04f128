#pragma once
// An opponent's string: one thin box segment per string point, each stretched every frame
// from its point to the common end at the anchor, tagged "Enemy" so that the player's
// string can touch it. Also moves a cut kite back to its re-fly position.
#include <cstdint>
#include <vector>

#include "match/RopeLayout.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Ref.h"
#include "platform/render/Renderers.h"

class EnemyRope : public eng::Component {
 public:
  static constexpr const char* kHolderName = "Enemy ring #";  // followed by the index
  static constexpr const char* kSegmentName = "GameObject";
  static constexpr const char* kTag = "Enemy";

  eng::MaterialRef lineMat;                        // material of the segments
  float radius = 0.05f;                            // width and depth of a segment
  std::vector<eng::GameObject*> points;            // segment i runs from points[i] to the anchor
  eng::Mesh cubeMesh = eng::unitCube();            // unit cube centred on its origin
  std::vector<eng::Ref<eng::GameObject>> holders;  // built once, one per point
  int32_t index = 0;                               // loop counter of the build and redraw passes
  eng::Transform* RopePoint = nullptr;  // anchor end; its object carries the KitesSpawner
  eng::Template CuttedKitePrefab;       // the falling kite a cut leaves behind
  // Where a cut kite may come back, over its own ring; it takes the one whose string
  // runs farthest from the player's. None: where the first string point is now.
  std::vector<eng::Transform*> reFlyPoints;

  // Moves the kite to its re-fly position.
  void reFlyKite();
  // Switches off the flapping animation of the kite's own object.
  void KiteIsCut();
  // Lays every segment out between its point and the anchor.
  void redraw();

  eng::GameObject* mainPoint() const { return mainPoint_; }

  void onAwake() override;  // builds the segments, once
  void onUpdate() override;

 private:
  eng::GameObject* mainPoint_ = nullptr;           // common end of all segments
  eng::Transform* OldKitePoint_ = nullptr;         // the re-fly position
  std::vector<kites::RopeSegmentInputs> laidOut_;  // per segment, what it was last laid out from
};
