#pragma once
// A shared match's own flight, flown again: GhostFlight holds the path the sharer's kite
// took, one pose a frame from the first frame of their match, with their name and points;
// it lives on an object kept across loads, and a play scene that finds one flies a
// GhostKite along it beside the computer's opponents, which keep their own rules.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace eng {
class Engine;
}

class GhostFlight : public eng::Component {
 public:
  struct Pose {
    eng::Vec3 position;
    eng::Quat rotation;
  };
  std::vector<Pose> path;   // frame 0 is the match's first frame
  std::string name;         // the sharer's
  int32_t points = 0;       // the sharer's, when their match ended
  int32_t kitePicture = 0;  // the sharer's kite, an index into the kite pictures

  // The flight's pose at `frame`; the last one after the path ends.
  Pose at(size_t frame) const;

  // Call between frames of the match being watched: a newly loaded play scene starts the
  // path again with the kite's first pose, and each frame that moved game time adds one
  // (a paused frame adds none, so the ghost never waits where the sharer paused). The
  // name, the kite and the points follow the match.
  void record(eng::Engine& engine);

 private:
  uint64_t loads_ = 0;  // scene loads seen; another one starts a new path
};

class GhostKite : public eng::Component {
 public:
  const GhostFlight* flight = nullptr;
  // Frames flown so far in this match.
  size_t frame() const { return frame_; }

  void onStart() override;
  void onUpdate() override;

 private:
  void place();
  size_t frame_ = 0;
};
