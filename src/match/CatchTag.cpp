/*
 * Late in each frame, takes the falling kite from the rope, projects a point above it through the
 * active camera and moves the tag there. The tag is hidden when there is no kite, no camera or the
 * point is off screen.
 */
#include "match/CatchTag.h"

#include <string>

#include "match/DestroyCutKite.h"
#include "match/PlayerRope.h"
#include "platform/Engine.h"
#include "platform/render/Renderers.h"
#include "platform/ui/CanvasFit.h"
#include "platform/ui/Translations.h"
#include "platform/ui/Widgets.h"

void CatchTag::onLateUpdate() {
  if (!tag) return;
  eng::Engine& engine = gameObject().engine();
  eng::GameObject* falling = rope ? rope->fallingKite() : nullptr;
  bool on = false;
  eng::Camera* cam = !falling          ? nullptr
                     : cameras.empty() ? eng::activeCamera(engine)
                                       : eng::activeCamera(cameras);
  if (falling && cam) {
    const eng::Vec3 over = falling->transform().position() + eng::Vec3(0, above, 0);
    const eng::ViewPoint v = eng::viewPoint(*cam, over, engine.viewAspect());
    on = v.onScreen();
    // Half the size comes off so that the tag's middle, not its corner, sits on the point.
    if (on) tag->pos = eng::CanvasFit::viewToCanvas(v.ndc, engine.viewAspect()) - tag->size * 0.5f;
  }
  if (tag->gameObject().activeSelf() != on) tag->gameObject().setActive(on);
  if (!on || !text) return;
  // Ten per CaughtKiteNumbers: 3 gives "+30", 0 gives the word.
  const int bonus = rope ? rope->CaughtKiteNumbers * 10 : 0;
  text->text =
      bonus > 0 ? "+" + std::to_string(bonus) : eng::Translations::getOr("play_catch_it", "Catch!");
}
