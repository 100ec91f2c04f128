/*
 * Records a kite's path and plays it back by counting frames, not by measuring time.
 * GhostFlight::record appends poses, and GhostKite steps its own counter and reads the pose for it
 * through at.
 */
#include "match/GhostKite.h"

#include "match/SPGameManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "progress/Prefs.h"

GhostFlight::Pose GhostFlight::at(size_t frame) const {
  if (path.empty()) return {};
  // Holds the last pose past the end: with 3 poses, frame 5 reads index 2.
  return path[frame < path.size() ? frame : path.size() - 1];
}

void GhostFlight::record(eng::Engine& engine) {
  const SPGameManager* match = engine.findObjectOfType<SPGameManager>();
  eng::GameObject* kite = match ? engine.findByPath("PlayerKite") : nullptr;
  if (!kite) return;
  const bool fresh = engine.scenesLoaded() != loads_;
  if (fresh) {
    loads_ = engine.scenesLoaded();
    path.clear();
  }
  // The first pose is stored even if no game time has passed, so index 0 always exists for a new
  // path.
  if (fresh || engine.deltaTime() > 0)
    path.push_back({kite->transform().position(), kite->transform().rotation()});
  name = kites::prefs::getName(kites::prefs::key::kPlayerName);
  kitePicture = kites::prefs::getInt(kites::prefs::key::kKiteTexture);
  points = match->TargetEnemy;
}

void GhostKite::onStart() { place(); }

void GhostKite::onUpdate() {
  // A paused match holds the ghost where it is, as it holds every kite.
  if (gameObject().engine().deltaTime() <= 0) return;
  ++frame_;
  place();
}

void GhostKite::place() {
  if (!flight) return;
  const GhostFlight::Pose p = flight->at(frame_);
  gameObject().transform().setPosition(p.position);
  gameObject().transform().setRotation(p.rotation);
}
