#pragma once
// The string hanging from a falling cut kite: one thin trigger box per string point,
// stretched every frame from its point to mainPoint by the rule every string uses.
#include <cstdint>
#include <vector>

#include "match/RopeLayout.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/render/Renderers.h"

class CaughtKiteRope : public eng::Component {
 public:
  static constexpr const char* kHolderName = "CaughtKiteRope #";  // followed by the index

  eng::MaterialRef lineMat;
  float radius = 0.05f;                            // width and depth of a segment
  eng::GameObject* mainPoint = nullptr;            // common end of every segment
  std::vector<eng::GameObject*> points;            // segment i runs from points[i] to mainPoint
  eng::Mesh cubeMesh = eng::unitCube();            // unit cube centred on its origin
  std::vector<eng::Ref<eng::GameObject>> holders;  // built once, one per point
  int32_t index = 0;                               // loop counter of the build and redraw passes

  void redraw();

  void onAwake() override;  // builds the segments, once
  void onUpdate() override;

 private:
  std::vector<kites::RopeSegmentInputs> laidOut_;  // per segment, what it was last laid out from
};
