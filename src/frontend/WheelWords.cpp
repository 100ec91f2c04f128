#include "frontend/WheelWords.h"

#include <cmath>
#include <utility>

#include "platform/Trig.h"

void WheelWords::place() {
  if (!wheel || segments.empty()) return;
  const float step = 360.0f / static_cast<float>(segments.size());
  const eng::Vec2 hub = wheel->size * 0.5f;
  // Greyed and faded with the wheel when it cannot be spun.
  const bool off = !wheel->interactable;
  for (size_t k = 0; k < segments.size(); ++k) {
    const Segment& s = segments[k];
    // The wheel turns counter-clockwise on screen, taking segment k to this many degrees
    // clockwise from the top.
    const float at = static_cast<float>(k) * step - wheel->rotation;
    const float rad = at * 3.14159265f / 180.0f;
    const eng::Vec2 out(eng::trig::sin(rad), -eng::trig::cos(rad));
    const eng::Color ink = off ? eng::greyedOut(s.ink) : s.ink;
    for (auto [label, radius] : {std::pair{s.big, bigRadius}, std::pair{s.small, smallRadius}}) {
      if (!label) continue;
      label->pos = hub + out * (radius * wheel->size.x) - label->size * 0.5f;
      label->rotation = -at;
      label->color = ink;
    }
  }
}
